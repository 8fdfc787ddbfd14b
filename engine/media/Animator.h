#pragma once
// A small state machine of named clips, defined in scene data. Each state has a length, may pose
// child objects over that length (keys of local position and rotation by relative path), may move
// on to `next` when its clip ends (or loop, or hold its last pose), and leaves on a trigger or a
// boolean through its transitions. It advances in game time, once a frame; the first state is
// where it starts.
//
//   "states": [
//     { "name": "Closed", "transitions": [ { "to": "Opening", "trigger": "open" } ] },
//     { "name": "Opening", "length": 0.5, "next": "Open",
//       "tracks": [ { "path": "Door", "rotation": [[0, 0], [0.5, 90]] } ] },
//     { "name": "Open", "transitions": [ { "to": "Closed", "bool": "shut", "value": true } ] } ]
//
// Position keys are [time, x, y], rotation keys [time, degrees]; "path": "" poses the object
// itself. Triggers stay set until a transition uses them (or ResetTrigger).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace hr {

struct PositionKey {
    float time = 0;
    Vec2 value;
};
struct RotationKey {
    float time = 0;
    float value = 0;  // degrees
};

template <>
struct FieldCodec<PositionKey> {
    static bool Read(const json& j, PositionKey& v, LoadContext& ctx);
    static void Write(const PositionKey& v, json& out, const Registry&);
    static std::string Kind(const Registry&) { return "[time, x, y]"; }
};
template <>
struct FieldCodec<RotationKey> {
    static bool Read(const json& j, RotationKey& v, LoadContext& ctx);
    static void Write(const RotationKey& v, json& out, const Registry&);
    static std::string Kind(const Registry&) { return "[time, degrees]"; }
};

struct AnimatorTrack {
    std::string path;  // relative to the animator's object; empty for the object itself
    std::vector<PositionKey> position;
    std::vector<RotationKey> rotation;
};

struct AnimatorTransition {
    std::string to;
    std::string trigger;  // either a trigger ...
    std::string boolean;  // ... or a boolean ("bool" in data) that must equal `value`
    bool value = true;
};

struct AnimatorState {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::string next;  // state entered when the clip ends; empty: loop or hold the last pose
    std::vector<AnimatorTrack> tracks;
    std::vector<AnimatorTransition> transitions;
};

/// The states of one animator, checked together when they are read (names, targets, keys).
struct AnimatorStates {
    std::vector<AnimatorState> list;
    const AnimatorState* Find(std::string_view name) const;
    int IndexOf(std::string_view name) const;
};

template <>
struct FieldCodec<AnimatorStates> {
    static bool Read(const json& j, AnimatorStates& v, LoadContext& ctx);
    static void Write(const AnimatorStates& v, json& out, const Registry& r) {
        FieldCodec<std::vector<AnimatorState>>::Write(v.list, out, r);
    }
    static std::string Kind(const Registry& r) { return FieldCodec<std::vector<AnimatorState>>::Kind(r); }
};

class Animator : public Component {
  public:
    static void Register(Registry& r);

    AnimatorStates states;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Enters `state` at its start at once.
    void Play(const std::string& state);

    /// The current state's name (empty with no states); time since it was entered, in seconds.
    const std::string& StateName() const;
    double StateTime() const { return time_; }
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    /// Every trigger set so far, in order (what a cut-scene asked of this animator).
    const std::vector<std::string>& TriggerHistory() const { return history_; }

    /// One step of `dt` seconds: a transition, or the clip runs on; then the pose is applied.
    void Advance(double dt);

    void OnStart() override;
    void OnUpdate() override;

  private:
    void Enter(int index);
    bool TryTransition();
    void ApplyPose();
    void Bind();
    void CheckParameter(const std::string& name, bool trigger);

    int current_ = -1;
    double time_ = 0;
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::vector<std::string> history_;
    std::vector<std::vector<Handle<SceneObject>>> targets_;  // [state][track], found on first pose
    std::set<std::string, std::less<>> reported_;
};

}  // namespace hr
