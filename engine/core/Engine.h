#pragma once
// The engine: one frame loop over the live scene and the objects that survive scene changes. It
// is the frame services its scenes' components reach through their objects (Component::Engine:
// clock, scheduler, input, main-thread queue, the session), plus the registry, the scenes, the
// hooks that run inside a frame and the engine's own services (the physics world, the tweens).
// It joins the session it is made in (Find<Engine>() there, for a session service that must
// reach it; hands back the one there before when it ends). Its owner ends it before the session.
//
// A frame, in order: main-thread queue, fixed-step hooks (physics), Start for newly active
// components then Update for all, timed sequences, late hooks (tweens), scene activation.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/FrameServices.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SessionContext.h"

namespace hr {

class Engine : public FrameServices {
  public:
    /// An engine of the current session.
    Engine();
    explicit Engine(SessionContext& session);
    ~Engine();

    /// Runs one frame that lasted `realSeconds`.
    void Frame(double realSeconds);
    /// Runs `n` frames of `dt` each.
    void Frames(int n, double dt = 1.0 / 60.0);

    Registry registry;
    SceneManager scenes;
    /// The engine's own services by type, ended after its scenes shut down (the physics world,
    /// the tweens): what belongs to one engine rather than to the whole session.
    ServiceTable services{"engine"};

    using Hook = std::function<void(double scaledDt)>;
    /// Names an added hook, to remove it again; 0 is none. Ids are never reused.
    using HookId = std::uint64_t;
    /// Runs before Start/Update (physics steps here).
    HookId AddFixedHook(Hook h) { return AddHook(fixedHooks_, std::move(h)); }
    /// Runs after the timed sequences (tweens resume here).
    HookId AddLateHook(Hook h) { return AddHook(lateHooks_, std::move(h)); }
    /// Removes a fixed or late hook; from inside a hook too (then it is not called again, nor
    /// any hook removed meanwhile). Unknown ids are ignored.
    void RemoveHook(HookId id);

    /// Destroys the object at the end of the frame (never in the middle of a callback).
    void Destroy(SceneObject& obj);

  private:
    struct HookEntry {
        HookId id;
        Hook run;
    };
    HookId AddHook(std::vector<HookEntry>& list, Hook h);
    void RunHooks(std::vector<HookEntry>& list);
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

    std::vector<Handle<SceneObject>> pendingDestroy_;
    std::vector<Component*> updateSnapshot_;
    std::vector<HookEntry> fixedHooks_;
    std::vector<HookEntry> lateHooks_;
    HookId nextHook_ = 1;
    bool hooksRemoved_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace hr
