// The hold-to-repair control: pressed and held as a finger does, the bar fills once per frame,
// the completion list runs once, letting go keeps the progress, and the screw turns with time.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/level/CraneRepair.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/game/level/inlevel/InLevelSupport.h"

namespace hr {
namespace {

using test::Counter;
using test::Get;
using test::kFrame;
using test::Obj;

std::string RepairScene(float fill) {
    return R"({ "objects": [
  { "name": "Done", "components": [ { "type": "Counter" } ] },
  { "name": "Screw" },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Panel", "children": [
          { "name": "Control", "components": [
              { "type": "RectTransform", "sizeDelta": [120, 120] }, { "type": "Image" },
              { "type": "CraneRepair", "screw": "/Screw", "loadingBar": "/Canvas/Panel/Bar",
                "tapText": "/Canvas/Panel/Hint", "ranchSound": "/Canvas/Panel/Wrench",
                "onComplete": [ { "target": "/Done", "call": "Count" } ] } ] },
          { "name": "Bar", "components": [
              { "type": "Image", "fillMethod": "horizontal", "fillAmount": )" +
           std::to_string(fill) + R"(, "raycastTarget": false } ] },
          { "name": "Hint", "components": [ { "type": "Text", "text": "Hold to repair" } ] },
          { "name": "Wrench", "active": false } ] } ] } ] })";
}

class RepairTest : public ::testing::Test {
  protected:
    RepairTest() { Counter::Register(engine.registry); }
    void Load(float fill = 0) {
        test::LoadScene(engine, RepairScene(fill));
        engine.Frame(kFrame);
    }
    SceneObject& Control() { return Obj(engine, "/Canvas/Panel/Control"); }
    CraneRepair& Repair() { return Get<CraneRepair>(engine, "/Canvas/Panel/Control"); }
    float Fill() { return Get<Image>(engine, "/Canvas/Panel/Bar").FillAmount(); }
    int Done() { return Get<Counter>(engine, "/Done").count; }
    bool HintShown() { return Get<Text>(engine, "/Canvas/Panel/Hint").Enabled(); }
    bool WrenchOn() { return Obj(engine, "/Canvas/Panel/Wrench").ActiveSelf(); }
    void Press() { ASSERT_EQ(ui::Press(Control()), PressResult::Pressed); }
    void Release() { ui::Release(Control()); }
    /// Frames held until the list first runs (limit + 1: it never did).
    int HeldFramesUntilDone(int limit = 1000) {
        return test::FramesUntil(
            engine, [&] { return Done() > 0; }, limit);
    }

    test::Session session;
    Engine& engine = session.engine;
};

TEST_F(RepairTest, PressingHoldsTheControlAndLettingGoReleasesIt) {
    Load();
    EXPECT_FALSE(Repair().IsPressed);
    Press();
    EXPECT_TRUE(Repair().IsPressed);
    EXPECT_TRUE(WrenchOn());
    EXPECT_FALSE(HintShown());
    Release();
    EXPECT_FALSE(Repair().IsPressed);
    EXPECT_FALSE(WrenchOn());
    EXPECT_TRUE(HintShown());
}

TEST_F(RepairTest, FromEmptyTheRepairCompletesOnThe501stHeldFrameAndOnlyThen) {
    Load();
    Press();
    EXPECT_EQ(HeldFramesUntilDone(), 501);
    EXPECT_EQ(Fill(), 1.0f);
    // The fault this guards against: a full bar ran its list again on every further held frame.
    engine.Frames(300, kFrame);
    EXPECT_EQ(Done(), 1);
    EXPECT_EQ(Fill(), 1.0f);
    // Letting go of a full bar still switches the wrench off and shows the hint.
    Release();
    EXPECT_FALSE(WrenchOn());
    EXPECT_TRUE(HintShown());
    Press();
    engine.Frames(60, kFrame);
    EXPECT_EQ(Done(), 1);
}

