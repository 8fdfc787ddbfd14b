#pragma once
// An editor-configured, ordered list of calls (target object, operation, at most one simple
// argument), resolved when the scene loads and invoked as a whole.
//
//   "onEnter": [ { "target": "/Gameplay/GameController", "call": "SetObjective", "arg": "Go" },
//                { "target": "/Gameplay/Zone2", "call": "SetActive", "arg": true } ]
//
// "call" is an operation of a component on the target ("Type.Operation" when two components on
// it share the name) or an operation of the object itself (SetActive).
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"

namespace hr {

class EventList {
  public:
    struct Call {
        HandleId target;  // component, or the object for object operations
        const OperationInfo* op = nullptr;
        ArgValue arg;
        std::string describe;  // "/Path Type.Operation(arg)", for dumps and errors
    };

    /// Runs every call in order. A call whose target was destroyed is skipped and logged.
    void Invoke() const;
    bool Empty() const { return calls.empty(); }

    std::vector<Call> calls;
};

/// Parses a script or data value into an argument of `kind`, resolving object paths in `ctx`.
bool ReadArgument(const json& j, ArgKind kind, ArgValue& out, LoadContext& ctx);
std::string DescribeArgument(const ArgValue& v);

/// Resolves `target` + `call` to a call; errors go to ctx.
bool ResolveCall(SceneObject& target, std::string_view call, const json* arg, EventList::Call& out,
                 LoadContext& ctx);

template <>
struct FieldCodec<EventList> {
    static bool Read(const json& j, EventList& v, LoadContext& ctx);
    static void Write(const EventList& v, json& out, const Registry&);
    static std::string Kind(const Registry&) { return "event list"; }
};

}  // namespace hr
