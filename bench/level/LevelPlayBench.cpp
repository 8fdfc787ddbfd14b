// The gameplay scene as the game ships it: loading and activating it with its ten levels (to its
// first frame, when the chosen level switches on), one frame of its busiest level in play (the
// truck driving, the zones, the countdown and the physics; no drawing), and whole levels played
// by the runner's driver bot, headless, from a level script.
//
// They read content/scenes/Gameplay.json once it has its levels (more than the one of the menus'
// stand-in scene; the `levels` counter says how many), and the level scripts of
// tests/scenarios/levels/ when there are any. Until then a stand-in takes their place: the
// fixture level's panels and pieces with ten generated levels of a level's size (zones placed as
// prefab instances, markers, buildings, relays, each level in a file of its own), and the bot's
// own scripts on the level fixture and the bot fixture. The stand-in at three times a level's
// size is loaded too, so that a load cost growing faster than the scene shows.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/runner/Bot.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SessionContext.h"
#include "game/core/GameManager.h"
#include "game/level/GameController.h"
#include "packages/vehicle/Vehicle.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr double kFrame = 1.0 / 60;
constexpr int kLevels = 10;
constexpr int kZonesPerLevel = 16, kMarkersPerLevel = 12, kBuildingsPerLevel = 10, kRelaysPerLevel = 4;

const std::string kSource = HR_SOURCE_DIR;

json ReadJson(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

void WriteJson(const fs::path& file, const json& j) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << j.dump(1);
}

json Call(const std::string& target, const std::string& op, json arg = nullptr) {
    json c = {{"target", target}, {"call", op}};
    if (!arg.is_null()) c["arg"] = std::move(arg);
    return c;
}

// One generated level: a start relay that places the player, the truck and a trailer, zones
// (prefab instances) that lead on to each other, markers and waypoints, buildings and relays;
// `scale` times as many of each.
json StandInLevel(int n, int scale) {
    const int zones = kZonesPerLevel * scale, markers = kMarkersPerLevel * scale;
    const std::string root = "/Levels/Level" + std::to_string(n);
    json children = json::array();
    children.push_back({{"name", "Start"},
                        {"components",
                         {{{"type", "EnableDisable"},
                           {"onEnable",
                            {Call("/Gameplay", "SetPlayer_PositionAndRotation", root + "/Marker0"),
                             Call("/Gameplay", "SetPlayerMinmap"),
                             Call("/Gameplay", "SetTruck_PositionAndRotation", root + "/Marker1"),
                             Call("/Gameplay", "SetTrailerTransform", root + "/Marker2"),
                             Call("/Gameplay", "SpwanTrailer", n % 4),
                             Call("/Gameplay", "SetMinmapRoutesDestinationPoint", root + "/Zone0"),
                             Call("/Gameplay", "SetObjective", "Walk to the truck and climb in"),
                             Call("/Gameplay", "SetTime", 420 - 20 * n)}}}}}});
    for (int i = 0; i < markers; ++i)
        children.push_back(
            {{"name", "Marker" + std::to_string(i)}, {"position", {i * 9 - 50, (i % 3) * 14 - 14}}});
    for (int i = 0; i < zones; ++i) {
        const std::string next = root + "/Zone" + std::to_string((i + 1) % zones);
        children.push_back({{"instance", "prefabs/Zone.json"},
                            {"name", "Zone" + std::to_string(i)},
                            {"position", {(i % 4) * 25 - 40, (i / 4) * 25 - 40}},
                            {"active", i < 2},
                            {"set",
                             {{"ParkingPoint.onEnter[0].arg", "Drive on to zone " + std::to_string(i + 2)},
                              {"ParkingPoint.onEnter[1].arg", next},
                              {"ParkingPoint.onEnter[2].arg", next},
                              {"Waypoints.points",
                               {root + "/Marker" + std::to_string(i % markers),
                                root + "/Marker" + std::to_string((i + 5) % markers)}}}}});
    }
    for (int i = 0; i < kBuildingsPerLevel * scale; ++i)
        children.push_back({{"name", "Building" + std::to_string(i)},
                            {"position", {(i % 5) * 30 - 60, (i / 5) * 60 + 70}},
                            {"components",
                             {{{"type", "SpriteRenderer"}, {"size", {10, 8}}, {"color", "#8d6e63"}},
                              {{"type", "BoxCollider"}, {"size", {10, 8}}}}}});
    for (int i = 0; i < kRelaysPerLevel * scale; ++i)
        children.push_back({{"name", "Relay" + std::to_string(i)},
                            {"active", false},
                            {"components",
                             {{{"type", "EnableDisable"},
                               {"onEnable",
                                {Call("/Gameplay", "DelaySetObjective", "Well done, now the next one"),
                                 Call(root + "/Zone" + std::to_string(i + 2), "SetActive", true)}},
                               {"onDisbale", {Call("/Gameplay", "SetCanvasSortOrder")}}}}}});
    return {{"name", "Level" + std::to_string(n)}, {"active", false}, {"children", children}};
}

