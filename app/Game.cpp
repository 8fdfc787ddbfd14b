/*
 * Builds and runs one session of the game, from component registration to the first loaded scene.
 * The constructor wires the services into the session's context. Start then goes through fixed
 * stages: CheckContent tries the scenes on a throwaway engine, the log and analytics files are
 * set, OpenSave puts a store in place, and only then is the real engine made and filled. Each
 * stage relies on the ones before it, and a failed check, save or scene load ends Start with
 * false. CheckContent also works by itself, without a session.
 */
#include "app/Game.h"

#include <cstdio>
#include <filesystem>

#include "app/SavedKeys.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/ScriptCommands.h"
#include "engine/media/Media.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/WallClock.h"
#include "engine/store/FallbackStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "engine/store/StoreScriptCommands.h"
#include "engine/ui/Ui.h"
#include "game/ads/AdsSetup.h"
#include "game/core/CoreComponents.h"
#include "game/level/LevelComponents.h"
#include "game/menus/KeyBindingsPanel.h"
#include "game/menus/MenuComponents.h"
#include "game/menus/MenuScriptCommands.h"
#include "game/menus/SettingsScriptCommands.h"
#include "packages/analytics/Analytics.h"
#include "packages/character/CharacterPackage.h"
#include "packages/daily_rewards/DailyRewards.h"
#include "packages/minimap/Minimap.h"
#include "packages/vehicle/VehiclePackage.h"

