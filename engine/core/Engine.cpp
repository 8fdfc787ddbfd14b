#include "engine/core/Engine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Scene.h"

namespace hr {

Engine::Engine() : Engine(SessionContext::Current()) {}

Engine::Engine(SessionContext& session)
    : FrameServices(session), scenes(registry, *this), previous_(session.Find<Engine>()) {
    session.Attach<Engine>(*this);
}

Engine::~Engine() {
    // Scenes go first: their components' callbacks still reach this engine and its services.
    scenes.Shutdown();
    scheduler.Clear();
    services.Clear();
    if (previous_)
        Session().Attach<Engine>(*previous_);
    else
        Session().Detach<Engine>(*this);
}

Engine* Component::FindEngine() const {
    // Every frame services object is an engine's (FrameServices is made only by Engine).
    return object_ ? static_cast<hr::Engine*>(object_->Services()) : nullptr;
}

Engine& Component::Engine() const {
    if (hr::Engine* e = FindEngine()) return *e;
    std::fprintf(
        stderr,
        "haulroad: the %s on %s asked for its engine, but the object is in no scene that an engine runs\n",
        typeName_.c_str(), object_ ? object_->Path().c_str() : "no object");
    std::abort();
}

Engine::HookId Engine::AddHook(std::vector<HookEntry>& list, Hook h) {
    const HookId id = nextHook_++;
    list.push_back({id, std::move(h)});
    return id;
}

void Engine::RemoveHook(HookId id) {
    for (auto* list : {&fixedHooks_, &lateHooks_})
        for (HookEntry& e : *list)
            if (e.id == id && id != 0) {
                e.id = 0;  // dropped after the hooks of this frame have run
                hooksRemoved_ = true;
                return;
            }
}

void Engine::RunHooks(std::vector<HookEntry>& list) {
    // By index, up to the count at the start: a hook may add or remove hooks while it runs.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (list[i].id != 0) {
            Hook run = list[i].run;  // the entry may move if a hook is added meanwhile
            run(clock.deltaTime);
        }
    if (!hooksRemoved_) return;
    hooksRemoved_ = false;
    for (auto* l : {&fixedHooks_, &lateHooks_})
        std::erase_if(*l, [](const HookEntry& e) { return e.id == 0; });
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
    RunHooks(fixedHooks_);
    RunStarts();
    RunUpdates();
    scheduler.Resume(clock.time, clock.frameCount);
    RunHooks(lateHooks_);
    scenes.Process(clock.frameCount);
    FlushDestroyed();
}

void Engine::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

}  // namespace hr
