// The door of the fixture truck (tests/game/level/inlevel, scene Door): the enter button, both
// cut-scenes to the frame at 60 fps, pausing, repeating, and the driver seated without one.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioBackend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/level/DoorEnterExitSystem.h"
#include "game/level/GameController.h"
#include "packages/vehicle/Vehicle.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/game/level/inlevel/InLevelSupport.h"

namespace hr {
namespace {

using test::FramesOf;
using test::Get;
using test::kFrame;
using test::Obj;

// Which objects are on in each of the three situations, as the door leaves them.
struct Situation {
    // The name goes into the failure trace. The lists leave out the Enter and Exit buttons,
    // because those change within a situation: Enter depends on where the walker stands, and Exit
    // appears one frame after driving has begun.
    const char* name;
    std::vector<const char*> on, off;
};
// All three situations sort the same seven objects into on and off. An object added to one of them
// belongs in the other two as well, or a change to it could pass unnoticed.
const Situation kOnFoot{"on foot",
                        {"/Walker", "/Walker/Camera"},
                        {"/Truck/VehicleCamera", "/DoorCanvas/Driving", "/Truck/Rig/CutCamera",
                         "/Truck/VirtualCameras", "/Truck/Rig/Driver"}};
// Holds for both directions, getting in and getting out, from the tap until the last step of the
// sequence.
const Situation kCutScene{"cut-scene",
                          {"/Truck/Rig/CutCamera", "/Truck/VirtualCameras", "/Truck/Rig/Driver"},
                          {"/Truck/VehicleCamera", "/DoorCanvas/Driving", "/Walker", "/Walker/Camera"}};
// The driver figure stays on from the cut-scene. What changes is the view: the cut-scene camera
// and the virtual cameras go off, the vehicle camera and driving controls come on.
const Situation kDriving{"driving",
                         {"/Truck/VehicleCamera", "/DoorCanvas/Driving", "/Truck/Rig/Driver"},
                         {"/Truck/Rig/CutCamera", "/Truck/VirtualCameras", "/Walker", "/Walker/Camera"}};

class DoorTest : public ::testing::Test {
  protected:
    DoorTest() {
        // The Counter type is registered first, before the scene is loaded and before the counter
        // below is added to it. That counter belongs to the active scene, so sat is valid for as
        // long as this scene stays loaded.
        test::Counter::Register(engine.registry);
        test::LoadInLevel(engine, "Door");
        sat = &engine.scenes.Active()->AddRoot("SatCounter").AddComponent<test::Counter>();
    }

    SceneObject& O(const char* path) { return Obj(engine, path); }
    bool On(const char* path) { return O(path).ActiveSelf(); }
    void ExpectSituation(const Situation& s) {
        SCOPED_TRACE(s.name);
        for (const char* p : s.on) EXPECT_TRUE(On(p)) << p << " should be on";
        for (const char* p : s.off) EXPECT_FALSE(On(p)) << p << " should be off";
    }
    TapResult Tap(const char* path) { return ui::Tap(Get<Button>(engine, path)); }
    // Puts the walker straight at the zone without walking there, then runs two frames so that the
    // zone has reacted before the caller looks at the button.
    void StepIntoTheZone() {
        O("/Walker").SetWorldPosition({-2.3f, 2});
        engine.Frames(2, kFrame);
    }
    // A subscription lasts for one raising of the event. A test that enters twice and wants both
    // counted has to call this again before the second time.
    void ListenForSitting() { GameController::OnAfterSitTruck.Subscribe(sat, &test::Counter::Count); }
    const std::vector<std::string>& DoorTriggers() {
        return Get<Animator>(engine, "/Truck/Door").TriggerHistory();
    }
    // Asks for at least the given number, so the answer stays true once reached and can serve as a
    // condition to wait for. The history also holds the triggers from getting in, which is why the
    // leaving test asks for a second "close".
    bool DoorAsked(const char* trigger, std::size_t times = 1) {
        return static_cast<std::size_t>(std::count(DoorTriggers().begin(), DoorTriggers().end(), trigger)) >=
               times;
    }
    // Counts one-shot sounds played from the door's own source, so the same clip from elsewhere,
    // or played as a loop, does not count.
    static bool Heard(const char* clip, std::size_t times = 1) {
        const auto& heard = AudioOutput::Heard();
        return static_cast<std::size_t>(std::count_if(heard.begin(), heard.end(), [&](const HeardSound& s) {
                   return s.clip == clip && s.oneShot && s.source == "/Truck/DoorSound";
               })) >= times;
    }
    // Brings a test to the driving state with the Exit button shown. A failed ASSERT in here ends
    // this helper and not the test that called it, so the test goes on and may report further
    // failures.
    void EnterAndWait() {
        StepIntoTheZone();
        ASSERT_EQ(Tap("/DoorCanvas/Enter"), TapResult::Clicked);
        engine.Frames(FramesOf(DoorEnterExitSystem::kEnterSeconds) + 1, kFrame);  // and the relay's frame
        ExpectSituation(kDriving);
    }
    Vehicle& Truck() { return Get<Vehicle>(engine, "/Truck"); }