TEST_F(RepairTest, TheBarKeepsItsProgressWhileReleased) {
    Load();
    Press();
    engine.Frames(200, kFrame);
    Release();
    engine.Frames(600, kFrame);  // never drains
    EXPECT_NEAR(Fill(), 0.4f, 1e-5f);
    Press();
    EXPECT_EQ(HeldFramesUntilDone(), 301);
}

TEST_F(RepairTest, ABarTheSceneStartsFullCompletesOnTheFirstHeldFrame) {
    Load(1);
    engine.Frames(30, kFrame);
    EXPECT_EQ(Done(), 0);  // nothing without a press
    Press();
    EXPECT_EQ(HeldFramesUntilDone(), 1);
    engine.Frames(30, kFrame);
    EXPECT_EQ(Done(), 1);
}

TEST_F(RepairTest, ABarTheSceneLowersAgainCompletesAgainWhenFilled) {
    Load();
    Press();
    EXPECT_EQ(HeldFramesUntilDone(), 501);
    Get<Image>(engine, "/Canvas/Panel/Bar").SetFillAmount(0.99f);
    engine.Frames(10, kFrame);
    EXPECT_EQ(Done(), 2);
}

TEST_F(RepairTest, TheScrewTurnsFiftyDegreesASecondWhateverTheFrameRate) {
    for (int fps : {60, 30}) {
        SCOPED_TRACE(fps);
        Load();
        Press();
        engine.Frames(fps, 1.0 / fps);
        EXPECT_NEAR(Obj(engine, "/Screw").transform.localRotation, 50.0f, 1e-3f);
        // The bar counts frames, not time: at 30 fps a second fills half as much.
        EXPECT_NEAR(Fill(), 0.002f * static_cast<float>(fps), 1e-5f);
        Release();
        engine.Frames(fps, 1.0 / fps);
        EXPECT_NEAR(Obj(engine, "/Screw").transform.localRotation, 50.0f, 1e-3f);
    }
}

// Paused (or timed out) the level stands still: a held control neither turns nor fills, so a
// repair cannot finish, and win the level, behind the pause panel.
TEST_F(RepairTest, NothingFillsWhileTheTimeScaleIsZero) {
    Load();
    Press();
    engine.Frames(100, kFrame);
    engine.clock.SetTimeScale(0);
    engine.Frames(1000, kFrame);
    EXPECT_EQ(Done(), 0);
    EXPECT_NEAR(Fill(), 0.2f, 1e-5f);
    EXPECT_NEAR(Obj(engine, "/Screw").transform.localRotation, 100 * 50 * kFrame, 1e-3);
    engine.clock.SetTimeScale(1);
    EXPECT_EQ(HeldFramesUntilDone(), 401);
}

// A control hidden while held never hears the finger leave: it lets go as it is switched off,
// so the wrench stops and the control does not fill by itself when shown again.
TEST_F(RepairTest, HidingAHeldControlLetsGoOfIt) {
    Load();
    Press();
    engine.Frames(10, kFrame);
    Obj(engine, "/Canvas/Panel").SetActive(false);
    EXPECT_FALSE(Repair().IsPressed);
    Obj(engine, "/Canvas/Panel").SetActive(true);
    EXPECT_FALSE(WrenchOn());
    EXPECT_TRUE(HintShown());
    engine.Frames(100, kFrame);
    EXPECT_NEAR(Fill(), 0.02f, 1e-5f);
}

TEST_F(RepairTest, LoadingBarFillFromAListAddsAndCompletesOnce) {
    Load(0.5f);
    Repair().LoadingBarFill(0.25f);
    EXPECT_NEAR(Fill(), 0.75f, 1e-6f);
    EXPECT_EQ(Done(), 0);
    Repair().LoadingBarFill(0.5f);  // kept within 0..1
    EXPECT_EQ(Fill(), 1.0f);
    Repair().LoadingBarFill(0.5f);
    EXPECT_EQ(Done(), 1);
}

}  // namespace
}  // namespace hr
