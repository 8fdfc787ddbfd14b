/*
 * Loads animation states from JSON, checks that they fit together, and plays one at a time by
 * writing interpolated positions and rotations into scene objects. Each update runs Advance, which
 * tries the current state's transitions, otherwise moves the clip time on and follows `next`, and
 * then applies the pose. The steps share the current index, the clip time and the pending
 * parameters; an index below zero means no state has been entered. Triggers and bools only take
 * effect at the next Advance, while Play switches and poses at once.
 */
#include "engine/media/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Scene.h"

namespace hr {

namespace {
// Accepts exactly `n` numbers, and `out` must have room for them. A failure part way leaves `out`
// half filled, so the callers read into a local array and touch the key only on success.
bool ReadNumbers(const json& j, std::size_t n, float* out, const char* shape, LoadContext& ctx) {
    if (!j.is_array() || j.size() != n)
        return ctx.Error(std::string("expected a key ") + shape + ", got " + JsonKind(j));
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return ctx.Error(std::string("expected a key ") + shape + " of numbers");
        out[i] = j[i].get<float>();
    }
    return true;
}

// Goes on after a bad key so that one load reports them all. Equal times pass: two keys at the
// same time make a jump.
template <class K>
bool CheckKeyTimes(const std::vector<K>& keys, const char* which, LoadContext& ctx) {
    bool ok = true;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        LoadContext::FieldScope scope(ctx, std::string(".") + which + "[" + std::to_string(k) + "]");
        if (keys[k].time < 0)
            ok = ctx.Error("a key's time cannot be negative");
        else if (k > 0 && keys[k].time < keys[k - 1].time)
            ok = ctx.Error("key times must not go back");
    }
    return ok;
}

// Needs at least one key, in time order. Times outside the keys hold the first or last value. With
// keys 10 at 0 s and 20 at 2 s, t = 0.5 gives f = 0.25 and the value 12.5. Where two keys share a
// time, that exact time still gives the earlier value and anything after it starts from the later
// one.
template <class K, class V>
V Sample(const std::vector<K>& keys, double t, V (*lerp)(const V&, const V&, float)) {
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const K& a = keys[i - 1];
        const K& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            const float f = span > 0 ? static_cast<float>((t - a.time) / span) : 1.0f;
            return lerp(a.value, b.value, f);
        }
    }
    return keys.back().value;
}

Vec2 LerpVec(const Vec2& a, const Vec2& b, float f) {
    return a + (b - a) * f;
}
float LerpFloat(const float& a, const float& b, float f) {
    return a + (b - a) * f;
}
}  // namespace

bool FieldCodec<PositionKey>::Read(const json& j, PositionKey& v, LoadContext& ctx) {
    float n[3];
    if (!ReadNumbers(j, 3, n, "[time, x, y]", ctx)) return false;
    v = {n[0], {n[1], n[2]}};
    return true;
}

void FieldCodec<PositionKey>::Write(const PositionKey& v, json& out, const Registry&) {
    out = json::array({v.time, v.value.x, v.value.y});
}

bool FieldCodec<RotationKey>::Read(const json& j, RotationKey& v, LoadContext& ctx) {
    float n[2];
    if (!ReadNumbers(j, 2, n, "[time, degrees]", ctx)) return false;
    v = {n[0], n[1]};
    return true;
}

void FieldCodec<RotationKey>::Write(const RotationKey& v, json& out, const Registry&) {
    out = json::array({v.time, v.value});
}

const AnimatorState* AnimatorStates::Find(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &list[static_cast<std::size_t>(i)];
}

// Gives the first match or -1. The duplicate check at load and the state switches both rely on
// this.
int AnimatorStates::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

