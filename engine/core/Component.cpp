/*
 * Moves a component between running and idle and ties its timed sequences to its object. Activate
 * and SetEnabled put it in the engine's update list before OnEnable runs, and Deactivate and
 * SetEnabled take it out before OnDisable. Sequences are kept as scheduler ids, so a finished one
 * leaves a stale id until the next StartSequence prunes it.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace hr {

Component::~Component() {
    StopAllSequences();
    if (live_)
        if (Engine* e = Engine::CurrentOrNull()) e->RemoveLive(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_ || !object_->IsLive() || !object_->ActiveInHierarchy()) return;
    Engine& e = Engine::Current();
    if (on) {
        e.AddLive(*this);
        // Off and on again before the first start queues it twice; RunStarts skips the second
        // entry because started_ is set by then.
        if (!started_) e.pendingStart_.push_back(this);
        OnEnable();
    } else {
        e.RemoveLive(*this);
        OnDisable();
    }
}

void Component::Activate() {
    if (!created_) {
        created_ = true;
        OnCreate();
    }
    if (!enabled_ || live_ || !object_->ActiveInHierarchy()) return;
    Engine& e = Engine::Current();
    e.AddLive(*this);
    if (!started_) e.pendingStart_.push_back(this);
    OnEnable();
}

void Component::Deactivate() {
    // Runs even for a component that is not live, since SetEnabled(false) leaves its sequences
    // going.
    StopAllSequences();
    if (!live_) return;
    Engine::Current().RemoveLive(*this);
    OnDisable();
}

void Component::StartSequence(Sequence seq) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    std::erase_if(sequences_, [e](std::uint64_t id) { return !e->scheduler.IsRunning(id); });
    const std::uint64_t id = e->scheduler.Adopt(std::move(seq));
    if (!id) return;
    // The first step may have switched this object off: then the sequence ends here.
    if (!object_ || !object_->ActiveInHierarchy()) {
        e->scheduler.Cancel(id);
        return;
    }
    sequences_.push_back(id);
}

void Component::StopAllSequences() {
    if (sequences_.empty()) return;
    Engine* e = Engine::CurrentOrNull();
    std::vector<std::uint64_t> ids;
    // Emptied before cancelling, so the loop walks its own list if destroying a sequence reaches
    // back here.
    ids.swap(sequences_);
    if (e)
        for (std::uint64_t id : ids) e->scheduler.Cancel(id);
}

std::size_t Component::RunningSequences() const {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return 0;
    std::size_t n = 0;
    for (std::uint64_t id : sequences_)
        if (e->scheduler.IsRunning(id)) ++n;
    return n;
}

namespace {
// Both parameters are by value: the coroutine outlives the Invoke call that made it.
Sequence DelayedCall(std::function<void()> fn, double seconds) {
    co_await WaitSeconds{seconds};
    fn();
}
}  // namespace

void Component::Invoke(std::function<void()> fn, double seconds) {
    StartSequence(DelayedCall(std::move(fn), seconds));
}

}  // namespace hr