// Writes the stand-in content, its levels `scale` times a level's size, into `dir`; returns it.
std::string WriteStandIn(const fs::path& dir, int scale) {
    json scene = ReadJson(kSource + "/tests/game/level/fixtures/scenes/Gameplay.json");
    json levels = json::array();
    for (int n = 0; n < kLevels; ++n) {
        WriteJson(dir / "levels" / ("level" + std::to_string(n + 1) + ".json"), StandInLevel(n, scale));
        levels.push_back({{"include", "../levels/level" + std::to_string(n + 1) + ".json"}});
    }
    json levelData = json::array();
    for (int n = 0; n < kLevels; ++n)
        levelData.push_back({{"levelObject", "/Levels/Level" + std::to_string(n)}, {"reward", 100 + 25 * n}});
    json trailers = json::array();
    for (json& root : scene["objects"]) {
        if (root["name"] == "Levels") root["children"] = levels;
        if (root["name"] == "Trailers") {
            json t = root["children"][0];
            for (int i = 1; i < 4; ++i) {
                t["name"] = "Trailer" + std::to_string(i);
                root["children"].push_back(t);
            }
        }
        if (root["name"] == "Gameplay") {
            json& gc = root["components"][0];
            gc["levelData"] = levelData;
            gc["NextScene"] = "Gameplay";
            gc["PreviousScene"] = "Gameplay";
            for (int i = 0; i < 4; ++i)
                trailers.push_back({{"name", "trailer " + std::to_string(i)},
                                    {"trailer", "/Trailers/Trailer" + std::to_string(i)}});
            gc["trailers"] = trailers;
        }
    }
    WriteJson(dir / "scenes" / "Gameplay.json", scene);
    WriteJson(dir / "build.json", {{"scenes", {"Gameplay"}}});
    // A zone as a level places it many times: its route, its next zone and its waypoints are
    // overridden by each instance.
    WriteJson(dir / "prefabs" / "Zone.json", json::parse(R"({ "name": "Zone", "components": [
        { "type": "BoxCollider", "size": [6, 6], "trigger": true },
        { "type": "Waypoints" },
        { "type": "ParkingPoint",
          "onEnter": [ { "target": "/Gameplay", "call": "SetObjective", "arg": "Drive on" },
                       { "target": "/Gameplay", "call": "SetMinmapRoutesDestinationPoint", "arg": "." },
                       { "target": ".", "call": "LateCall", "arg": "." },
                       { "target": "/Gameplay", "call": "SetBlackScreenInOut" } ],
          "onAfterSitTruck": [ { "target": "/Gameplay", "call": "SetTruckMinimap" },
                               { "target": ".", "call": "SetDelayTime", "arg": 2.0 } ] },
        { "type": "MinimapMarker" } ] })"));
    return dir.string();
}

// How many levels the gameplay scene in `file` lists (its GameController's levelData); 0 when
// it is not there or does not parse. A stand-in scene of the menus' making has only one.
std::size_t LevelsIn(const std::string& file) {
    if (!fs::exists(file)) return 0;
    std::ifstream in(file);
    const json scene = json::parse(in, nullptr, false);
    std::size_t most = 0;
    const auto walk = [&most](const json& o, const auto& self) -> void {
        if (!o.is_object()) return;
        if (const auto cs = o.find("components"); cs != o.end() && cs->is_array())
            for (const json& c : *cs)
                if (c.is_object() && c.value("type", "") == "GameController")
                    if (const auto l = c.find("levelData"); l != c.end() && l->is_array())
                        most = std::max(most, l->size());
        if (const auto ch = o.find("children"); ch != o.end() && ch->is_array())
            for (const json& k : *ch) self(k, self);
    };
    if (scene.is_object())
        if (const auto roots = scene.find("objects"); roots != scene.end() && roots->is_array())
            for (const json& r : *roots) walk(r, walk);
    return most;
}

