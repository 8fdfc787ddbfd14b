// One gameplay frame's worth of physics: a truck driving circles with a coupled trailer, the
// walking figure pacing a square, and 20 trigger zones that they keep entering and leaving.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SessionContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/character/CharacterPackage.h"
#include "packages/character/WalkingCharacter.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehiclePackage.h"
#include "packages/vehicle/VehicleSettings.h"

namespace hr {
namespace {

// Sits on each zone beside its trigger box and adds enters and exits into one number, whichever
// body caused them, so one body passing through a zone adds 2.
class CountTriggers : public Component {
  public:
    int events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

// Builds the whole scene in code, with no level file, and then advances it one frame per Frame()
// call. The benchmark reads its results through the pointers the constructor fills in.
class Level {
  public:
    Level() {
        Log::SetStderr(false);
        RegisterPhysicsComponents(engine.registry);
        RegisterVehicleComponents(engine.registry);
        RegisterCharacterComponents(engine.registry);
        world = &PhysicsWorld::Install(engine);
        engine.scenes.Replace(std::make_unique<Scene>("Level"));

        for (int i = 0; i < 20; ++i) {
            // A grid of 5 columns and 4 rows, 15 apart: zone 7 has column 2 and row 1, so it lies
            // at (0, -7).
            SceneObject& z =
                Make("Zone" + std::to_string(i), {-30.0f + 15.0f * (i % 5), -22.0f + 15.0f * (i / 5)});
            auto& box = z.AddComponent<BoxCollider>();
            box.size = {8, 6};
            box.trigger = true;
            counters[i] = &z.AddComponent<CountTriggers>();
            z.SetActive(true);
        }
        SceneObject& t = Make("Truck", {0, 0});
        t.AddComponent<Rigidbody>().mass = 6000;
        t.AddComponent<BoxCollider>().size = {2.5f, 6};
        truck = &t.AddComponent<Vehicle>();
        t.SetActive(true);
        SceneObject& tr = Make("Trailer", {0, -4.6f});  // kingpin on the hitch
        tr.AddComponent<Rigidbody>().mass = 8000;
        tr.AddComponent<BoxCollider>().size = {2.5f, 9};
        tr.AddComponent<Trailer>();
        tr.SetActive(true);
        SceneObject& p = Make("Player", {15, 2});
        p.tag = "Player";
        p.AddComponent<Rigidbody>().bodyType = BodyType::Kinematic;
        p.AddComponent<CircleCollider>().radius = 0.4f;
        p.AddComponent<WalkingCharacter>().walkSpeed = 6;
        p.SetActive(true);
        // These frames run before any control is pressed. The benchmark tests the coupling
        // straight after construction, so it has to be made by the end of them.
        engine.Frames(2);

        // The truck drives circles on the on-screen controls; the walker uses the keys.
        VehicleSettings::Touch().gas = 1;
        VehicleSettings::Touch().left = 1;
    }

    // The object is handed over inactive so the caller can add components and set their fields
    // first; the caller must then call SetActive(true). The active scene owns it, so a scene has
    // to be in place before the first call.
    SceneObject& Make(const std::string& name, Vec2 pos) {
        auto o = std::make_unique<SceneObject>(name);
        o->transform.localPosition = pos;
        o->SetActive(false);
        return engine.scenes.Active()->AddRoot(std::move(o));
    }

    void Frame() {
        // A square: 2 s on each side.
        static constexpr Key sides[] = {Key::Up, Key::Left, Key::Down, Key::Right};
        // Frame 250 gives 250 / 120 = 2, so Key::Down; after 480 frames the square starts again.
        const Key now = sides[(frame_ / 120) % 4];
        if (frame_ % 120 == 0) {
            // Without this the previous side's key would stay down together with the new one.
            engine.input.ReleaseAll();
            engine.input.SetKey(now, true);
        }
        ++frame_;
        engine.Frame(1.0 / 60);
    }

    int TriggerEvents() const {
        int n = 0;
        for (const CountTriggers* c : counters) n += c->events;
        return n;
    }

    // Declared before the engine because members are destroyed in reverse order: the engine goes
    // while its services still exist.
    SessionContext session;  // the services this run uses
    Engine engine;
    PhysicsWorld* world = nullptr;
    Vehicle* truck = nullptr;
    CountTriggers* counters[20] = {};

  private:
    std::uint64_t frame_ = 0;
};

void BM_LevelFramePhysics(benchmark::State& state) {
    Level level;
    if (!level.truck->CoupledTrailer()) state.SkipWithError("the trailer did not couple");
    for (int i = 0; i < 600; ++i) level.Frame();  // up to speed
    // Both counts are taken after the warm-up, so its steps and events are subtracted from the
    // results.
    const std::uint64_t steps = level.world->StepCount();
    const int events = level.TriggerEvents();
    for (auto _ : state) level.Frame();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["steps/frame"] = static_cast<double>(level.world->StepCount() - steps) / frames;
    // Per second of game time at 60 frames a second, not of measured time: 30 events in 600 frames
    // give 3.
    state.counters["trigger events/s"] = static_cast<double>(level.TriggerEvents() - events) / frames * 60;
    // Checked again at the end, since timings from a truck that lost its trailer would describe a
    // lighter scene.
    if (!level.truck->CoupledTrailer()) state.SkipWithError("the trailer came off");
}
BENCHMARK(BM_LevelFramePhysics)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr
