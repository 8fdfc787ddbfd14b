// The driver bot on small scenes: it couples a trailer from wherever the truck stands, follows a
// road round a bend between walls, backs off a wall it drives into, walks round what is in its
// way, and gives up at its time limit saying how far it got. It moves nothing itself: it only
// holds the controls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/runner/BotDriving.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "packages/character/WalkingCharacter.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Vehicle.h"
#include "tests/Session.h"

namespace hr {
namespace {

constexpr double kFrame = 1.0 / 60;

class Bot : public ::testing::Test {
  protected:
    void Load(const std::string& text) {
        std::vector<LoadError> errors;
        auto scene = SceneLoader(engine.registry).LoadText(text, "Bot.json", "Bot", errors);
        std::string all;
        for (const LoadError& e : errors) all += e.ToString() + "\n";
        ASSERT_TRUE(scene) << all;
        engine.scenes.Replace(std::move(scene));
        engine.Frame(kFrame);
    }
    SceneObject& Obj(const std::string& path) {
        SceneObject* o = engine.scenes.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Vehicle& Truck() { return *Obj("/Truck").GetComponent<Vehicle>(); }
    bot::Outcome Run(bot::Task& task, double timeout) { return bot::Run(engine, task, kFrame, timeout); }

    test::Session session;
    Engine& engine = session.engine;
};

constexpr const char* kTruck = R"(
  { "name": "Truck", "components": [
      { "type": "Rigidbody", "mass": 8000 }, { "type": "BoxCollider", "size": [2.4, 5] }, { "type": "Vehicle" } ] })";
constexpr const char* kTrailer = R"(
  { "name": "Trailer", "components": [
      { "type": "Rigidbody", "mass": 6000 }, { "type": "BoxCollider", "size": [2.4, 8] }, { "type": "Trailer" } ] })";

TEST_F(Bot, CouplesATrailerFromWhereverTheTruckStands) {
    struct Start {
        const char* what;
        Vec2 at;        // in the trailer's frame: +y is the way it faces
        float heading;  // degrees from the trailer's heading
    };
    const std::vector<Start> starts = {
        {"in front, facing its way", {0, 14}, 0},     {"in front, facing it", {0, 20}, 180},
        {"behind it, facing its way", {0, -16}, 0},   {"behind it, facing it", {1, -18}, 180},
        {"beside it, across", {12, 1}, 90},           {"far off at a slant", {-22, 26}, 135},
        {"in front, a little askew", {1.5f, 10}, 12},
    };
    for (float trailerTurn : {0.0f, 90.0f, 200.0f}) {
        for (const Start& s : starts) {
            SCOPED_TRACE(std::string(s.what) + ", trailer turned " + std::to_string(trailerTurn));
            Load(std::string(R"({ "objects": [ )") + kTruck + "," + kTrailer + "] }");
            SceneObject& trailer = Obj("/Trailer");
            trailer.SetWorldPositionAndRotation({5, -3}, trailerTurn);
            Obj("/Truck").SetWorldPositionAndRotation(Vec2{5, -3} + Rotate(s.at, trailerTurn),
                                                      trailerTurn + s.heading);
            engine.Frame(kFrame);
            auto task = bot::Reverse(Truck(), trailer, std::nullopt);
            const bot::Outcome out = Run(*task, 90);
            EXPECT_EQ(out.kind, bot::Outcome::Reached) << out.report;
            EXPECT_EQ(Truck().CoupledTrailer(), trailer.GetComponent<Trailer>()) << out.report;
            EXPECT_LT(out.seconds, 60) << out.report;
        }
    }
}

// The bot's fixture level: an L of road between walls, the truck at its foot, a trailer on it
// and the depot round the bend, with the bend as the depot's waypoint.
class BotOnTheFixture : public Bot {
  protected:
    BotOnTheFixture() {
        GameManager::SetInstance(std::make_unique<GameManager>());
        EXPECT_TRUE(engine.scenes.Configure(std::string(HR_TESTS_DIR) + "/scenarios/bot/fixture"));
        EXPECT_TRUE(engine.scenes.LoadNow("Gameplay"));
        engine.Frame(kFrame);
        Truck().StartEngine();
        Obj("/Canvas/Controls/Driving").SetActive(true);  // the driver at the wheel
        Obj("/Levels/Level0/Depot").SetActive(true);
    }
    // The L's road, the walls' faces kept `margin` away.
    static bool OnTheRoad(Vec2 p, float margin) {
        const bool northLeg =
            p.x > -8.5f + margin && p.x < 8.5f - margin && p.y > -29.5f + margin && p.y < 38.5f - margin;
        const bool eastLeg =
            p.x > -8.5f + margin && p.x < 51.5f - margin && p.y > 22.5f + margin && p.y < 38.5f - margin;
        return northLeg || eastLeg;
    }
    // Runs `task` as bot::Run does, checking after every frame that `body` keeps off the walls.
    bot::Outcome RunOnTheRoad(bot::Task& task, const std::vector<SceneObject*>& bodies, double timeout) {
        double t = 0;
        while (t < timeout) {
            const bot::Task::State s = task.Step(engine, kFrame);
            if (s != bot::Task::State::Going)
                return {s == bot::Task::State::Reached ? bot::Outcome::Reached : bot::Outcome::Failed, t,
                        task.Report()};
            engine.Frame(kFrame);
            t += kFrame;
            for (SceneObject* b : bodies) {
                if (OnTheRoad(b->WorldPosition(), 1.4f)) continue;
                ADD_FAILURE() << b->Path() << " off the road at " << b->WorldPosition().x << ", "
                              << b->WorldPosition().y << " after " << t << " s";
                return {bot::Outcome::Failed, t, task.Report()};
            }
        }
        return {bot::Outcome::TimedOut, t, task.Report()};
    }
};

TEST_F(BotOnTheFixture, DrivesRoundTheBendByTheDepotsWaypointWithoutTouchingAWall) {
    auto task = bot::Drive(Truck(), Obj("/Levels/Level0/Depot"), std::nullopt);
    const bot::Outcome out = RunOnTheRoad(*task, {&Obj("/Truck")}, 60);
    ASSERT_EQ(out.kind, bot::Outcome::Reached) << out.report;
    EXPECT_EQ(out.report.find("backed off"), std::string::npos) << out.report;
    EXPECT_NE(out.report.find("via 1 waypoint"), std::string::npos) << out.report;
    EXPECT_TRUE(bot::InsideTrigger(Obj("/Levels/Level0/Depot"), Obj("/Truck").WorldPosition()));
    EXPECT_LT(std::fabs(Truck().ForwardSpeed()), 0.2f);  // it stops there
    EXPECT_LT(out.seconds, 20) << out.report;            // about 90 m
}

TEST_F(BotOnTheFixture, CouplesTheTrailerAndTakesItRoundTheBend) {
    SceneObject& trailer = Obj("/Trailers/Trailer0");
    auto couple = bot::Reverse(Truck(), trailer, std::nullopt);
    ASSERT_EQ(RunOnTheRoad(*couple, {&Obj("/Truck")}, 60).kind, bot::Outcome::Reached) << couple->Report();
    auto deliver = bot::Drive(Truck(), Obj("/Levels/Level0/Depot"), std::nullopt);
    const bot::Outcome out = RunOnTheRoad(*deliver, {&Obj("/Truck"), &trailer}, 60);
    ASSERT_EQ(out.kind, bot::Outcome::Reached) << out.report;
    EXPECT_EQ(Truck().CoupledTrailer(), trailer.GetComponent<Trailer>());
}

TEST_F(BotOnTheFixture, BacksOffAWallItDrivesIntoAndGoesRound) {
    // Facing the east wall from close by, with the target beyond the wall's end.
    Obj("/Truck").SetWorldPositionAndRotation({4, 14}, -90);
    Obj("/Markers/TrailerSpawn").SetWorldPosition({30, 30});
    engine.Frame(kFrame);
    auto task = bot::Drive(Truck(), Obj("/Markers/TrailerSpawn"), std::nullopt);
    const bot::Outcome out = Run(*task, 60);
    ASSERT_EQ(out.kind, bot::Outcome::Reached) << out.report;
    EXPECT_NE(out.report.find("backed off"), std::string::npos) << out.report;
    EXPECT_LT((Obj("/Truck").WorldPosition() - Vec2{30, 30}).Length(), 2.0f);
}

TEST_F(BotOnTheFixture, WalksRoundTheCrateIntoTheDoorZone) {
    SceneObject& player = Obj("/Player");
    auto task =
        bot::Walk(*player.GetComponent<WalkingCharacter>(), Obj("/Levels/Level0/DoorZone"), std::nullopt);
    const bot::Outcome out = Run(*task, 10);
    ASSERT_EQ(out.kind, bot::Outcome::Reached) << out.report;
    EXPECT_TRUE(bot::InsideTrigger(Obj("/Levels/Level0/DoorZone"), player.WorldPosition()));
    EXPECT_TRUE(Obj("/Canvas/Enter").ActiveSelf());  // the zone saw the figure come in
}

TEST_F(BotOnTheFixture, GivesUpAtItsTimeLimitSayingHowFarItGot) {
    // The vault is walled in on every side.
    auto task = bot::Drive(Truck(), Obj("/World/Vault"), std::nullopt);
    const bot::Outcome out = Run(*task, 8);
    EXPECT_EQ(out.kind, bot::Outcome::TimedOut);
    EXPECT_NEAR(out.seconds, 8, kFrame);
    EXPECT_NE(out.report.find(" m from /World/Vault after "), std::string::npos) << out.report;
    EXPECT_EQ(engine.input.Axis(Control::Throttle), 0);  // it lets go of the controls
    EXPECT_EQ(engine.input.Axis(Control::Steer), 0);
}

TEST(BotReach, InsideAZoneIsInsideItsTriggerAsPlacedTurnedAndScaled) {
    test::Session session;
    std::vector<LoadError> errors;
    auto scene = SceneLoader(session.engine.registry)
                     .LoadText(R"({ "objects": [
        { "name": "Box", "position": [10, 0], "rotation": 90, "scale": [2, 1], "components": [
            { "type": "BoxCollider", "size": [4, 2], "offset": [1, 0], "trigger": true } ] },
        { "name": "Ring", "position": [0, 10], "components": [
            { "type": "CircleCollider", "radius": 1.5, "trigger": true } ] },
        { "name": "Wall", "components": [ { "type": "BoxCollider", "size": [4, 4] } ] },
        { "name": "Marker", "position": [0, -10] } ] })",
                               "Reach.json", "Reach", errors);
    ASSERT_TRUE(scene);
    SceneObject& box = *scene->Find("/Box");
    // Turned a quarter: the 8 x 2 box (scaled) runs along y, its middle 2 m up from the object.
    struct Case {
        const char* what;
        SceneObject* target;
        Vec2 p;
        std::optional<float> within;
        bool holds;
    };
    const std::vector<Case> cases = {
        {"the middle of a turned, scaled box", &box, {10, 2}, {}, true},
        {"near its far end", &box, {10, 5.9f}, {}, true},
        {"past its end", &box, {10, 6.2f}, {}, false},
        {"beside it", &box, {11.2f, 2}, {}, false},
        {"inside a ring", scene->Find("/Ring"), {1, 10.5f}, {}, true},
        {"outside a ring", scene->Find("/Ring"), {1.2f, 11}, {}, false},
        {"a solid box is no zone: within 2 m of it", scene->Find("/Wall"), {1.9f, 0}, {}, true},
        {"a marker: within 2 m", scene->Find("/Marker"), {0, -12.1f}, {}, false},
        {"within a distance given, zone or not", &box, {10, -3}, 3.1f, true},
        {"within a distance given, too far", &box, {10, -3}, 2.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bot::Reach reach{c.target, c.within, 2};
        EXPECT_EQ(reach.Holds(c.p), c.holds);
        EXPECT_EQ(reach.Gap(c.p) == 0, c.holds);
    }
}

}  // namespace
}  // namespace hr