// The content the benchmarks play: the game's own once its gameplay scene has its levels, else
// the stand-in, written to a folder that goes with it. A `standInScale` above 1 always asks for the
// stand-in, that many times a level's size.
struct Content {
    std::string dir;
    bool standIn = false;
    std::size_t levels = kLevels;
    explicit Content(int standInScale = 1) {
        const std::size_t own = LevelsIn(kSource + "/content/scenes/Gameplay.json");
        if (standInScale == 1 && own > 1) {
            dir = kSource + "/content";
            levels = own;
            return;
        }
        standIn = true;
        dir = WriteStandIn(fs::temp_directory_path() / ("haulroad-bench-" + std::to_string(::getpid())),
                           standInScale);
    }
    ~Content() {
        std::error_code ec;
        if (standIn) fs::remove_all(dir, ec);
    }
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;
};

// A game session as the hosts make one: its services, an engine with every type registered.
struct BenchSession {
    BenchSession() {
        GameOptions options;
        options.headless = true;
        StartGameServices(context, options);
        RegisterAllComponents(engine->registry);
        Log::SetStderr(false);
        GameManager::SetInstance(std::make_unique<GameManager>());
    }
    ~BenchSession() { engine.reset(); }
    SessionContext context;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

std::size_t CountObjects(const SceneObject& o) {
    std::size_t n = 1;
    for (const auto& c : o.Children()) n += CountObjects(*c);
    return n;
}

std::size_t CountObjects(const Scene& s) {
    std::size_t n = 0;
    for (const auto& r : s.Roots()) n += CountObjects(*r);
    return n;
}

// Loads and activates the gameplay scene of `content` to its first frame, over and over.
void MeasureLoad(benchmark::State& state, const Content& content) {
    BenchSession session;
    Engine& engine = *session.engine;
    if (!engine.scenes.Configure(content.dir)) {
        state.SkipWithError("the content's build list cannot be read");
        return;
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        if (!engine.scenes.LoadNow("Gameplay")) {
            state.SkipWithError("the gameplay scene does not load");
            break;
        }
        engine.Frame(kFrame);  // Start: the chosen level switches on
        state.PauseTiming();
        objects = CountObjects(*engine.scenes.Active());
        engine.scenes.Replace(std::make_unique<Scene>("Empty"));
        engine.Frame(kFrame);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["stand_in"] = content.standIn ? 1 : 0;
    state.counters["levels"] = static_cast<double>(content.levels);
}

void GameplayLoad(benchmark::State& state) {
    MeasureLoad(state, Content());
}

// The stand-in at three times a level's size: its load should take about three times the
// stand-in's, not more. A cost that grows faster than the scene (a scan of the whole scene for
// each piece of a level) shows here before the game's levels grow into it.
void StandInLoadAtThreeTimesTheSize(benchmark::State& state) {
    MeasureLoad(state, Content(3));
}

// The level with the most objects.
int BusiestLevel(const GameController& gc) {
    int best = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < gc.levelData.size(); ++i)
        if (const SceneObject* o = gc.levelData[i].levelObject.Get())
            if (const std::size_t n = CountObjects(*o); n > most) {
                most = n;
                best = static_cast<int>(i);
            }
    return best;
}

void BusiestLevelFrame(benchmark::State& state) {
    const Content content;
    BenchSession session;
    Engine& engine = *session.engine;
    if (!engine.scenes.Configure(content.dir) || !engine.scenes.LoadNow("Gameplay")) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    const int busiest = BusiestLevel(*engine.scenes.FindComponent<GameController>());
    GameManager::Instance()->currentLevel = busiest;
    engine.scenes.LoadNow("Gameplay");
    engine.Frames(60, kFrame);
    auto* gc = engine.scenes.FindComponent<GameController>();
    gc->SetTime(1e9f);  // in play for as long as it runs
    // The driver in the truck, driving a wide circle through the level.
    SceneObject* truck = gc->truck.Get();
    Vehicle* v = truck ? truck->GetComponent<Vehicle>() : nullptr;
    if (!v) {
        state.SkipWithError("the gameplay scene has no truck");
        return;
    }
    truck->SetActive(true);
    v->StartEngine();
    v->SetAsPlayerVehicle();
    // The driving controls shown, as when the driver sits in the cab: the truck reads input then.
    for (SceneObject* shown = v->drivingControls.Get(); shown; shown = shown->Parent())
        shown->SetActive(true);
    engine.input.SetPadAxis(Control::Throttle, 0.6f);
    engine.input.SetPadAxis(Control::Steer, 0.3f);
    engine.Frames(120, kFrame);
    if (std::fabs(v->ForwardSpeed()) < 1) {
        state.SkipWithError("the truck does not drive");
        return;
    }
    for (auto _ : state) engine.Frame(kFrame);
    const SceneObject* level = gc->levelData[static_cast<std::size_t>(busiest)].levelObject.Get();
    state.counters["level"] = busiest + 1;
    state.counters["level_objects"] = static_cast<double>(level ? CountObjects(*level) : 0);
    state.counters["stand_in"] = content.standIn ? 1 : 0;
    state.counters["levels"] = static_cast<double>(content.levels);
}

// A script's command line from its `# args:` header, as the scenario tests read it.
bool ReadArgs(const std::string& script, CommandLine& out) {
    std::ifstream in(script);
    std::vector<std::string> words{"haulroad", "--headless", "--script", script};
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line[first] != '#') break;
        const auto at = line.find("# args:");
        if (at == std::string::npos) continue;
        std::string rest = line.substr(at + 7);
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"${TESTS}", kSource + "/tests"},
                                         {"${SOURCE}", kSource},
                                         {"${CONTENT}", kSource + "/content"}})
            for (std::size_t p; (p = rest.find(key)) != std::string::npos;)
                rest.replace(p, key.size(), value);
        std::istringstream split(rest);
        for (std::string w; split >> w;) words.push_back(w);
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), Host::Headless, out).empty();
}

