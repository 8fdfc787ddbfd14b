/*
 * Turns lists of calls written in scene data into operations bound to live objects, and runs them
 * on demand. Reading goes from the JSON array to a target object, then to one registered
 * operation, then to a typed argument checked against that operation's kind and range. Each
 * failure on the way is reported through the load context and comes back as false. What is kept is
 * a target id, a pointer to the registry's operation and the argument, so running a list needs no
 * further lookup by name, but the registry must outlive it.
 */
#include "engine/core/EventList.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace hr {

// Runs the calls in list order, resolving each target just before its call. One whose target is
// gone is logged and skipped, and the later ones still run.
void EventList::Invoke() const {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        Trackable* t = HandleTable::Resolve(c.target);
        if (!t) {
            Log::Error("event list: skipped " + c.describe + ": its target no longer exists");
            continue;
        }
        c.op->invoke(*t, c.arg);
    }
}

// Strict about JSON types: an Int refuses 2.0, while a Float takes a plain 2. An argument left out
// arrives here as null, which only None and Object accept.
bool ReadArgument(const json& j, ArgKind kind, ArgValue& out, LoadContext& ctx) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            if (!j.is_null()) return ctx.Error("operation takes no argument, got " + JsonKind(j));
            return true;
        case ArgKind::Bool:
            if (!j.is_boolean()) return ctx.Error("expected a bool argument, got " + JsonKind(j));
            out = j.get<bool>();
            return true;
        case ArgKind::Int: {
            if (!j.is_number_integer()) return ctx.Error("expected an int argument, got " + JsonKind(j));
            int v = 0;
            if (!ReadWhole(j, v, ctx)) return false;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            if (!j.is_number()) return ctx.Error("expected a float argument, got " + JsonKind(j));
            float v = 0;
            if (!ReadReal(j, v, ctx)) return false;
            out = v;
            return true;
        }
        case ArgKind::String:
            if (!j.is_string()) return ctx.Error("expected a string argument, got " + JsonKind(j));
            out = j.get<std::string>();
            return true;
        case ArgKind::Object: {
            // Null is a valid object argument and becomes an empty handle, described later as
            // "null".
            if (j.is_null()) {
                out = Handle<SceneObject>{};
                return true;
            }
            if (!j.is_string()) return ctx.Error("expected an object path argument, got " + JsonKind(j));
            // Read while `field` names the call ("onClick[0].call"); an override may have written
            // the argument alone, from another file, so the lookup is told where it stands.
            std::string at;
            // Cutting four characters leaves the dot in place: "onClick[0].call" becomes
            // "onClick[0].arg".
            if (ctx.writtenIn && ctx.field.ends_with(".call"))
                at = ctx.field.substr(0, ctx.field.size() - 4) + "arg";
            SceneObject* o = ctx.FindObject(j.get<std::string>(), at);
            if (!o) return false;
            out = Handle<SceneObject>(o);
            return true;
        }
    }
    return false;
}

// Strings go through a JSON dump, so they appear quoted and escaped. No argument gives empty text,
// which leaves bare parentheses in a call's description.
std::string DescribeArgument(const ArgValue& v) {
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return json(f).dump(); }
        std::string operator()(const std::string& s) const { return json(s).dump(); }
        std::string operator()(const Handle<SceneObject>& h) const { return h ? h->Path() : "null"; }
    };
    return std::visit(V{}, v);
}

