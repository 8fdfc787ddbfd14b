// The level controller: set-up, countdown, objectives, trailers, placement and minimap follow,
// on a small scene of panels, markers and trailers.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/AudioListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/level/GameController.h"
#include "packages/minimap/MinimapCamera.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/minimap/MinimapRoute.h"
#include "packages/minimap/MinimapView.h"
#include "tests/game/level/LevelTestSupport.h"

namespace hr {
namespace {

using test::Get;
using test::Obj;

// Drives a GameController through engine frames of a sixtieth of a second and reads the outcome
// back from the scene it controls: label texts, active flags, positions and minimap references.
// Apart from the time format test, each test loads the JSON scene below through the fixture, calls
// the controller as the game's events would, and then runs a counted number of frames. Waits are
// checked a frame or two on either side of their due time, so an exact frame is not demanded. The
// tests share the global GameManager and Store, which is why the fixture renews its state before
// each one.
constexpr double kFrame = 1.0 / 60;

// Six trailers, two levels, the panels the controller drives and two markers.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Objective", "active": false, "children": [
          { "name": "Text", "components": [ { "type": "Text" } ] } ] },
      { "name": "Timer", "components": [ { "type": "Text" } ] },
      { "name": "LevelCount", "components": [ { "type": "Text" } ] },
      { "name": "ExtraTime", "active": false },
      { "name": "Black", "active": false } ] },
  { "name": "Levels", "children": [
      { "name": "Level0", "active": false }, { "name": "Level1", "active": false } ] },
  { "name": "Player", "tag": "Player", "active": false, "components": [
      { "type": "Rigidbody" }, { "type": "CircleCollider" },
      { "type": "MinimapMarker" }, { "type": "MinimapCamera" } ] },
  { "name": "Truck", "active": false, "components": [
      { "type": "MinimapMarker" }, { "type": "MinimapCamera" } ] },
  { "name": "Minimap", "components": [ { "type": "MinimapView" }, { "type": "MinimapRoute" } ] },
  { "name": "Rig", "rotation": 10, "components": [
      { "type": "MinimapMarker" }, { "type": "MinimapItemFollowRotation" } ] },
  { "name": "SpawnA", "position": [10, 5], "rotation": 90 },
  { "name": "SpawnB", "position": [-4, 8], "rotation": 180 },
  { "name": "Trailers", "children": [
      { "name": "T0", "active": false }, { "name": "T1", "active": true }, { "name": "T2", "active": false },
      { "name": "T3", "active": true }, { "name": "T4", "active": false }, { "name": "T5", "active": true } ] },
  { "name": "Gameplay", "components": [ { "type": "GameController",
      "canvas": "/Canvas", "objectivePanel": "/Canvas/Objective", "objectiveText": "/Canvas/Objective/Text",
      "timerText": "/Canvas/Timer", "levelCount": "/Canvas/LevelCount",
      "getExtraTimePanel": "/Canvas/ExtraTime", "blackScreenInOutPanel": "/Canvas/Black",
      "player": "/Player", "truck": "/Truck",
      "minimapRenderer": "/Minimap", "minimapRoutes": "/Minimap", "trailerSpwanPoint": "/SpawnA",
      "levelData": [ { "levelObject": "/Levels/Level0", "reward": 100 },
                     { "levelObject": "/Levels/Level1", "reward": 150 } ],
      "trailers": [ { "name": "a", "trailer": "/Trailers/T0" }, { "name": "b", "trailer": "/Trailers/T1" },
                    { "name": "c", "trailer": "/Trailers/T2" }, { "name": "d", "trailer": "/Trailers/T3" },
                    { "name": "e", "trailer": "/Trailers/T4" }, { "name": "f", "trailer": "/Trailers/T5" } ]
  } ] } ] })";

// Gives each test its own session and game manager, plus short readers that look objects up by
// path on every call. Looking up again matters because a test may call Start more than once, and
// each call puts a new scene in place of the last.
class GameControllerTest : public ::testing::Test {
  protected:
    // The instance is global, so without a new one the currentLevel of an earlier test would carry
    // over. The body runs after the members below are built, so the session already exists here.
    GameControllerTest() { GameManager::SetInstance(std::make_unique<GameManager>()); }

