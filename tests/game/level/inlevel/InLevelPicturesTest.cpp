// What a player sees of the door, the crane and the repair control: each fixture played to a
// telling moment and drawn by the presenter, compared with golden pictures
// (tests/app/desktop/golden/inlevel_*.png; HR_UPDATE_GOLDENS=1 rewrites them).
#include <string>

#include <gtest/gtest.h>

#include "app/desktop/Offscreen.h"
#include "app/desktop/Presenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "tests/app/desktop/DesktopFixture.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/game/level/inlevel/InLevelSupport.h"

namespace hr {
namespace {

using test::Get;
using test::kFrame;
using test::Obj;

class InLevelPictures : public ::testing::Test {
  protected:
    void Play(const std::string& scene) {
        test::LoadInLevel(engine, scene);
        presenter = std::make_unique<Presenter>(
            picture.Renderer(), PresenterSettings{std::string(HR_TESTS_DIR) + "/game/level/inlevel",
                                                  kDefaultFontPath, picture.Surface()});
    }
    void Tap(const char* path) { ASSERT_EQ(ui::Tap(Get<Button>(engine, path)), TapResult::Clicked); }
    void Run(double seconds) { engine.Frames(static_cast<int>(seconds * 60 + 0.5), kFrame); }
    void Walk(Key k, double seconds) {
        engine.input.SetKey(k, true);
        Run(seconds);
        engine.input.SetKey(k, false);
    }
    void Expect(const std::string& golden) {
        presenter->Draw(engine);
        ExpectMatchesGolden(picture, golden);
    }

    test::Session session;
    Engine& engine = session.engine;
    // Full size: the world is drawn at 20 pixels a metre, and a truck's door is half a metre.
    Offscreen picture{1280, 720};
    std::unique_ptr<Presenter> presenter;
};

TEST_F(InLevelPictures, TheDoorOffersEnteringThenPlaysItsCutSceneThenDrives) {
    Play("Door");
    Walk(Key::Right, 2.5);
    Run(1.5);
    Expect("inlevel_door_zone");  // the walker at the cab door, the Enter button shown
    Tap("/DoorCanvas/Enter");
    Run(2.2);
    Expect("inlevel_door_cutscene");  // the door open, the driver figure climbing in
    Run(5);
    Expect("inlevel_door_driving");  // seated, the driving controls and the exit button
}

TEST_F(InLevelPictures, TheCraneSwingsWithTheCargoOnItsHook) {
    Play("Crane");
    Tap("/LoadCrane/Controls/Rotate");
    Run(2);
    Tap("/LoadCrane/Controls/Load");
    Run(1.4);
    Tap("/LoadCrane/Controls/Rotate");
    Tap("/UnloadCrane/Controls/Load");
    Run(0.8);
    Expect("inlevel_crane");  // left: the crate on the hook mid-swing; right: the hook coming up
}

TEST_F(InLevelPictures, TheRepairBarFillsAndTheScrewTurnsWhileHeld) {
    Play("Repair");
    ASSERT_EQ(ui::Press(Obj(engine, "/Repair/Controls/Panel/Control")), PressResult::Pressed);
    Run(4.3);
    Expect("inlevel_repair");  // half the bar, the screw turned, the sparks in their window
}

}  // namespace
}  // namespace hr
