#include "engine/core/Engine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Scene.h"

namespace hr {

Engine::Engine()
    : scenes(registry), context_(&SessionContext::Current()), previous_(context_->Find<Engine>()) {
    context_->Attach<Engine>(*this);
}

Engine::~Engine() {
    // Scenes go first: their components' callbacks still reach this engine.
    scenes.Shutdown();
    scheduler.Clear();
    if (previous_)
        context_->Attach<Engine>(*previous_);
    else
        context_->Detach<Engine>(*this);
}

Engine& Engine::Current() {
    if (Engine* e = CurrentOrNull()) return *e;
    std::fprintf(stderr, "haulroad: the session context has no engine\n");
    std::abort();
}

void Engine::AddLive(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    c.updateSlot_ = static_cast<std::uint32_t>(live_.size());
    live_.push_back(&c);
}

void Engine::RemoveLive(Component& c) {
    if (!c.live_) return;
    const std::uint32_t slot = c.updateSlot_;
    Component* last = live_.back();
    live_[slot] = last;
    last->updateSlot_ = slot;
    live_.pop_back();
    c.live_ = false;
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Handle<Component>> batch;
    batch.swap(pendingStart_);
    for (const Handle<Component>& h : batch) {
        Component* c = h.Get();
        if (!c || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->OnStart();
    }
}

void Engine::RunUpdates() {
    // A snapshot, so that components enabled during the loop wait for the next frame.
    updateSnapshot_.assign(live_.begin(), live_.end());
    for (Component* c : updateSnapshot_)
        if (c->live_ && c->started_) c->OnUpdate();
}

void Engine::Destroy(SceneObject& obj) {
    pendingDestroy_.push_back(&obj);
}

void Engine::FlushDestroyed() {
    if (pendingDestroy_.empty()) return;
    std::vector<Handle<SceneObject>> batch;
    batch.swap(pendingDestroy_);
    for (const Handle<SceneObject>& h : batch) {
        SceneObject* o = h.Get();
        if (!o) continue;
        // Switched off first (PropagateActivation alone stops at an object still marked
        // active), so that its components hear OnDisable before OnDestroy.
        o->SetActive(false);
        o->ForEachDescendant([](SceneObject& d) {
            for (const auto& c : d.Components())
                if (c->Created()) c->OnDestroy();
        });
        if (SceneObject* p = o->Parent()) {
            auto& kids = p->children_;
            std::erase_if(kids, [o](const auto& k) { return k.get() == o; });
        } else if (Scene* s = o->GetScene()) {
            s->TakeRoot(*o);  // the returned owner deletes it here
        }
    }
}

void Engine::Frame(double realSeconds) {
    clock.Advance(realSeconds);
    scheduler.now = clock.time;  // waits begun in any callback this frame count from here
    scheduler.frame = clock.frameCount;
    mainThread.Drain();
    for (auto& h : fixedHooks_) h(clock.deltaTime);
    RunStarts();
    RunUpdates();
    scheduler.Resume(clock.time, clock.frameCount);
    for (auto& h : lateHooks_) h(clock.deltaTime);
    scenes.Process(clock.frameCount);
    FlushDestroyed();
}

void Engine::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

}  // namespace hr