// Accepts "Operation" or "Type.Operation", split at the first dot. A bare "SetActive" is looked
// for on the object and on all its components; "SceneObject.SetActive" on the object alone.
// Exactly one match is required, and `out` is complete only when this returns true.
bool ResolveCall(SceneObject& target, std::string_view call, const json* arg, EventList::Call& out,
                 LoadContext& ctx) {
    const Registry& reg = ctx.GetRegistry();
    std::string_view typeName, opName = call;
    if (auto dot = call.find('.'); dot != std::string_view::npos) {
        typeName = call.substr(0, dot);
        opName = call.substr(dot + 1);
    }
    const OperationInfo* found = nullptr;
    Trackable* owner = nullptr;
    // Counted rather than stopping at the first hit, since a later match overwrites `found` and
    // `owner`; they are used only when the count is one.
    int matches = 0;
    if (typeName.empty() || typeName == "SceneObject") {
        for (const OperationInfo& op : reg.ObjectOperations())
            if (op.name == opName) {
                found = &op;
                owner = &target;
                ++matches;
            }
    }
    if (typeName != "SceneObject") {
        for (const auto& c : target.Components()) {
            const ComponentType* t = reg.TypeOf(*c);
            // The type name must equal the component's own registered type; naming a base type
            // does not match here.
            if (!t || (!typeName.empty() && t->name != typeName)) continue;
            if (const OperationInfo* op = t->FindOperation(opName)) {
                found = op;
                owner = c.get();
                ++matches;
            }
        }
    }
    const std::string where = target.Path() + " " + std::string(call);
    if (matches == 0) {
        // Tested first, so that a misspelt type is not reported as a missing operation.
        if (!typeName.empty() && typeName != "SceneObject" && !reg.Find(typeName))
            return ctx.Error("unknown component type '" + std::string(typeName) + "' in call '" +
                             std::string(call) + "'");
        // A field is never set through a call; say so rather than "no operation".
        for (const auto& c : target.Components())
            if (const ComponentType* t = reg.TypeOf(*c); t && (typeName.empty() || t->name == typeName))
                if (const FieldInfo* f = t->FindField(opName))
                    return ctx.Error("'" + std::string(opName) + "' is a " +
                                     (f->readOnly ? "read-only " : "") + "field of " + t->name +
                                     ", not an operation: a call cannot set it");
        return ctx.Error("no operation '" + std::string(call) + "' on " + target.Path());
    }
    if (matches > 1)
        return ctx.Error("operation '" + std::string(call) + "' is ambiguous on " + target.Path() +
                         ": name it as Type.Operation");
    // An absent argument is treated exactly like a written null.
    static const json kNull;
    const json* given = arg ? arg : &kNull;
    json number;  // an enumeration argument given by name, as its number
    if (!found->values.empty() && given->is_string()) {
        const auto v = std::find(found->values.begin(), found->values.end(), given->get<std::string>());
        if (v == found->values.end()) {
            std::string all;
            for (const std::string& n : found->values) all += (all.empty() ? "" : ", ") + n;
            return ctx.Error("expected one of " + all + " (or their numbers 0.." +
                             std::to_string(found->values.size() - 1) + "), got " + given->dump());
        }
        // The position in the list is the value's number: the third name gives 2. From here a name
        // and a number take the same path, range check included.
        number = v - found->values.begin();
        given = &number;
    }
    if (!ReadArgument(*given, found->kind, out.arg, ctx)) return false;
    if (found->range) {
        // Only Int and Float operations may carry a range: std::get throws for an argument of
        // another kind.
        const double v = found->kind == ArgKind::Int ? std::get<int>(out.arg) : std::get<float>(out.arg);
        if (!found->range->Contains(v))
            return ctx.Error("argument " + DescribeArgument(out.arg) + " is outside the range " +
                             RangeText(*found->range) + " of " + std::string(opName));
    }
    // An id instead of a pointer, so that Invoke can notice a target destroyed since loading.
    out.target = owner->Id();
    out.op = found;
    out.describe = where + "(" + DescribeArgument(out.arg) + ")";
    // Deferred with copies, because `out` belongs to the caller and may be gone when the check
    // runs. The target is resolved again by then, and a vanished one passes.
    if (found->check)
        ctx.Defer([op = found, target = out.target, arg = out.arg](LoadContext& c) {
            Trackable* t = HandleTable::Resolve(target);
            return !t || op->check(*t, arg, c);
        });
    return true;
}

// Carries on after a bad entry so that one load reports the errors of every call. The good calls
// are kept even when the result is false.
bool FieldCodec<EventList>::Read(const json& j, EventList& v, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected a list of calls, got " + JsonKind(j));
    v.calls.clear();
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        const json& e = j[i];
        if (!e.is_object()) {
            ok = ctx.Error("expected a call {target, call, arg}, got " + JsonKind(e));
            continue;
        }
        // Kept apart from `ok` so that a call with an unknown key is still resolved and its other
        // errors reported, though it is not stored.
        bool keysOk = true;
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
                LoadContext::FieldScope k(ctx, "." + it.key());
                keysOk = ctx.Error("unknown key in a call (use target, call, arg)");
            }
        if (!e.contains("target") || !e["target"].is_string()) {
            LoadContext::FieldScope k(ctx, ".target");
            ok = ctx.Error("a call needs a target object path");
            continue;
        }
        if (!e.contains("call") || !e["call"].is_string()) {
            LoadContext::FieldScope k(ctx, ".call");
            ok = ctx.Error("a call needs an operation name");
            continue;
        }
        SceneObject* target;
        {
            // The inner block ends this scope before ".call" is opened; otherwise the two names
            // would pile up in the reported field.
            LoadContext::FieldScope k(ctx, ".target");
            target = ctx.FindObject(e["target"].get<std::string>());
        }
        if (!target) {
            ok = false;
            continue;
        }
        EventList::Call call;
        // Stays open through ResolveCall: ReadArgument relies on the field ending in ".call" to
        // place the argument.
        LoadContext::FieldScope k(ctx, ".call");
        const json* arg = e.contains("arg") ? &e["arg"] : nullptr;
        if (ResolveCall(*target, e["call"].get<std::string>(), arg, call, ctx) && keysOk)
            v.calls.push_back(std::move(call));
        else
            ok = false;
    }
    return ok;
}

// Writes each call as its description, one string per call. Read accepts only objects, so this
// output is for showing and cannot be loaded back.
void FieldCodec<EventList>::Write(const EventList& v, json& out, const Registry&) {
    out = json::array();
    for (const auto& c : v.calls) out.push_back(c.describe);
}

}  // namespace hr