    // The engine and log references point into session, which therefore has to be declared before
    // them.
    test::Session session;
    Engine& engine = session.engine;
    LogCapture& log = session.log;
    test::Counter* sat = nullptr;
};

TEST_F(DoorTest, TheEnterButtonShowsOnlyWhileTheWalkerStandsInTheZone) {
    ExpectSituation(kOnFoot);
    EXPECT_FALSE(On("/DoorCanvas/Enter"));
    O("/Walker").tag = "Untagged";  // another collider in the zone changes nothing
    StepIntoTheZone();
    EXPECT_FALSE(On("/DoorCanvas/Enter"));
    O("/Walker").SetWorldPosition({-7, 2});
    engine.Frames(2, kFrame);
    // The tag is changed while the walker is outside, so that the next step in is a fresh entry
    // made as the player.
    O("/Walker").tag = "Player";
    StepIntoTheZone();
    EXPECT_TRUE(On("/DoorCanvas/Enter"));
    O("/Walker").SetWorldPosition({-7, 2});
    engine.Frames(2, kFrame);
    EXPECT_FALSE(On("/DoorCanvas/Enter"));
}

TEST_F(DoorTest, EnteringFollowsItsTableToTheFrame) {
    StepIntoTheZone();
    ListenForSitting();
    ASSERT_EQ(Tap("/DoorCanvas/Enter"), TapResult::Clicked);
    // On the tap's own frame: the cut-scene, its camera, the figure; the walker gone.
    ExpectSituation(kCutScene);
    EXPECT_FALSE(On("/DoorCanvas/Enter"));
    EXPECT_TRUE(On("/Truck/EnterCutscene"));
    EXPECT_TRUE(DoorTriggers().empty());

    struct Step {
        const char* what;
        double at;  // seconds after the tap, as the table gives them
        std::function<bool()> happened;
    };
    // The times count from the tap and have to rise, because the loop below can run the engine
    // forwards but not back.
    const Step steps[] = {
        {"door opens with its sound", 0.8, [&] { return DoorAsked("open") && Heard("door_open"); }},
        {"door closes", 4.4, [&] { return DoorAsked("close"); }},
        {"door-close sound", 5.4, [&] { return Heard("door_close"); }},
        {"driving view and controls", 6.9, [&] { return On("/Truck/VehicleCamera"); }},
    };
    int ran = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // FramesUntil returns the frames since the previous step, so they are added up before
        // comparing. At 60 fps the door opens on frame 48 and closes on frame 264, which makes the
        // second wait 216 frames. Adding up also keeps an early or late step from going unseen.
        ran += test::FramesUntil(engine, s.happened);
        EXPECT_EQ(ran, FramesOf(s.at));
    }
    ExpectSituation(kDriving);
    // No frame has run since the vehicle camera came on, so the event must be raised in that same
    // step.
    EXPECT_EQ(sat->count, 1);  // on the same frame as the driving view
    EXPECT_FALSE(Heard("door_open", 2));
    EXPECT_EQ(O("/Truck/Rig/Driver").WorldPosition(), O("/Truck/Seat").WorldPosition());
    EXPECT_TRUE(Get<Animator>(engine, "/Truck/Rig/Driver").GetBool("drive"));
    // Entering leaves the truck's body, its engine and the exit button alone; the scene's
    // cut-scene end relay shows the exit button as its timeline stops.
    EXPECT_FALSE(Get<Rigidbody>(engine, "/Truck").IsKinematic());
    EXPECT_FALSE(On("/DoorCanvas/Exit"));
    engine.Frame(kFrame);
    EXPECT_TRUE(On("/DoorCanvas/Exit"));
}

TEST_F(DoorTest, LeavingKeepsTheTruckKinematicUntilTheWalkerIsBack) {
    EnterAndWait();
    ASSERT_EQ(Vehicle::ActivePlayerVehicle(), &Truck());
    ASSERT_TRUE(Truck().EngineRunning());
    ASSERT_EQ(Tap("/DoorCanvas/Exit"), TapResult::Clicked);
    ExpectSituation(kCutScene);
    EXPECT_FALSE(On("/DoorCanvas/Exit"));
    EXPECT_TRUE(Truck().IsKinematic());
    EXPECT_FALSE(Truck().EngineRunning());  // toggled

    // Getting in has already asked the door to open, so the test waits for one more than the
    // number found here. Without it the condition would be true before the leaving sequence had
    // done anything.
    const std::size_t opensBefore = std::count(DoorTriggers().begin(), DoorTriggers().end(), "open");
    EXPECT_EQ(test::FramesUntil(engine, [&] { return DoorAsked("open", opensBefore + 1); }), FramesOf(1));
    const int back = test::FramesUntil(engine, [&] { return On("/Walker"); });
    // The second count started when the door opened, one second after the tap, so that second is
    // added to get the length of the whole sequence.
    EXPECT_EQ(FramesOf(1) + back, FramesOf(DoorEnterExitSystem::kExitSeconds));
    EXPECT_TRUE(DoorAsked("close", 2));
    EXPECT_TRUE(Heard("door_close", 2));
    ExpectSituation(kOnFoot);
    EXPECT_FALSE(Truck().IsKinematic());
    // The engine is toggled once, at the tap. Letting go of the truck's body at the end does not
    // start it again.
    EXPECT_FALSE(Truck().EngineRunning());
    EXPECT_EQ(O("/Walker").WorldPosition(), O("/Truck/ExitPoint").WorldPosition());
    // Put down outside the door zone: the enter button waits for the walker to step back in.
    engine.Frames(5, kFrame);
    EXPECT_FALSE(On("/DoorCanvas/Enter"));
}

TEST_F(DoorTest, LeavingToggleStartsAStoppedEngine) {
    EnterAndWait();
    Truck().StopEngine();
    ASSERT_EQ(Tap("/DoorCanvas/Exit"), TapResult::Clicked);
    EXPECT_TRUE(Truck().EngineRunning());
    engine.Frames(FramesOf(DoorEnterExitSystem::kExitSeconds), kFrame);
    // Checked again after the whole sequence, to show that the end of leaving does not toggle the
    // engine a second time.
    EXPECT_TRUE(Truck().EngineRunning());
    EXPECT_FALSE(Truck().IsKinematic());
}

TEST_F(DoorTest, ATimeScaleOfZeroHoldsEitherSequenceWhereItStands) {
    struct Case {
        const char* name;
        const char* button;
        double length;
        const char* watched;  // switched on by the sequence's last step
    };
    // The order matters: the exit row needs a seated driver and a visible Exit button, and both
    // come from the enter row having run to its end.
    const Case cases[] = {
        {"enter", "/DoorCanvas/Enter", DoorEnterExitSystem::kEnterSeconds, "/Truck/VehicleCamera"},
        {"exit", "/DoorCanvas/Exit", DoorEnterExitSystem::kExitSeconds, "/Walker"}};
    StepIntoTheZone();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Tap(c.button), TapResult::Clicked);
        // 100 frames are about 1.67 s, so the pause falls after the door has opened, at 0.8 s when
        // entering and 1 s when leaving, and well before the last step.
        engine.Frames(100, kFrame);
        engine.clock.SetTimeScale(0);
        engine.Frames(600, kFrame);
        EXPECT_FALSE(On(c.watched));
        ExpectSituation(kCutScene);
        engine.clock.SetTimeScale(1);
        // The 600 paused frames are missing from the sum on purpose: the frames before and after
        // the pause alone must make up the full length.
        EXPECT_EQ(100 + test::FramesUntil(engine, [&] { return On(c.watched); }), FramesOf(c.length));
        engine.Frame(kFrame);  // the cut-scene end relay's frame
    }
}

