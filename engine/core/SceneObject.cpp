/*
 * Keeps a tree of objects and switches their components on and off as the tree, its flags and its
 * scene change. What holds for a whole tree sits on its root alone, so questions about liveness,
 * scene or engine climb the parent chain first. In a live scene, SetActive, AddChild and
 * AddComponent lead to Component::Activate or Deactivate, which update the engine's live list
 * before the matching callback runs. Sequences are kept here only as ids; the engine's scheduler
 * holds the running work.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/FrameServices.h"

namespace hr {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() {
    // Children and components go first, while this object still resolves for their handles.
    children_.clear();
    // Each component's destructor cancels its sequences and leaves the live list, so the
    // FrameServices it was registered with must still exist here.
    components_.clear();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

bool SceneObject::IsLive() const {
    const SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    // A root without a link counts as not live, whatever its active flag says.
    return r->link_ && r->link_->live;
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Under an inactive parent only the flag flips: nothing changes in the hierarchy, so no
    // callbacks are due. The flag is read when the parent is activated.
    const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = on;
    if (parentActive && IsLive()) PropagateActivation(on);
}

void SceneObject::PropagateActivation(bool nowActive) {
    // Callbacks may switch objects again; stop as soon as this object no longer matches.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (ActiveInHierarchy() != nowActive) return;
        Component* c = components_[i].get();
        if (nowActive)
            c->Activate();
        else
            c->Deactivate();
    }
    // Both loops go by index and read the size again each round, because a callback may append and
    // so invalidate iterators.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (ActiveInHierarchy() != nowActive) return;
        SceneObject* ch = children_[i].get();
        // A child that is itself switched off was inactive before and stays so, along with its
        // whole subtree.
        if (ch->activeSelf_) ch->PropagateActivation(nowActive);
    }
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    SceneObject& ref = *child;
    children_.push_back(std::move(child));
    // The child is attached before its components wake, so their callbacks can already reach the
    // parent, scene and engine.
    if (IsLive() && ActiveInHierarchy() && ref.activeSelf_) ref.PropagateActivation(true);
    return ref;
}

// An empty path gives this object itself. Among children of the same name, the first in children_
// wins.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view seg = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name == seg) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
    return (parent_ ? parent_->Path() : std::string()) + "/" + name;
}

bool SceneObject::IsPersistent() const {
    const SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    return r->persistent_;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    return r->link_ ? r->link_->scene : nullptr;
}

FrameServices* SceneObject::Services() const {
    const SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    return r->link_ ? r->link_->engine : nullptr;
}

SceneObject& SceneObject::Root() {
    SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    return *r;
}

Vec2 SceneObject::WorldPosition() const {
    if (!parent_) return transform.localPosition;
    const Vec2 s = parent_->WorldScale();
    const Vec2 local{transform.localPosition.x * s.x, transform.localPosition.y * s.y};
    // Scale, then rotate, then shift: under a root at (10, 0), turned 90 degrees and scaled by 2,
    // local (3, 0) becomes (6, 0), then (0, 6), then (10, 6).
    return parent_->WorldPosition() + Rotate(local, parent_->WorldRotation());
}

float SceneObject::WorldRotation() const {
    return transform.localRotation + (parent_ ? parent_->WorldRotation() : 0.0f);
}

Vec2 SceneObject::WorldScale() const {
    if (!parent_) return transform.localScale;
    const Vec2 p = parent_->WorldScale();
    return {p.x * transform.localScale.x, p.y * transform.localScale.y};
}

void SceneObject::SetWorldPosition(Vec2 p) {
    if (!parent_) {
        transform.localPosition = p;
        return;
    }
    // Undoes the steps of WorldPosition in reverse order.
    const Vec2 local = Rotate(p - parent_->WorldPosition(), -parent_->WorldRotation());
    const Vec2 s = parent_->WorldScale();
    // An axis scaled to zero has no inverse, so its local coordinate becomes 0 instead of a
    // division by zero.
    transform.localPosition = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0};
}

void SceneObject::SetWorldRotation(float degrees) {
    transform.localRotation = degrees - (parent_ ? parent_->WorldRotation() : 0.0f);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> c, std::string typeName) {
    c->object_ = this;
    if (!typeName.empty()) c->typeName_ = std::move(typeName);
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (IsLive() && ActiveInHierarchy()) ref.Activate();
    return ref;
}

// ---------------------------------------------------------------------------------------------
// Component: its life follows its object's (active in a running scene or not), so the members
// that read the object live here, beside the object's own.

Component::~Component() {
    // The derived part is already destroyed here, so no OnDisable is sent.
    StopAllSequences();
    if (live_) LeaveLive();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy();
}

void Component::GoLive(FrameServices& frame) {
    if (!live_) {
        live_ = true;
        frame_ = &frame;
        // The slot is this component's index in live_, which lets LeaveLive remove it without a
        // search.
        updateSlot_ = static_cast<std::uint32_t>(frame.live_.size());
        frame.live_.push_back(this);
    }
    if (!started_) frame.pendingStart_.push_back(this);
}

void Component::LeaveLive() {
    if (!live_) return;
    auto& live = frame_->live_;
    const std::uint32_t slot = updateSlot_;
    Component* last = live.back();
    // The last entry fills the gap: from [a, b, c, d], removing b in slot 1 gives [a, d, c], and
    // d's slot becomes 1. For the last entry itself this is a harmless self-assignment.
    live[slot] = last;
    last->updateSlot_ = slot;
    live.pop_back();
    live_ = false;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Otherwise the flag alone is enough, since Activate reads it later.
    if (!object_ || !object_->IsLive() || !object_->ActiveInHierarchy()) return;
    FrameServices* frame = object_->Services();
    if (!frame) return;
    if (on) {
        GoLive(*frame);
        OnEnable();
    } else {
        LeaveLive();
        OnDisable();
    }
}

void Component::Activate() {
    if (!created_) {
        // Set before the call, so that an Activate from within OnCreate does not create twice.
        created_ = true;
        OnCreate();
    }
    // Checked after OnCreate, which may have disabled the component or switched its object off.
    // The live_ test also makes a second Activate harmless, as when a component added by a
    // callback is met again by the propagation loop.
    if (!enabled_ || live_ || !object_->ActiveInHierarchy()) return;
    FrameServices* frame = object_->Services();
    if (!frame) return;
    GoLive(*frame);
    OnEnable();
}

void Component::Deactivate() {
    StopAllSequences();
    if (!live_) return;
    LeaveLive();
    OnDisable();
}

void Component::StartSequence(Sequence seq) {
    FrameServices* frame = object_ ? object_->Services() : nullptr;
    if (!frame) return;
    if (frame_ != frame) {
        StopAllSequences();  // kept by another engine's scheduler: not this one's to count
        frame_ = frame;
    }
    Scheduler& scheduler = frame->scheduler;
    // Finished ids are dropped only here, so RunningSequences must ask the scheduler about each
    // one.
    std::erase_if(sequences_, [&scheduler](std::uint64_t id) { return !scheduler.IsRunning(id); });
    const std::uint64_t id = scheduler.Adopt(std::move(seq));
    if (!id) return;
    // The first step may have switched this object off: then the sequence ends here.
    if (!object_->ActiveInHierarchy()) {
        scheduler.Cancel(id);
        return;
    }
    sequences_.push_back(id);
}

void Component::StopAllSequences() {
    if (sequences_.empty()) return;
    std::vector<std::uint64_t> ids;
    // Emptied before cancelling, so a nested call finds nothing left to cancel.
    ids.swap(sequences_);
    if (frame_)
        for (std::uint64_t id : ids) frame_->scheduler.Cancel(id);
}

std::size_t Component::RunningSequences() const {
    if (!frame_) return 0;
    std::size_t n = 0;
    for (std::uint64_t id : sequences_)
        if (frame_->scheduler.IsRunning(id)) ++n;
    return n;
}

namespace {
// The function is taken by value so that the coroutine's own frame holds it through the wait.
Sequence DelayedCall(std::function<void()> fn, double seconds) {
    co_await WaitSeconds{seconds};
    fn();
}
}  // namespace

void Component::Invoke(std::function<void()> fn, double seconds) {
    StartSequence(DelayedCall(std::move(fn), seconds));
}

}  // namespace hr