bool FieldCodec<AnimatorStates>::Read(const json& j, AnimatorStates& v, LoadContext& ctx) {
    if (!FieldCodec<std::vector<AnimatorState>>::Read(j, v.list, ctx)) return false;
    // Names are checked as a whole, once every state is read.
    const SceneObject* self = ctx.scene ? ctx.scene->Find(ctx.object) : nullptr;
    // The checks below carry on after an error, so one load lists every mistake in the states.
    bool ok = true;
    for (std::size_t i = 0; i < v.list.size(); ++i) {
        const AnimatorState& s = v.list[i];
        const std::string at = "[" + std::to_string(i) + "]";
        {
            LoadContext::FieldScope scope(ctx, at + ".name");
            if (s.name.empty())
                ok = ctx.Error("a state needs a name");
            else if (v.IndexOf(s.name) != static_cast<int>(i))
                ok = ctx.Error("two states are named '" + s.name + "'");
        }
        if (!s.next.empty()) {
            LoadContext::FieldScope scope(ctx, at + ".next");
            if (s.loop)
                ok = ctx.Error("a state either loops or moves on to 'next', not both");
            else if (!v.Find(s.next))
                ok = ctx.Error("no state named '" + s.next + "'");
        }
        for (std::size_t t = 0; t < s.transitions.size(); ++t) {
            const AnimatorTransition& tr = s.transitions[t];
            LoadContext::FieldScope scope(ctx, at + ".transitions[" + std::to_string(t) + "]");
            // The two sides are equal when both names are missing or both are given, and either
            // case is an error.
            if (tr.trigger.empty() == tr.boolean.empty())
                ok = ctx.Error("a transition needs a \"trigger\" or a \"bool\", and only one");
            // A bool is not used up by a transition, so one leading back to its own state would
            // restart it on every update and hold it at time 0. A trigger may do so, because it is
            // erased when taken.
            if (!v.Find(tr.to))
                ok = ctx.Error("no state named '" + tr.to + "'");
            else if (!tr.boolean.empty() && tr.to == s.name)
                ok = ctx.Error("a transition on a bool cannot lead back to its own state");
        }
        for (std::size_t t = 0; t < s.tracks.size(); ++t) {
            const AnimatorTrack& tr = s.tracks[t];
            LoadContext::FieldScope scope(ctx, at + ".tracks[" + std::to_string(t) + "]");
            if (self && !tr.path.empty() && !self->Find(tr.path))
                ok = ctx.Error("no child '" + tr.path + "' under " + ctx.object);
            // The call stands before `&& ok` so that it still runs, and reports, after an earlier
            // failure.
            ok = CheckKeyTimes(tr.position, "position", ctx) && ok;
            ok = CheckKeyTimes(tr.rotation, "rotation", ctx) && ok;
        }
    }
    return ok;
}

void Animator::Register(Registry& r) {
    r.Record<AnimatorTrack>("AnimatorTrack")
        .Field("path", &AnimatorTrack::path)
        .Field("position", &AnimatorTrack::position)
        .Field("rotation", &AnimatorTrack::rotation);
    // The data's key "bool" fills `boolean`, since the C++ member cannot be named after the
    // keyword.
    r.Record<AnimatorTransition>("AnimatorTransition")
        .Field("to", &AnimatorTransition::to)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("bool", &AnimatorTransition::boolean)
        .Field("value", &AnimatorTransition::value);
    r.Record<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .AtLeast(0)
        .Field("loop", &AnimatorState::loop)
        .Field("next", &AnimatorState::next)
        .Field("tracks", &AnimatorState::tracks)
        .Field("transitions", &AnimatorState::transitions);
    r.Component<Animator>("Animator")
        .Field("states", &Animator::states)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("Play", &Animator::Play);
}

// Only reports; the caller stores the parameter regardless. Each name is logged once per animator,
// and triggers and bools share that record.
void Animator::CheckParameter(const std::string& name, bool trigger) {
    // An animator without states is a stand-in that only keeps its parameters.
    if (states.list.empty() || reported_.count(name)) return;
    for (const AnimatorState& s : states.list)
        for (const AnimatorTransition& t : s.transitions)
            if ((trigger ? t.trigger : t.boolean) == name) return;
    reported_.insert(name);
    Log::Error("Animator " + Object().Path() + ": no transition uses the " +
               (trigger ? "trigger '" : "bool '") + name + "'");
}

// The trigger stays pending until a transition takes it or ResetTrigger drops it, even across
// state changes. Setting it twice before then still causes one transition. The history gets an
// entry for every call and is not touched by either.
void Animator::SetTrigger(const std::string& name) {
    CheckParameter(name, true);
    triggers_.insert(name);
    history_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}

void Animator::SetBool(const std::string& name, bool value) {
    CheckParameter(name, false);
    bools_[name] = value;
}