std::vector<std::string> LevelScripts() {
    std::vector<std::string> scripts;
    const fs::path levels = kSource + "/tests/scenarios/levels";
    if (fs::is_directory(levels))
        for (const auto& e : fs::directory_iterator(levels))
            if (e.path().extension() == ".script") scripts.push_back(e.path().string());
    std::sort(scripts.begin(), scripts.end());
    if (scripts.empty())
        scripts = {kSource + "/tests/scenarios/bot/delivery.script",
                   kSource + "/tests/scenarios/bot/fixture-level.script"};
    return scripts;
}

// Script number `state.range(0)` of LevelScripts(), run by the runner as `haulroad --headless`
// runs it, with the bot's words, its transcript kept in memory.
void LevelPlayedByTheBot(benchmark::State& state) {
    const std::vector<std::string> scripts = LevelScripts();
    const std::string script = scripts.at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(fs::path(script).stem().string());
    CommandLine args;
    if (!ReadArgs(script, args)) {
        state.SkipWithError("the script's args do not parse");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("haulroad-bench-run-" + std::to_string(::getpid()));
    double gameSeconds = 0;
    for (auto _ : state) {
        fs::create_directories(dir);
        GameOptions options = args.game;
        options.savePath = (dir / "progress.db").string();
        RunExit result = kScriptError;
        {
            GameSession session(options);
            AddBotCommands(session.Context());
            Script parsed;
            std::vector<ScriptError> errors;
            if (!LoadScript(script, parsed, errors)) {
                state.SkipWithError("the script does not parse");
                break;
            }
            Log::SetStderr(false);
            Log::SetKeepHistory(true);
            ApplyBeforeStart(parsed);
            if (session.Start()) {
                std::ostringstream transcript;
                ScriptRunner runner(session.GetEngine(), transcript, options.fps);
                result = runner.Run(parsed);
                gameSeconds = session.GetEngine().clock.unscaledTime;
            }
        }
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
        if (result != kAllHeld) {
            state.SkipWithError("the script did not pass");
            break;
        }
    }
    state.counters["game_seconds"] = gameSeconds;
}

BENCHMARK(GameplayLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(StandInLoadAtThreeTimesTheSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BusiestLevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelPlayedByTheBot)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (std::size_t i = 0; i < LevelScripts().size(); ++i) b->Arg(static_cast<int>(i));
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace hr
