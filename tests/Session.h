#pragma once
// A fresh game session for one test: a context of its own (current while it lives), an engine
// with every component type registered, and the services started as a game session starts
// them (the ad sandbox from `seed`, the runner's commands). The log is kept in memory and off
// stderr; the store is a recording store (tests/RecordingStore.h). It ends in the game's order:
// the engine first, so that the scenes shut down while every service is still there, then the
// services, newest first.
#include <cstdint>
#include <memory>

#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SessionContext.h"
#include "tests/RecordingStore.h"

namespace hr::test {

class Session {
  public:
    explicit Session(std::uint64_t seed = 1, sandbox::Preset ads = sandbox::Preset::Fill) {
        GameOptions options;
        options.seed = seed;
        options.ads = ads;
        options.headless = true;
        StartGameServices(context, options);
        RegisterAllComponents(engine.registry);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Ends the engine (and every scene) now, as the end of the session would, leaving the
    /// services in place: what a package still does after the game has gone.
    void EndEngine() { engine_.reset(); }

    SessionContext context;
    /// The session's store, which records its batches. A test that puts another store in its
    /// place must not use this one after.
    RecordingStore& store =
        static_cast<RecordingStore&>(context.Provide<KeyValueStore>(std::make_unique<RecordingStore>()));
    LogCapture log;

  private:
    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();

  public:
    Engine& engine = *engine_;
};

}  // namespace hr::test