// A bool that was never set reads as false, so a transition waiting for false can fire without any
// SetBool.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Bypasses transitions and restarts the state even if it is already playing. Pending triggers are
// left for the next Advance, which may move on from here.
void Animator::Play(const std::string& state) {
    const int i = states.IndexOf(state);
    if (i < 0) {
        Log::Error("Animator " + Object().Path() + ": no state named '" + state + "'");
        return;
    }
    Enter(i);
    ApplyPose();
}

const std::string& Animator::StateName() const {
    static const std::string none;
    return current_ < 0 ? none : states.list[static_cast<std::size_t>(current_)].name;
}

// Does not pose anything; callers follow it with ApplyPose. The index must be valid, as it is used
// unchecked afterwards.
void Animator::Enter(int index) {
    current_ = index;
    time_ = 0;
}

// Needs a current state. The first transition in list order whose condition holds wins, and at
// most one is taken per call.
bool Animator::TryTransition() {
    const AnimatorState& s = states.list[static_cast<std::size_t>(current_)];
    for (const AnimatorTransition& t : s.transitions) {
        if (!t.trigger.empty()) {
            // Erasing both tests the trigger and uses it up. A trigger that no transition of this
            // state names is not touched and can still fire in a later state.
            if (!triggers_.erase(t.trigger)) continue;
        } else if (GetBool(t.boolean) != t.value) {
            continue;
        }
        const int to = states.IndexOf(t.to);
        if (to < 0) continue;  // checked at load; objects built in code may still be wrong
        Enter(to);
        return true;
    }
    return false;
}

// Builds `targets_` parallel to the states and their tracks. A child that is not found still gets
// a null entry, because skipping it would shift the later tracks onto the wrong objects.
void Animator::Bind() {
    targets_.assign(states.list.size(), {});
    for (std::size_t i = 0; i < states.list.size(); ++i)
        for (const AnimatorTrack& tr : states.list[i].tracks) {
            SceneObject* o = tr.path.empty() ? &Object() : Object().Find(tr.path);
            if (!o) Log::Error("Animator " + Object().Path() + ": no child '" + tr.path + "' to pose");
            targets_[i].push_back(o);
        }
}

void Animator::ApplyPose() {
    if (current_ < 0) return;
    const std::size_t i = static_cast<std::size_t>(current_);
    const AnimatorState& s = states.list[i];
    // Targets are looked up at the first pose, and again when the number of states or of this
    // state's tracks has changed.
    if (targets_.size() != states.list.size() || targets_[i].size() != s.tracks.size()) Bind();
    // A looping clip wraps and any other holds its end: with length 2 and time 5 the first samples
    // at 1, the second at 2. The length test keeps fmod from dividing by zero.
    const double clip = s.loop && s.length > 0 ? std::fmod(time_, static_cast<double>(s.length))
                                               : std::min(time_, static_cast<double>(s.length));
    for (std::size_t t = 0; t < s.tracks.size(); ++t) {
        SceneObject* o = targets_[i][t].Get();
        if (!o) continue;
        const AnimatorTrack& tr = s.tracks[t];
        // A track without position keys leaves the object's position as it was, and likewise for
        // rotation.
        if (!tr.position.empty()) o->transform.localPosition = Sample(tr.position, clip, &LerpVec);
        if (!tr.rotation.empty()) o->transform.localRotation = Sample(tr.rotation, clip, &LerpFloat);
    }
}

void Animator::Advance(double dt) {
    if (states.list.empty()) return;
    if (current_ < 0) Enter(0);
    // An update that takes a transition does not add `dt`, so the new state is first shown at time
    // 0.
    if (!TryTransition()) {
        time_ += dt;
        const AnimatorState& s = states.list[static_cast<std::size_t>(current_)];
        if (!s.next.empty() && time_ >= s.length) {
            // The overshoot carries over to keep the timing even: with length 1, time 0.75 and dt
            // 0.5, the next state starts at 0.25. Only one such step is made per call, however
            // short the next state is.
            const double over = time_ - s.length;
            const int next = states.IndexOf(s.next);
            if (next >= 0) {
                ApplyPose();  // the clip's last pose holds for whatever the next one leaves alone
                Enter(next);
                time_ = over;
            }
        }
    }
    ApplyPose();
}

void Animator::OnStart() {
    // A Play made before the start has already chosen a state, which must not be reset to the
    // first.
    if (current_ < 0 && !states.list.empty()) {
        Enter(0);
        ApplyPose();
    }
}

void Animator::OnUpdate() {
    Advance(Engine().clock.deltaTime);
}

}  // namespace hr