TEST_F(DoorTest, EveryEnterEndsWithTheSitInTruckEvent) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ListenForSitting();
        EnterAndWait();
        // Matching the round number shows one call per subscription. If the first subscription
        // were still there in round two, the count would reach 3.
        EXPECT_EQ(sat->count, round);
        ASSERT_EQ(Tap("/DoorCanvas/Exit"), TapResult::Clicked);
        engine.Frames(FramesOf(DoorEnterExitSystem::kExitSeconds), kFrame);
        ExpectSituation(kOnFoot);
    }
    // Raised with nobody listening too: the fixture's own zone subscribed once, for the first.
    EnterAndWait();
    EXPECT_EQ(sat->count, 2);
}

TEST_F(DoorTest, DriverEnableSeatsTheFigureAndTouchesNothingElse) {
    // Moving and turning the truck first makes the check mean something: a figure left at its old
    // place or angle would not match the seat. No frame runs after the call, so the seating has to
    // happen at once.
    O("/Truck").SetWorldPositionAndRotation({4, -3}, 30);
    Get<DoorEnterExitSystem>(engine, "/Truck/DoorZone").DriverEnable();
    EXPECT_TRUE(On("/Truck/Rig/Driver"));
    EXPECT_EQ(O("/Truck/Rig/Driver").WorldPosition(), O("/Truck/Seat").WorldPosition());
    EXPECT_FLOAT_EQ(O("/Truck/Rig/Driver").WorldRotation(), O("/Truck/Seat").WorldRotation());
    EXPECT_TRUE(Get<Animator>(engine, "/Truck/Rig/Driver").GetBool("drive"));
    // Cameras, controls, buttons and the walker are as they were.
    EXPECT_TRUE(On("/Walker"));
    EXPECT_TRUE(On("/Walker/Camera"));
    EXPECT_FALSE(On("/Truck/VehicleCamera"));
    EXPECT_FALSE(On("/DoorCanvas/Driving"));
    EXPECT_FALSE(On("/DoorCanvas/Exit"));
    EXPECT_FALSE(On("/Truck/Rig/CutCamera"));
}

// With no vehicle being driven there is no body to hold still: the driver still gets out.
TEST_F(DoorTest, LeavingWithNoActiveVehicleSaysSoAndStillPutsTheWalkerDown) {
    Vehicle::SetActivePlayerVehicle(nullptr);
    // Called directly while the walker is still on foot, as the Exit button is not shown then. The
    // sequence runs its full length all the same and ends on foot.
    Get<DoorEnterExitSystem>(engine, "/Truck/DoorZone").OnClickExit();
    EXPECT_TRUE(log.Contains("no active player vehicle to leave"));
    engine.Frames(FramesOf(DoorEnterExitSystem::kExitSeconds), kFrame);
    ExpectSituation(kOnFoot);
    EXPECT_FALSE(Truck().IsKinematic());
}

TEST_F(DoorTest, SwitchingTheDoorOffEndsASequenceWhereItStands) {
    StepIntoTheZone();
    ListenForSitting();
    ASSERT_EQ(Tap("/DoorCanvas/Enter"), TapResult::Clicked);
    // 60 frames are 1 s: the door was asked to open at 0.8 s, and closing at 4.4 s is still to
    // come.
    engine.Frames(60, kFrame);
    O("/Truck/DoorZone").SetActive(false);
    // Ten seconds, well past the 6.9 s the whole sequence takes. The steps still due are dropped,
    // not caught up: no sitting event, no driving view and no closing door.
    engine.Frames(600, kFrame);
    EXPECT_EQ(sat->count, 0);
    EXPECT_FALSE(On("/Truck/VehicleCamera"));
    EXPECT_FALSE(DoorAsked("close"));
}

}  // namespace
}  // namespace hr
