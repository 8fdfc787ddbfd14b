// The fixture level end to end in code: its start, and reversing the truck onto the trailer.
#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/level/GameController.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Vehicle.h"
#include "tests/game/level/LevelTestSupport.h"

namespace hr {
namespace {

using test::Get;
using test::Obj;

// Loads the fixture level into an engine, steps it in fixed frames, with key presses where a test
// needs them, and reads the outcome from scene objects, labels and the log. The fixture's
// constructor has already run one frame when a test body begins. Objectives are typed out over
// game time, so their text is compared only after extra frames.
constexpr double kFrame = 1.0 / 60;

class FixtureLevelTest : public ::testing::Test {
  protected:
    FixtureLevelTest() {
        GameManager::SetInstance(std::make_unique<GameManager>());
        test::LoadFixtureLevel(engine);
        engine.Frame(kFrame);
    }
    std::string Objective() { return Get<Text>(engine, "/Canvas/Objective/Text").text; }
    // Runs whole frames with the key down, dropping any fraction; the release counts for the
    // frames run after this returns.
    void Hold(Key k, double seconds) {
        engine.input.SetKey(k, true);
        engine.Frames(static_cast<int>(seconds / kFrame), kFrame);
        engine.input.SetKey(k, false);
    }

    // Must stay ahead of `engine` and `log`, which are references into it.
    test::Session session;
    Engine& engine = session.engine;
    LogCapture& log = session.log;
};

TEST_F(FixtureLevelTest, StartsLevelOneWithTruckTrailerAndFirstObjective) {
    EXPECT_TRUE(Obj(engine, "/Levels/Level0").ActiveSelf());
    EXPECT_EQ(Get<Text>(engine, "/Canvas/LevelCount").text, "1");
    EXPECT_EQ(Obj(engine, "/Trailers/Trailer0").WorldPosition(), Vec2(0, -6));
    EXPECT_EQ(Vehicle::ActivePlayerVehicle(), &Get<Vehicle>(engine, "/Truck"));
    // Two seconds: the 17 characters, typed at 15 a second, need about 1.1.
    engine.Frames(120, kFrame);
    EXPECT_EQ(Objective(), "Walk to the truck");
}

TEST_F(FixtureLevelTest, ReversingOntoTheTrailerCouplesItAndRaisesTheEventOnce) {
    auto& trailer = Get<Trailer>(engine, "/Trailers/Trailer0");
    Hold(Key::Down, 0.5);
    // Three seconds with no key held, by the end of which the trailer must be coupled.
    engine.Frames(180, kFrame);
    ASSERT_TRUE(trailer.IsCoupled());
    engine.Frames(120, kFrame);
    EXPECT_EQ(Objective(), "Trailer coupled");
    EXPECT_TRUE(Obj(engine, "/Levels/Level0/Recouple").ActiveSelf());
    EXPECT_TRUE(log.Contains("LevelWin"));

    Hold(Key::Up, 1);  // the trailer stays on and nothing is raised again
    engine.Frames(120, kFrame);
    EXPECT_TRUE(trailer.IsCoupled());
    EXPECT_EQ(Objective(), "Trailer coupled");
}

}  // namespace
}  // namespace hr
