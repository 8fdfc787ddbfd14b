#pragma once
// What both hosts share: the registration of every component type, the wiring a session does
// when it starts, and the session itself: one context holding every service of one run (the
// engine, the progress store, the platform, the log and analytics files, the ad sandbox).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/SaveLock.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/SessionContext.h"

namespace hr {

class KeyValueStore;

/// Registers every component type of the engine, the packages and the game, and nothing else:
/// filling a registry changes no session.
void RegisterAllComponents(Registry& r);

/// What a session wires when it starts: the platform's mode, the ad sandbox from the seed and
/// preset, and the runner's script words (ads and consent, menus, settings, the wall clock).
void StartGameServices(SessionContext& context, const GameOptions& options);

/// Loads every scene file under `contentDir` and returns every error found (empty: all good).
/// A mistake in the registrations (a type name taken twice) is an error too, and then no scene
/// is loaded.
std::vector<LoadError> CheckContent(const std::string& contentDir);
/// The same with another registration of the types (tests).
std::vector<LoadError> CheckContent(const std::string& contentDir, void (*registerTypes)(Registry&));

/// One run of the game. Made, it is the current session context with its services started (so
/// a host can read a script against its commands); Start then opens the store and the scenes.
class GameSession {
  public:
    explicit GameSession(const GameOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Validates the content, opens the store and loads the first scene. False (with the errors
    /// printed to stderr) when the game must not start: also when the save is held by another
    /// copy of the game or cannot be opened, since playing on an empty store would show
    /// made-up coins and locks as the player's (SaveProblem() then says which).
    bool Start();
    /// Why Start refused because of the save, in words for the player; empty otherwise.
    const std::string& SaveProblem() const { return saveProblem_; }
    Engine& GetEngine() { return *engine_; }
    SessionContext& Context() { return context_; }
    const GameOptions& Options() const { return options_; }
    /// Before Start: where the store (and the log and analytics beside it) will live.
    void SetSavePath(std::string path) { options_.savePath = std::move(path); }
    std::string SaveDir() const;
    /// Before Start: what the opened store is wrapped in before the game uses it (the browser
    /// build copies its mount to the browser's storage after each write).
    using StoreWrapper = std::function<std::unique_ptr<KeyValueStore>(std::unique_ptr<KeyValueStore>)>;
    void SetStoreWrapper(StoreWrapper wrap) { storeWrapper_ = std::move(wrap); }

  private:
    bool OpenSave();

    GameOptions options_;
    std::string saveProblem_;
    StoreWrapper storeWrapper_;
    std::unique_ptr<SaveLock> saveLock_;  // outlives the context, so the store closes first
    SessionContext context_;              // outlives the engine: the scenes shut down inside it
    std::unique_ptr<Engine> engine_;      // ended first
};

std::string DefaultContentDir();

}  // namespace hr