    // Returns with one frame already played, so the countdown has lost 1/60 s before the test
    // makes its first call.
    GameController& Start(int level = 0) {
        // The level is chosen before the scene loads, because the controller picks its level
        // during set-up and a later change would come too late for it.
        GameManager::Instance()->currentLevel = level;
        test::LoadScene(engine, kScene);
        engine.Frame(kFrame);  // Start, then the first Update
        return Controller();
    }
    GameController& Controller() { return Get<GameController>(engine, "/Gameplay"); }
    // Returns a copy of the text, so a test can keep it and compare it with the label after more
    // frames.
    std::string Shown(const char* label) { return Get<Text>(engine, label).text; }
    bool Active(const char* path) { return Obj(engine, path).ActiveSelf(); }
    int CanvasOrder() { return Get<Canvas>(engine, "/Canvas").sortingOrder; }
    /// Frames until `seconds` of unscaled time have passed.
    void Run(double seconds) { engine.Frames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }

    // Must stay above the two references, since members are initialised in order of declaration
    // and both bind to parts of the session.
    test::Session session;
    Engine& engine = session.engine;
    LogCapture& log = session.log;
};

// The result is the whole part of the time plus one second: 89.9 becomes 90.9 and shows 01:30,
// while exactly 90 becomes 91 and shows 01:31. Just below zero, -0.01 becomes 0.99 and shows
// 00:00. Minutes are not wrapped into hours, so 6000 shows 100:01.
TEST(GameControllerFormat, ShowsTheStartedSecond) {
    struct Case {
        float t;
        const char* shown;
    } cases[] = {
        {419.99f, "07:00"}, {420, "07:01"},  {90, "01:31"},     {89.9f, "01:30"},
        {59.5f, "01:00"},   {0.5f, "00:01"}, {-0.01f, "00:00"}, {6000, "100:01"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameController::FormatTime(c.t), c.shown) << c.t;
}

// Level indexes count from 0 but the label counts from 1, so index 1 shows "2".
TEST_F(GameControllerTest, SetUpPlaysTheChosenLevel) {
    GameController& gc = Start(1);
    EXPECT_EQ(gc.levelNo, 1);
    EXPECT_FALSE(Active("/Levels/Level0"));
    EXPECT_TRUE(Active("/Levels/Level1"));
    EXPECT_EQ(Shown("/Canvas/LevelCount"), "2");
    EXPECT_TRUE(log.Contains("level_started"));
}

TEST_F(GameControllerTest, SetUpAppliesTheSoundSetting) {
    // Any value other than 0 mutes, so 5 stands for values beyond the usual 0 and 1.
    for (int sound : {0, 1, 5}) {
        Store::Current().SetInt("sound", sound);
        // Half volume is neither of the expected results, so a set-up that left the volume alone
        // would fail in every round.
        AudioListener::SetVolume(0.5f);
        Start();
        EXPECT_EQ(AudioListener::Volume(), sound != 0 ? 0.0f : 1.0f) << "sound " << sound;
    }
}

// The list has two entries, so index 7 has none. The fallback must reach levelNo and the label
// too, not just the level object that is switched on.
TEST_F(GameControllerTest, LevelWithoutAnEntryPlaysTheFirstAndSaysSo) {
    GameController& gc = Start(7);
    EXPECT_TRUE(log.Contains("no levelData entry for level index 7"));
    EXPECT_EQ(gc.levelNo, 0);
    EXPECT_TRUE(Active("/Levels/Level0"));
    EXPECT_FALSE(Active("/Levels/Level1"));
    EXPECT_EQ(Shown("/Canvas/LevelCount"), "1");
}

TEST_F(GameControllerTest, CountdownFromSevenMinutes) {
    GameController& gc = Start();
    // The first update takes its frame off before it writes the label, so this is the format of
    // 419.98, not of 420, which would read 07:01.
    EXPECT_EQ(Shown("/Canvas/Timer"), "07:00");
    EXPECT_NEAR(gc.timeLeft, 420 - kFrame, 1e-4);
    Run(1);
    // 61 frames have now passed: 420 - 61/60 is about 418.98, which shows as 06:59.
    EXPECT_EQ(Shown("/Canvas/Timer"), "06:59");

    gc.SetTime(90);
    engine.Frame(kFrame);
    EXPECT_EQ(Shown("/Canvas/Timer"), "01:30");

    gc.Pause();
    // Run counts unscaled time, so 300 frames really pass here while game time stands still.
    Run(5);
    EXPECT_EQ(Shown("/Canvas/Timer"), "01:30") << "a paused game does not count down";
    EXPECT_NEAR(gc.timeLeft, 90 - kFrame, 1e-4);
    gc.ResetTimeScale();
    Run(1);
    // The pause cost nothing: 90 less one frame before it and 60 after it is about 88.98, shown as
    // 01:29.
    EXPECT_EQ(Shown("/Canvas/Timer"), "01:29");
}

TEST_F(GameControllerTest, TimeOutOnTheFrameAfterTimeRanOut) {
    GameController& gc = Start();
    // In steps of 1/60, 0.02 falls to about 0.003 (shown 00:01) and then to about -0.013 (shown
    // 00:00). Only the next frame finds no time left and ends the countdown.
    gc.SetTime(0.02f);  // the frame that crosses zero still shows the time
    engine.Frame(kFrame);
    EXPECT_EQ(Shown("/Canvas/Timer"), "00:01");
    engine.Frame(kFrame);
    EXPECT_EQ(Shown("/Canvas/Timer"), "00:00");
    EXPECT_TRUE(gc.timerOn);

    // A marker text shows whether the time-out frame writes the label; the old "00:00" could not
    // tell a rewrite from no write.
    Get<Text>(engine, "/Canvas/Timer").text = "untouched";
    engine.Frame(kFrame);  // the time-out frame
    EXPECT_EQ(Shown("/Canvas/Timer"), "untouched");
    EXPECT_FALSE(gc.timerOn);
    // The last counted frame left about -0.013, so the time-out itself sets the value back to
    // exactly 0.
    EXPECT_EQ(gc.timeLeft, 0);
    EXPECT_TRUE(Active("/Canvas/ExtraTime"));
    EXPECT_EQ(engine.clock.timeScale, 0);
    EXPECT_EQ(CanvasOrder(), 2);
}

// With no time left at the start of the frame, the time-out comes without a countdown step, so the
// label keeps the 07:00 written during Start.
TEST_F(GameControllerTest, SetTimeZeroTimesOutNextFrameAndLaterSetTimeDoesNotRestart) {
    GameController& gc = Start();
    gc.SetTime(0);
    engine.Frame(kFrame);
    EXPECT_FALSE(gc.timerOn);
    EXPECT_EQ(engine.clock.timeScale, 0);
    EXPECT_EQ(Shown("/Canvas/Timer"), "07:00");

    gc.SetTime(50);
    // The time-out set the time scale to 0. Game time has to run again, or the unchanged 50
    // seconds would prove only that the game was paused.
    gc.ResetTimeScale();
    Run(2);
    EXPECT_EQ(gc.timeLeft, 50);
    EXPECT_FALSE(gc.timerOn);
    EXPECT_EQ(Shown("/Canvas/Timer"), "07:00");
}

TEST_F(GameControllerTest, ObjectiveTypesAtFifteenCharactersASecondInGameTime) {
    GameController& gc = Start();
    // At fifteen characters a second, 30 characters take two seconds, so one second in the text is
    // about half shown.
    const std::string objective = "Drive the truck to the yard!!!";  // 30 characters
    ASSERT_EQ(objective.size(), 30u);
    gc.SetObjective(objective);
    EXPECT_TRUE(Active("/Canvas/Objective"));
    EXPECT_EQ(CanvasOrder(), 2);

    Run(1);
    const std::string half = Shown("/Canvas/Objective/Text");
    EXPECT_LT(half.size(), objective.size());
    EXPECT_FALSE(half.empty());
    EXPECT_EQ(objective.rfind(half, 0), 0u) << "revealed from the first character";

    gc.Pause();
    Run(3);
    EXPECT_EQ(Shown("/Canvas/Objective/Text"), half) << "typing holds while paused";
    gc.ResetTimeScale();
    // The second half needs one more second; the two extra frames absorb rounding at the end of
    // the typing.
    Run(1 + 2 * kFrame);
    EXPECT_EQ(Shown("/Canvas/Objective/Text"), objective);
}

TEST_F(GameControllerTest, ANewObjectiveReplacesOneStillTyping) {
    GameController& gc = Start();
    gc.SetObjective("A long first objective, still typing");
    Run(0.5);
    gc.SetObjective("Second");
    // The first text has 36 characters and would need 2.4 seconds. Three seconds are enough for it
    // to finish and overwrite "Second" if its typing had not been stopped.
    Run(3);
    EXPECT_EQ(Shown("/Canvas/Objective/Text"), "Second");
}

TEST_F(GameControllerTest, DelayedObjectivesComeFourSecondsAfterEachCall) {
    GameController& gc = Start();
    gc.DelaySetObjective("First objective here");
    Run(1);
    gc.DelaySetObjective("Second one");
    // 60 + 178 frames make 238, two short of the four seconds; the four frames after the check
    // below carry the count to 242.
    Run(3 - 2 * kFrame);
    EXPECT_FALSE(Active("/Canvas/Objective"));
    Run(4 * kFrame);
    EXPECT_TRUE(Active("/Canvas/Objective"));
    Run(0.5);
    const std::string first = Shown("/Canvas/Objective/Text");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(std::string("First objective here").rfind(first, 0), 0u);
    Run(0.8);  // one second after the first, the second has begun typing over it
    EXPECT_EQ(Shown("/Canvas/Objective/Text").rfind("Second", 0), 0u) << Shown("/Canvas/Objective/Text");
    Run(2);
    EXPECT_EQ(Shown("/Canvas/Objective/Text"), "Second one");
}

TEST_F(GameControllerTest, SpawnBringsOneOfTheFirstFourTrailersToTheSpawnPoint) {
    struct Case {
        int trailers;  // entries kept in the list
        int index;
        int expectedActive;  // -1: none
    } cases[] = {{4, 2, 2}, {6, 4, -1}, {6, 0, 0}, {6, 3, 3}, {6, -1, -1}, {2, 2, -1}};
    GameController& gc = Start();
    // A copy, because the loop cuts the controller's own list down and refills it from here.
    const std::vector<Trailers> all = gc.trailers;
    for (const Case& c : cases) {
        gc.trailers.assign(all.begin(), all.begin() + c.trailers);
        for (const char* t : {"/Trailers/T0", "/Trailers/T1", "/Trailers/T2", "/Trailers/T3"})
            Obj(engine, t).SetActive(true);
        // Whatever the index, listed trailers other than the chosen one end up inactive. Index 4
        // is in the list of six but beyond the first four, and index 2 is past the end of a list
        // of two, so both bring in none, as -1 does.
        gc.SpwanTrailer(c.index);
        for (int i = 0; i < c.trailers; ++i) {
            SceneObject& t = Obj(engine, "/Trailers/T" + std::to_string(i));
            EXPECT_EQ(t.ActiveSelf(), i == c.expectedActive) << c.trailers << " trailers, index " << c.index;
            if (i == c.expectedActive) {
                EXPECT_EQ(t.WorldPosition(), Vec2(10, 5));
                EXPECT_FLOAT_EQ(t.WorldRotation(), 90);
            }
        }
    }
    // The spawn point can be changed during play, and the next trailer uses the new one. The last
    // case left two entries in the list, so index 1 is still valid.
    gc.SetTrailerTransform(&Obj(engine, "/SpawnB"));
    gc.SpwanTrailer(1);
    EXPECT_EQ(Obj(engine, "/Trailers/T1").WorldPosition(), Vec2(-4, 8));
}

TEST_F(GameControllerTest, PlacementActivatesAndMovesPlayerAndTruck) {
    GameController& gc = Start();
    gc.SetPlayer_PositionAndRotation(&Obj(engine, "/SpawnA"));
    gc.SetTruck_PositionAndRotation(&Obj(engine, "/SpawnB"));
    EXPECT_TRUE(Active("/Player"));
    EXPECT_EQ(Obj(engine, "/Player").WorldPosition(), Vec2(10, 5));
    EXPECT_FLOAT_EQ(Obj(engine, "/Player").WorldRotation(), 90);
    EXPECT_TRUE(Active("/Truck"));
    EXPECT_EQ(Obj(engine, "/Truck").WorldPosition(), Vec2(-4, 8));
    EXPECT_FLOAT_EQ(Obj(engine, "/Truck").WorldRotation(), 180);

    // Physics gets a few frames to run, since a body still at its old place could pull the object
    // back there.
    engine.Frames(3, kFrame);
    EXPECT_EQ(Obj(engine, "/Player").WorldPosition(), Vec2(10, 5)) << "the body went with its object";
    auto& body = Get<Rigidbody>(engine, "/Player");
    EXPECT_FALSE(body.IsKinematic());
    gc.BusStop();
    EXPECT_TRUE(body.IsKinematic());
}

TEST_F(GameControllerTest, MinimapFollowsPlayerOrTruckAndRoutesToTheDestination) {
    GameController& gc = Start();
    Obj(engine, "/Player").SetActive(true);
    Obj(engine, "/Truck").SetActive(true);
    auto& playerMarker = Get<MinimapMarker>(engine, "/Player");
    auto& truckMarker = Get<MinimapMarker>(engine, "/Truck");
    // Both markers are switched off first, so that finding one enabled later can only be the work
    // of the calls below.
    playerMarker.SetEnabled(false);
    truckMarker.SetEnabled(false);
    auto& view = Get<MinimapView>(engine, "/Minimap");
    auto& route = Get<MinimapRoute>(engine, "/Minimap");

    gc.SetPlayerMinmap();
    EXPECT_TRUE(playerMarker.Enabled());
    EXPECT_EQ(view.Camera(), &Get<MinimapCamera>(engine, "/Player"));
    EXPECT_EQ(route.startingPoint.Get(), &Obj(engine, "/Player"));

    gc.SetTruckMinimap();
    EXPECT_TRUE(truckMarker.Enabled());
    EXPECT_TRUE(playerMarker.Enabled()) << "the other marker stays";
    EXPECT_EQ(view.Camera(), &Get<MinimapCamera>(engine, "/Truck"));
    EXPECT_EQ(route.startingPoint.Get(), &Obj(engine, "/Truck"));

    gc.SetMinmapRoutesDestinationPoint(&Obj(engine, "/SpawnB"));
    EXPECT_EQ(route.destinationPoint.Get(), &Obj(engine, "/SpawnB"));
}

TEST_F(GameControllerTest, MinimapItemTurnsWithThePlayerOneSecondAfterItStarts) {
    GameController& gc = Start();
    gc.SetPlayer_PositionAndRotation(&Obj(engine, "/SpawnA"));  // facing 90 degrees
    auto& marker = Get<MinimapMarker>(engine, "/Rig");
    // Start has already played one frame, so these 58 make 59, just under a second; the three that
    // follow pass it.
    Run(1 - 2 * kFrame);
    EXPECT_FLOAT_EQ(marker.Rotation(), 10) << "its own rotation for the first second";
    Run(3 * kFrame);
    EXPECT_FLOAT_EQ(marker.Rotation(), 90);
    // Once following has begun, a turn of the player reaches the marker within a single frame.
    Obj(engine, "/Player").SetWorldRotation(45);
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(marker.Rotation(), 45);
}

TEST_F(GameControllerTest, BlackScreenShowsForOneSecondOfGameTime) {
    GameController& gc = Start();
    gc.SetBlackScreenInOut();
    EXPECT_TRUE(Active("/Canvas/Black"));
    // 58 frames keep the panel up, and three more bring the count to 61, just past the second.
    Run(1 - 2 * kFrame);
    EXPECT_TRUE(Active("/Canvas/Black"));
    Run(3 * kFrame);
    EXPECT_FALSE(Active("/Canvas/Black"));
}

}  // namespace
}  // namespace hr