namespace hr {

namespace fs = std::filesystem;

std::string DefaultContentDir() {
    return HR_CONTENT_DIR;
}

// CheckContent and GameSession::Start both fill their registries from here, so a component type
// added to this list is known to the check and to the running game alike.
void RegisterAllComponents(Registry& r) {
    // One line per library; each registers its own component types.
    RegisterUiComponents(r);
    RegisterMediaComponents(r);
    RegisterPlatformComponents(r);
    RegisterPhysicsComponents(r);
    RegisterMinimapComponents(r);
    RegisterVehicleComponents(r);
    RegisterCharacterComponents(r);
    RegisterDailyRewardsComponents(r);
    RegisterGameCoreComponents(r);
    RegisterAdsComponents(r);
    RegisterLevelComponents(r);
    RegisterMenuComponents(r);
}

// GetOrCreate makes a service on first request and hands back the same one afterwards, so the
// saved key words and the clock words join one ScriptCommands. The GameSession constructor calls
// this, so the commands exist before Start opens a store or a scene.
void StartGameServices(SessionContext& context, const GameOptions& options) {
    context.GetOrCreate<Platform>().headless = options.headless;
    StartAdsServices(context, options.seed, options.ads);
    StartMenuScriptCommands(context);
    AddSavedKeyCommands(context.GetOrCreate<ScriptCommands>(), GameSavedKeys());
    AddWallClockCommands(context.GetOrCreate<ScriptCommands>());
    StartSettingsScriptCommands(context);
}

std::vector<LoadError> CheckContent(const std::string& contentDir) {
    return CheckContent(contentDir, &RegisterAllComponents);
}

// Works in stages: registrations, then the build list, then each scene. A failure in either of the
// first two returns at once, while scene errors pile up so that one run reports them together.
std::vector<LoadError> CheckContent(const std::string& contentDir, void (*registerTypes)(Registry&)) {
    // A context of its own: checking fills a registry and loads scenes, and must leave the
    // session that asked (if any) as it was.
    SessionContext scratch;
    // Errors go back to the caller as a list, and Start prints them itself, so the log is kept off
    // the console here.
    Log::SetStderr(false);
    Engine engine;
    registerTypes(engine.registry);
    std::vector<LoadError> errors;
    // A registration error belongs to no scene file, so the file field carries a label and the two
    // numbers stay 0.
    for (const std::string& e : engine.registry.Errors())
        errors.push_back({"component registry", "", "", "", e, 0, 0});
    if (!errors.empty()) return errors;
    if (!engine.scenes.Configure(contentDir)) {
        errors = engine.scenes.LastErrors();
        // Configure can fail without leaving an error. One is added then, because callers read an
        // empty list as success.
        if (errors.empty())
            errors.push_back({contentDir + "/build.json", "", "", "", "cannot read the build list", 0, 0});
        return errors;
    }
    // Start takes the first scene name with front(), which needs a list that is not empty.
    if (engine.scenes.SceneNames().empty())
        errors.push_back({contentDir + "/build.json", "", "", "", "the build list names no scene", 0, 0});
    SceneLoader loader(engine.registry);
    loader.SetContentDir(contentDir);
    // Start gives its engine the same shared folder, so a scene is checked against the shared
    // content it will run with.
    loader.SetSharedDir(DefaultContentDir());
    loader.SetBuildScenes(engine.scenes.SceneNames());
    for (const std::string& name : engine.scenes.SceneNames()) {
        const std::string file = engine.scenes.FileOf(name);
        if (!fs::exists(file)) {
            // A missing file gets its own message, and the loop goes on to the remaining scenes.
            errors.push_back(
                {file, "", "", "", "scene '" + name + "' is in the build but its file is missing", 0, 0});
            continue;
        }
        loader.LoadFile(file, name, errors, &engine.scenes.Persistent());
    }
    return errors;
}

// The content folder is settled before the services start, so options_ already holds the folder in
// use when a host reads Options() ahead of Start.
GameSession::GameSession(const GameOptions& options) : options_(options) {
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    StartGameServices(context_, options_);
}

// The engine goes first, while the context's services still stand. The members then end in reverse
// order of declaration: the context, and after it the save lock.
GameSession::~GameSession() {
    engine_.reset();
}

// Gives /data/run for /data/run/progress.db, and an empty string when the path is unset or is a
// bare file name.
std::string GameSession::SaveDir() const {
    return fs::path(options_.savePath).parent_path().string();
}

bool GameSession::Start() {
    // Comes before the save is touched, so broken content leaves the player's progress unopened.
    const auto errors = CheckContent(options_.contentDir);
    if (!errors.empty()) {
        for (const LoadError& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        std::fprintf(stderr, "haulroad: %zu error(s) in %s; not starting\n", errors.size(),
                     options_.contentDir.c_str());
        return false;
    }
    // DefaultPath can come back empty too, and OpenSave then keeps progress in memory. With no
    // trace folder given either, traces is an empty path and both files land in the current
    // folder.
    if (options_.savePath.empty()) options_.savePath = SqliteStore::DefaultPath();
    // The log and the analytics file live beside the store, so one folder holds a run's traces,
    // unless the host keeps them apart.
    const fs::path traces =
        options_.traceDir.empty() ? fs::path(options_.savePath).parent_path() : fs::path(options_.traceDir);
    std::error_code ec;
    // The error code overloads keep a folder that cannot be made from throwing. Start goes on, and
    // opening the log or the store meets the problem.
    fs::create_directories(fs::path(options_.savePath).parent_path(), ec);
    fs::create_directories(traces, ec);
    const std::string logFile = (traces / "haulroad.log").string();
    // Set before OpenSave, so that what goes wrong with the save is written to this file. A log
    // that cannot be opened does not stop the game.
    if (!Log::SetFile(logFile)) Log::Error("cannot open the log file " + logFile + "; errors go to stderr");
    Analytics::SetOutputFile((traces / "analytics.jsonl").string());
    if (!OpenSave()) {
        std::fprintf(stderr, "haulroad: %s\n", saveProblem_.c_str());
        return false;
    }
    engine_ = std::make_unique<Engine>();
    RegisterAllComponents(engine_->registry);
    // The bindings are kept in the progress store, so this has to follow OpenSave.
    KeyBindingsPanel::ApplyStored(engine_->input);  // the player's keys, before the first scene
    engine_->scenes.SetSharedContent(DefaultContentDir());
    if (!engine_->scenes.Configure(options_.contentDir)) return false;
    // front() has an element here because CheckContent reported an empty build list as an error.
    const std::string first = options_.scene.empty() ? engine_->scenes.SceneNames().front() : options_.scene;
    if (!engine_->scenes.LoadNow(first)) {
        std::fprintf(stderr, "haulroad: cannot start scene '%s'\n", first.c_str());
        return false;
    }
    return true;
}

// Makes a store current and returns true, or sets saveProblem_ and returns false with no store
// set.
bool GameSession::OpenSave() {
    if (options_.savePath.empty()) {
        // No home to keep progress in: nothing saved exists to be shown wrongly.
        Log::Error("session: neither XDG_DATA_HOME nor HOME is set; progress lives in memory for this run");
        // Returns ahead of the lock and of storeWrapper_, so the memory store is neither locked
        // nor wrapped.
        Store::SetCurrent(std::make_unique<MemoryStore>());
        return true;
    }
    std::string why;
    // Must come before the store opens, so that two copies do not work on one file. Only InUse
    // ends the start here.
    switch (SaveLock::Take(options_.savePath, saveLock_, why)) {
        case SaveLock::Outcome::Taken:
            break;
        case SaveLock::Outcome::InUse:
            saveProblem_ =
                "Your progress is in use by another copy of Haulroad. This copy will not start, "
                "so it cannot show or save anything in its place. Close the other copy and start "
                "again.";
            Log::Error("session: the save " + options_.savePath + " is in use by another copy; not starting");
            return false;
        case SaveLock::Outcome::Failed:
            Log::Error("session: " + why);
            break;  // the store itself decides below
    }
    // A file that cannot be opened is shown as it stands (read only, saved once it opens). Only
    // a file that exists but cannot be read at all would leave made-up progress on screen.
    auto store = OpenStoreOrMemory(options_.savePath);
    // Null when the store is of another kind than the fallback, and then there is nothing to
    // refuse.
    const auto* fallback = dynamic_cast<const FallbackStore*>(store.get());
    std::error_code ec;
    // A file that does not exist yet passes, so a new player can start. If exists itself fails, it
    // returns false here instead of throwing.
    if (fallback && !fallback->ShowsTheFile() && fs::exists(options_.savePath, ec)) {
        saveProblem_ = "Your progress at " + options_.savePath +
                       " cannot be opened (the log beside it says why). This copy will not start, so it "
                       "cannot show or save anything in its place.";
        return false;
    }
    // Wrapping comes after the fallback check, since the cast above would not see through a
    // wrapper, and before SetCurrent, so the game only gets the wrapped store.
    if (storeWrapper_) store = storeWrapper_(std::move(store));
    Store::SetCurrent(std::move(store));
    return true;
}

}  // namespace hr
