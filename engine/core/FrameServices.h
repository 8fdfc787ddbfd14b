#pragma once
// What every frame runs on, and what a component reaches through its object: game time, the
// timed sequences, the input map, the main-thread queue and the session's services. An engine
// is one (Engine derives from it and adds the scenes, the registry and the frame loop); a scene
// knows the engine that runs it. It sits below the scenes, so that objects and components need
// nothing above them.
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Sequence.h"
#include "engine/core/SessionContext.h"

namespace hr {

class Component;

class FrameServices {
  public:
    FrameServices(const FrameServices&) = delete;
    FrameServices& operator=(const FrameServices&) = delete;

    Clock clock;
    Scheduler scheduler;
    MainThreadQueue mainThread;
    Input input;

    /// The session this engine runs in, and its services.
    SessionContext& Session() const { return *session_; }

  private:
    friend class Engine;
    friend class Component;
    explicit FrameServices(SessionContext& session) : session_(&session) {}
    ~FrameServices() = default;

    SessionContext* session_;
    std::vector<Component*> live_;                 // enabled components of active objects
    std::vector<Handle<Component>> pendingStart_;  // enabled since the last frame's starts
};

}  // namespace hr
