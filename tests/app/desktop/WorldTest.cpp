// The fixture level in the window's own drawing: on foot, in the door's cut-scene, driving with
// a trailer (the HUD in each steering mode) and paused, each a golden picture. The state is
// reached the way a player reaches it: keys through the game's own entry points, the truck's
// door system doing the rest.
#include <gtest/gtest.h>

#include "app/desktop/MinimapDrawer.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/Presenter.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehicleSettings.h"
#include "tests/Session.h"
#include "tests/app/desktop/DesktopFixture.h"

namespace hr {
namespace {

const std::string kWorld = HR_TESTS_DIR "/app/desktop/fixture/world";

class WorldTest : public ::testing::Test {
  protected:
    WorldTest() {
        engine.scenes.SetSharedContent(HR_SOURCE_DIR "/content");  // the fixture links to its prefabs
        EXPECT_TRUE(engine.scenes.Configure(kWorld));
        EXPECT_TRUE(engine.scenes.LoadNow("Gameplay"));
        AddMinimapDrawing(presenter);
    }
    void Run(double seconds) { engine.Frames(static_cast<int>(seconds * 60 + 0.5)); }
    void Hold(Key k, double seconds) {
        engine.input.SetKey(k, true);
        Run(seconds);
        engine.input.SetKey(k, false);
    }
    void Press(Key k) {
        engine.input.SetKey(k, true);
        engine.Frame(1.0 / 60);
        engine.input.SetKey(k, false);
        engine.Frame(1.0 / 60);
    }
    SceneObject& Obj(const char* path) { return *engine.scenes.Find(path); }
    void Shot(const char* name) {
        presenter.Draw(engine);
        ExpectMatchesGolden(picture, name);
    }
    // Walks into the door zone and climbs in with E; the door seats the driver 6.9 s later.
    void ClimbIn() {
        Run(0.5);
        Hold(Key::Right, 1.6);
        Press(Key::E);
        Run(7);
        ASSERT_TRUE(Obj("/Hud/Play/DrivingControls").ActiveInHierarchy());
    }

    test::Session session;
    Engine& engine = session.engine;
    Offscreen picture{640, 360};
    Presenter presenter{picture.Renderer(), {kWorld, kDefaultFontPath, picture.Surface()}};
};

TEST_F(WorldTest, OnFootTheViewFollowsTheWalkingFigure) {
    Run(2.5);  // the first objective is typed in whole
    Hold(Key::Right, 0.8);
    Shot("world_on_foot");
}

TEST_F(WorldTest, MidCutSceneTheViewIsTheCutScenesFraming) {
    Run(0.5);
    Hold(Key::Right, 1.6);
    Press(Key::E);
    Run(2.5);  // the door is open and the driver on the way in
    EXPECT_TRUE(Obj("/Truck/CutCamera").ActiveInHierarchy());
    EXPECT_FALSE(Obj("/Hud/Play/EnterButton").ActiveSelf());
    Shot("world_cut_scene");
}

TEST_F(WorldTest, DrivingWithATrailerInEachSteeringMode) {
    ClimbIn();
    ASSERT_NE(Vehicle::ActivePlayerVehicle(), nullptr);
    ASSERT_TRUE(Vehicle::ActivePlayerVehicle()->CoupledTrailer()) << "the flatbed stands on the fifth wheel";
    Hold(Key::Up, 2.5);
    engine.input.SetKey(Key::Up, true);
    engine.input.SetKey(Key::Left, true);
    Run(0.4);
    engine.input.SetKey(Key::Left, false);
    Run(0.3);
    Shot("world_driving_buttons");
    // The stored steering setting shows the wheel instead of the arrows, and nothing else moves.
    VehicleSettings::SetControlMode(ControlMode::SteeringWheel);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(Obj("/Hud/Play/DrivingControls/Arrows").ActiveSelf());
    EXPECT_TRUE(Obj("/Hud/Play/DrivingControls/Wheel").ActiveSelf());
    Shot("world_driving_wheel");
}

TEST_F(WorldTest, PausedThePanelCoversTheGameAndTimeStandsStill) {
    ClimbIn();
    Hold(Key::Up, 1);
    Press(Key::Escape);
    EXPECT_EQ(engine.clock.timeScale, 0);
    const Vec2 at = Obj("/Truck").WorldPosition();
    Run(1);
    EXPECT_EQ(Obj("/Truck").WorldPosition(), at);
    Shot("world_paused");
    Press(Key::Escape);
    EXPECT_EQ(engine.clock.timeScale, 1);
    EXPECT_FALSE(Obj("/Hud/PausePanel").ActiveSelf());
}

}  // namespace
}  // namespace hr
