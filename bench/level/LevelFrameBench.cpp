// One frame of the fixture level in play: the truck driving a circle with its trailer coupled,
// the walking figure, twenty trigger zones, the countdown, the physics step and the level's
// panels in place (hidden). A second run keeps the coupling's win, so the frame is the won level
// with its win panel up.
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SessionContext.h"
#include "engine/media/Media.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameManager.h"
#include "game/level/GameController.h"
#include "game/level/LevelComponents.h"
#include "packages/character/CharacterPackage.h"
#include "packages/minimap/Minimap.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehiclePackage.h"

namespace hr {
namespace {

using json = nlohmann::json;

constexpr double kFrame = 1.0 / 60;
constexpr int kZones = 20;

json FixtureScene() {
    std::ifstream in(std::string(HR_SOURCE_DIR) + "/tests/game/level/fixtures/scenes/Gameplay.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// The fixture wins the level when the trailer couples; in play it must not.
void KeepPlaying(json& scene) {
    for (json& root : scene["objects"]) {
        if (root["name"] != "Levels") continue;
        for (json& zone : root["children"][0]["children"]) {
            if (zone["name"] != "CoupleZone") continue;
            json& calls = zone["components"][0]["onAfterConnectTrailer"];
            calls.erase(std::remove_if(calls.begin(), calls.end(),
                                       [](const json& c) { return c["call"] == "LevelWin"; }),
                        calls.end());
        }
    }
}

json Zone(int i) {
    const float x = static_cast<float>(i % 5) * 12 - 24, y = static_cast<float>(i / 5) * 12 + 20;
    return {
        {"name", "Zone" + std::to_string(i)},
        {"position", {x, y}},
        {"components",
         {{{"type", "BoxCollider"}, {"size", {4, 4}}, {"trigger", true}},
          {{"type", "ParkingPoint"},
           {"onEnter", {{{"target", "/Gameplay"}, {"call", "SetObjective"}, {"arg", "Zone reached"}}}}}}}};
}

void RunLevelFrame(benchmark::State& state, bool won) {
    SessionContext session;  // the services this run uses
    Log::SetStderr(false);
    GameManager::SetInstance(std::make_unique<GameManager>());
    {
        Engine engine;
        RegisterUiComponents(engine.registry);
        RegisterMediaComponents(engine.registry);
        RegisterPhysicsComponents(engine.registry);
        RegisterMinimapComponents(engine.registry);
        RegisterVehicleComponents(engine.registry);
        RegisterCharacterComponents(engine.registry);
        RegisterGameCoreComponents(engine.registry);  // the screens' scene-load fields
        RegisterLevelComponents(engine.registry);

        json scene = FixtureScene();
        if (!won) KeepPlaying(scene);
        json zones = {{"name", "Zones"}, {"children", json::array()}};
        for (int i = 0; i < kZones; ++i) zones["children"].push_back(Zone(i));
        scene["objects"].push_back(zones);
        std::vector<LoadError> errors;
        auto loaded =
            SceneLoader(engine.registry).LoadText(scene.dump(), "Gameplay.json", "Gameplay", errors);
        if (!loaded) {
            state.SkipWithError(errors.empty() ? "fixture did not load" : errors.front().ToString().c_str());
            return;
        }
        engine.scenes.Replace(std::move(loaded));
        engine.Frame(kFrame);
        auto* controller = engine.scenes.FindComponent<GameController>();
        controller->SetTime(1e9f);  // the countdown keeps running (in play), never times out

        // Reverse onto the trailer, then drive a wide circle with it.
        engine.input.SetKey(Key::Down, true);
        engine.Frames(30, kFrame);
        engine.input.SetKey(Key::Down, false);
        engine.Frames(180, kFrame);
        auto* trailer = engine.scenes.FindComponent<Trailer>();
        if (!trailer || !trailer->IsCoupled()) {
            state.SkipWithError("the fixture trailer did not couple");
            return;
        }
        engine.input.SetKey(Key::Up, true);
        engine.input.SetKey(Key::Right, true);
        engine.Frames(120, kFrame);

        const bool winStoppedTheClock = !controller->timerOn;
        if (winStoppedTheClock != won) {
            state.SkipWithError(won ? "the coupling did not win the level" : "the level was won in play");
            return;
        }

        for (auto _ : state) engine.Frame(kFrame);
        state.counters["zones"] = kZones;
    }
    GameManager::SetInstance(nullptr);
}

void LevelFrame(benchmark::State& state) {
    RunLevelFrame(state, false);
}
void LevelFrameWon(benchmark::State& state) {
    RunLevelFrame(state, true);
}
BENCHMARK(LevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelFrameWon)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr
