// Trigger zones: the static-event lists, their one-raise subscriptions and delayed activation.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "game/level/GameController.h"
#include "game/level/ParkingPoint.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/game/level/Probe.h"

namespace hr {
namespace {

using test::Get;
using test::Obj;
using test::Probe;
using Calls = std::vector<std::string>;

// Exercises the zones that run scripted call lists when the player enters or leaves, or when the
// game raises one of two static events. A zone subscribes each time it is enabled, and a raise
// empties the event's list, so the tests switch zones off and on to build a known set of
// subscribers. A Probe component in the scene records the calls in order. The delayed activation
// is counted in frames of game time.
constexpr double kFrame = 1.0 / 60;

constexpr const char* kZones = R"({ "objects": [
  { "name": "Probe", "components": [ { "type": "Probe" } ] },
  { "name": "Gate", "active": false },
  { "name": "Zone", "components": [ { "type": "ParkingPoint",
      "onAfterSitTruck": [ { "target": "/Probe", "call": "Hit", "arg": "sat" } ],
      "onAfterConnectTrailer": [ { "target": "/Probe", "call": "Hit", "arg": "coupled" } ] } ] },
  { "name": "Other", "components": [ { "type": "ParkingPoint",
      "onAfterSitTruck": [ { "target": "/Probe", "call": "Hit", "arg": "other sat" } ] } ] } ] })";

class ParkingPointTest : public ::testing::Test {
  protected:
    // Probe is registered before the load, because the loader builds components from the types in
    // the registry. Loading enables both zones, so they are already subscribed when a test begins.
    ParkingPointTest() {
        Probe::Register(engine.registry);
        test::LoadScene(engine, kZones);
    }
    Calls& Heard() { return Get<Probe>(engine, "/Probe").calls; }
    SceneObject& Zone() { return Obj(engine, "/Zone"); }

    test::Session session;
    Engine& engine = session.engine;
};

// Pairs a raise function with the word its list sends to the probe, so that one test body serves
// both events.
struct StaticEvent {
    const char* name;
    void (*raise)();
    const char* heard;
};
const StaticEvent kEvents[] = {
    {"sit in truck", &GameController::RaiseAfterSitTruck, "sat"},
    {"trailer connected", &GameController::RaiseAfterConnectTrailer, "coupled"},
};

TEST_F(ParkingPointTest, EachEnableServesOneRaise) {
    for (const StaticEvent& e : kEvents) {
        SCOPED_TRACE(e.name);
        // Switching off does not unsubscribe, so the lists are cleared by hand to drop what the
        // load or the previous pass left. Both are cleared because an enable subscribes to both,
        // whichever event is being raised.
        Zone().SetActive(false);
        GameController::OnAfterSitTruck.Clear();
        GameController::OnAfterConnectTrailer.Clear();
        Zone().SetActive(true);
        Heard().clear();
        e.raise();
        EXPECT_EQ(std::count(Heard().begin(), Heard().end(), e.heard), 1);
        Heard().clear();
        e.raise();
        EXPECT_TRUE(Heard().empty()) << "the first raise removed every subscriber";

        // The last raise emptied the list, and each of the two enables adds one entry, so the next
        // raise runs the zone's calls twice.
        Zone().SetActive(false);
        Zone().SetActive(true);
        Zone().SetActive(false);
        Zone().SetActive(true);
        e.raise();
        EXPECT_EQ(std::count(Heard().begin(), Heard().end(), e.heard), 2)
            << "enabled twice, subscribed twice";
    }
}

// Order is that of enabling: Other is switched on first and heard first, although Zone stands
// before it in the scene. Zone is off again by the time of the raise, yet its subscription holds.
TEST_F(ParkingPointTest, SubscribersRunInOrderAndADisabledZoneStillRuns) {
    GameController::OnAfterSitTruck.Clear();
    Obj(engine, "/Other").SetActive(false);
    Obj(engine, "/Other").SetActive(true);
    Zone().SetActive(false);
    Zone().SetActive(true);
    Zone().SetActive(false);
    GameController::RaiseAfterSitTruck();
    EXPECT_EQ(Heard(), (Calls{"other sat", "sat"}));
    EXPECT_FALSE(Zone().ActiveSelf()) << "running its list does not switch the zone on";
}

// The subscription stays on the list after the zone is gone, so the raise has to pass over it
// without touching the dead object and still serve the others. Other has no trailer list, so the
// second raise adds nothing.
TEST_F(ParkingPointTest, AZoneDestroyedBeforeTheRaiseIsSkipped) {
    engine.Destroy(Zone());
    engine.Frame(kFrame);
    ASSERT_EQ(engine.scenes.Find("/Zone"), nullptr);
    GameController::RaiseAfterSitTruck();
    GameController::RaiseAfterConnectTrailer();
    EXPECT_EQ(Heard(), Calls{"other sat"});
    EXPECT_EQ(GameController::OnAfterSitTruck.Count(), 0u);
}

// 3 s is 180 frames. 60 run before the pause and 118 after it, 178 in total, so the gate is still
// closed; three more make 181 and open it. The 600 frames at time scale 0 count for nothing.
TEST_F(ParkingPointTest, LateCallActivatesAfterTheDelayInGameTime) {
    auto& zone = Get<ParkingPoint>(engine, "/Zone");
    SceneObject& gate = Obj(engine, "/Gate");
    zone.SetDelayTime(3);
    zone.LateCall(&gate);
    zone.SetDelayTime(10);  // a wait already running keeps its delay
    engine.Frames(60, kFrame);
    engine.clock.SetTimeScale(0);
    engine.Frames(600, kFrame);
    EXPECT_FALSE(gate.ActiveSelf()) << "held while the game is paused";
    engine.clock.SetTimeScale(1);
    engine.Frames(118, kFrame);
    EXPECT_FALSE(gate.ActiveSelf());
    engine.Frames(3, kFrame);
    EXPECT_TRUE(gate.ActiveSelf());
}

// Even with no delay the activation waits for a frame, so a caller never sees the object switch on
// inside LateCall.
TEST_F(ParkingPointTest, LateCallWithNoDelayActivatesOnTheNextFrame) {
    auto& zone = Get<ParkingPoint>(engine, "/Zone");
    SceneObject& gate = Obj(engine, "/Gate");
    zone.LateCall(&gate);
    EXPECT_FALSE(gate.ActiveSelf());
    engine.Frame(kFrame);
    EXPECT_TRUE(gate.ActiveSelf());
}

// The player walks in and out; a crate without the tag does the same and is ignored.
TEST(ParkingPointTrigger, RunsEnterAndExitForThePlayerOnly) {
    test::Session session;
    Engine& engine = session.engine;
    Probe::Register(engine.registry);
    // Installed before the scene is loaded, so the physics world is there when the colliders are
    // made.
    PhysicsWorld::Install(engine);
    test::LoadScene(engine, R"({ "objects": [
      { "name": "Probe", "components": [ { "type": "Probe" } ] },
      { "name": "Zone", "components": [
          { "type": "BoxCollider", "size": [4, 4], "trigger": true },
          { "type": "ParkingPoint",
            "onEnter": [ { "target": "/Probe", "call": "Hit", "arg": "enter" } ],
            "onExit": [ { "target": "/Probe", "call": "Hit", "arg": "exit" } ] } ] },
      { "name": "Player", "tag": "Player", "position": [10, 0], "components": [
          { "type": "Rigidbody", "bodyType": "Kinematic" }, { "type": "CircleCollider", "radius": 0.5 } ] },
      { "name": "Crate", "position": [-10, 0], "components": [
          { "type": "Rigidbody", "bodyType": "Kinematic" }, { "type": "CircleCollider", "radius": 0.5 } ] } ] })");
    Calls& heard = Get<Probe>(engine, "/Probe").calls;
    // Setting a position reports nothing by itself; the three frames let the physics step and
    // compare the overlaps.
    auto moveTo = [&](const char* who, Vec2 where) {
        Obj(engine, who).SetWorldPosition(where);
        engine.Frames(3, kFrame);
    };
    moveTo("/Crate", {0, 0});
    moveTo("/Crate", {-10, 0});
    EXPECT_TRUE(heard.empty()) << "only a collider tagged Player counts";
    // The zone spans -2 to 2 on each axis, so the player's circle of radius 0.5 lies wholly inside
    // at 0.5 and at -0.5, and well outside at 10.
    moveTo("/Player", {0.5f, 0});
    EXPECT_EQ(heard, Calls{"enter"});
    moveTo("/Player", {-0.5f, 0});
    EXPECT_EQ(heard, Calls{"enter"}) << "moving inside the zone is no new entry";
    moveTo("/Player", {10, 0});
    EXPECT_EQ(heard, (Calls{"enter", "exit"}));
}

}  // namespace
}  // namespace hr
