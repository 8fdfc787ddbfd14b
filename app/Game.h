#pragma once
// What both hosts share: the options they take, the registration of every component type, and
// a session that owns the engine, the progress store and the log/analytics files for one run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/store/Store.h"

namespace hr {

struct GameOptions {
    std::string contentDir;  // default: the content/ folder of the source tree
    std::string savePath;    // default: $XDG_DATA_HOME/haulroad/progress.db
    std::string scene;       // default: the first scene of the build
    int fps = 60;
    std::uint64_t seed = 1;
    bool headless = false;
    std::vector<std::string> rest;  // host-specific options
};

/// Registers every component type of the engine, the packages and the game.
void RegisterAllComponents(Registry& r);

/// Loads every scene file under `contentDir` and returns every error found (empty: all good).
/// A mistake in the registrations (a type name taken twice) is an error too, and then no scene
/// is loaded.
std::vector<LoadError> CheckContent(const std::string& contentDir);
/// The same with another registration of the types (tests).
std::vector<LoadError> CheckContent(const std::string& contentDir, void (*registerTypes)(Registry&));

class GameSession {
  public:
    explicit GameSession(const GameOptions& options);
    ~GameSession();
    /// Validates the content, opens the store and loads the first scene. False (with the errors
    /// printed to stderr) when the game must not start.
    bool Start();
    Engine& GetEngine() { return *engine_; }
    const GameOptions& Options() const { return options_; }
    std::string SaveDir() const;

  private:
    GameOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<KeyValueStore> store_;
};

std::string DefaultContentDir();

}  // namespace hr
