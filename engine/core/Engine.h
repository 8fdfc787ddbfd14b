#pragma once
// The engine: one frame loop over the live scene and the objects that survive scene changes.
// It joins the current session context when it is made (hands back the one there before when
// it ends) and is reached through Engine::Current(). Its owner ends it before the context.
//
// A frame, in order: main-thread queue, fixed-step hooks (physics), Start for newly active
// components then Update for all, timed sequences, late hooks (tweens), scene activation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/SessionContext.h"

namespace hr {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of the current session context.
    static Engine& Current();
    static Engine* CurrentOrNull() {
        SessionContext* c = SessionContext::CurrentOrNull();
        return c ? c->Find<Engine>() : nullptr;
    }
    /// The session context this engine belongs to.
    SessionContext& Context() const { return *context_; }

    /// Runs one frame that lasted `realSeconds`.
    void Frame(double realSeconds);
    /// Runs `n` frames of `dt` each.
    void Frames(int n, double dt = 1.0 / 60.0);

    Clock clock;
    Scheduler scheduler;
    MainThreadQueue mainThread;
    Registry registry;
    SceneManager scenes;
    Input input;

    using Hook = std::function<void(double scaledDt)>;
    /// Runs before Start/Update (physics steps here).
    void AddFixedHook(Hook h) { fixedHooks_.push_back(std::move(h)); }
    /// Runs after the timed sequences (tweens resume here).
    void AddLateHook(Hook h) { lateHooks_.push_back(std::move(h)); }

    /// Destroys the object at the end of the frame (never in the middle of a callback).
    void Destroy(SceneObject& obj);

  private:
    friend class Component;
    void AddLive(Component& c);
    void RemoveLive(Component& c);
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

    std::vector<Component*> live_;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<SceneObject>> pendingDestroy_;
    std::vector<Component*> updateSnapshot_;
    std::vector<Hook> fixedHooks_;
    std::vector<Hook> lateHooks_;
    SessionContext* context_;
    Engine* previous_ = nullptr;
};

}  // namespace hr
