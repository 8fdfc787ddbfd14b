// The settings panel against the store: what it writes (each changed key once), what an edited
// save does to it, and the stored steering applied by the panel in a new run.
#include <gtest/gtest.h>

#include <string>

#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "game/menus/Setting.h"
#include "game/menus/SoundController.h"
#include "packages/vehicle/VehicleSettings.h"
#include "tests/Session.h"
#include "tests/game/menus/PanelFixture.h"

namespace hr::test {
namespace {

// Ends in a slash so that a button name can be appended directly, as in kOptions + "Wheel".
const std::string kOptions = "/Canvas/Settings/Window/Options/";

class SettingTest : public ::testing::Test {
  protected:
    // Looked up on each call rather than cached, because the panel exists only once the "Settings"
    // scene has been loaded.
    Setting& Panel() { return Find<Setting>(session.engine, "/Canvas/Settings"); }
    std::string Sprite(const std::string& button) {
        return Find<Image>(session.engine, kOptions + button).sprite;
    }
    Session session;
    // Declared after session because members are initialised in declaration order and this
    // reference binds to a member of it.
    RecordingStore& store = session.store;
};

TEST_F(SettingTest, AChangeWritesItsOneKeyAndOpeningWritesBackWhatItRead) {
    store.SetInt("quality", 1);
    // The baseline is taken after the test's own write of quality, so the difference counts only
    // what opening the panel stores.
    const std::size_t before = store.Writes();
    store.Forget();
    LoadMenuScene(session.engine, "Settings");
    // Neither sound nor control had been stored, yet both are written as 0. The 1 read for quality
    // is written back although it did not change.
    EXPECT_EQ(store.Writes() - before, 3u) << "sound, control and quality, each once";
    EXPECT_EQ(store.Record(), "{control=0 quality=1 sound=0}") << "in one batch";
    struct Step {
        const char* what;
        void (*act)(Setting&);
        std::size_t writes;
    };
    // The steps act in order on one open panel. Repeating SoundOff still costs a write, so the
    // panel does not compare with the stored value first. SetQuality takes 2 but ignores 3 and -1
    // without touching the store.
    const Step steps[] = {
        {"sound off", [](Setting& s) { s.SoundOff(); }, 1},
        {"sound off again: re-stored", [](Setting& s) { s.SoundOff(); }, 1},
        {"the wheel", [](Setting& s) { s.SteeringControl(); }, 1},
        {"high quality", [](Setting& s) { s.SetQuality(2); }, 1},
        {"quality 3: nothing", [](Setting& s) { s.SetQuality(3); }, 0},
        {"quality -1: nothing", [](Setting& s) { s.SetQuality(-1); }, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Taken anew for each step, so the expected count is that step's own and does not add up
        // over the table.
        const std::size_t at = store.Writes();
        s.act(Panel());
        EXPECT_EQ(store.Writes() - at, s.writes);
    }
}

TEST_F(SettingTest, AnEditedSaveIsReadAsTheRulesSayAndTheOpenedPanelStoresWhatItShows) {
    struct Case {
        const char* what;
        int sound, control, quality;
        bool shownOff;          // the panel shows sound off
        bool shownWheel;        // and the steering wheel
        const char* lowSprite;  // the low-quality button's look
        int storedSound, storedControl, storedQuality, platformQuality;
    };
    // For sound and control, any value but 0 counts as on and is stored again as 1: sound 2 shows
    // as off and control 7 as the wheel. Quality is not corrected in the store: 3 and -4 stay
    // there while the platform ends at level 1 and the low button stays unlit.
    const Case cases[] = {
        {"sound 2, control 7, quality 3", 2, 7, 3, true, true, "menus/choice_off.svg", 1, 1, 3, 1},
        {"negative values", -5, -1, -4, true, true, "menus/choice_off.svg", 1, 1, -4, 1},
        {"the values the game writes", 0, 0, 0, false, false, "menus/choice_on.svg", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own engine and store, so values that one panel has normalised cannot
        // reach the next case.
        Session run;
        ScopedMemoryStore save;
        save.store.SetInt("sound", c.sound);
        save.store.SetInt("control", c.control);
        save.store.SetInt("quality", c.quality);
        LoadMenuScene(run.engine, "Settings");
        EXPECT_EQ(Find<Image>(run.engine, kOptions + "SoundOff").sprite,
                  c.shownOff ? "menus/choice_on.svg" : "menus/choice_off.svg");
        EXPECT_EQ(AudioListener::Volume(), c.shownOff ? 0.0f : 1.0f);
        EXPECT_EQ(Find<Image>(run.engine, kOptions + "Wheel").sprite,
                  c.shownWheel ? "menus/steer_on.svg" : "menus/steer_off.svg");
        EXPECT_EQ(VehicleSettings::GetControlMode(),
                  c.shownWheel ? ControlMode::SteeringWheel : ControlMode::Buttons);
        EXPECT_EQ(Find<Image>(run.engine, kOptions + "Low").sprite, c.lowSprite);
        // The fallback 9 matches none of the expected values, so a key missing from the store
        // fails the check instead of passing by its default.
        EXPECT_EQ(save.store.GetInt("sound", 9), c.storedSound);
        EXPECT_EQ(save.store.GetInt("control", 9), c.storedControl);
        EXPECT_EQ(save.store.GetInt("quality", 9), c.storedQuality);
        EXPECT_EQ(Platform::Current().QualityLevel(), c.platformQuality);
    }
}

TEST_F(SettingTest, ASoundControllerCountsOnlyAStoredOneAsOff) {
    // Before any panel has stored 1 again, an edited 2 leaves a controlled source playing at its
    // volume: the controller's rule (exactly 1 is off) against the panel's (anything but 0).
    for (const auto& [stored, want] : {std::pair{1, 0.0f}, std::pair{2, 0.8f}, std::pair{0, 0.8f}}) {
        SCOPED_TRACE(stored);
        Session run;
        ScopedMemoryStore save;
        save.store.SetInt("sound", stored);
        // The scene holds only a source and its controller. With a settings panel in it, the
        // stored 2 would be rewritten as 1 and the difference between the two rules would vanish.
        const std::string scene =
            R"({"objects": [{"name": "Engine", "components": [{"type": "AudioSource"},
                {"type": "SoundController", "_volume": 0.8}]}]})";
        std::vector<LoadError> errors;
        ASSERT_TRUE(LoadMenuScene(run.engine, "Engine", errors, &scene));
        EXPECT_FLOAT_EQ(Find<AudioSource>(run.engine, "/Engine").volume, want);
    }
}

TEST_F(SettingTest, ANewRunSteersAsConfiguredUntilAPanelAppliesTheStoredWheel) {
    store.SetInt("control", 1);
    // Storing the key does not change the steering by itself. The mode stays at Buttons until the
    // panel is loaded and applies the 1.
    EXPECT_EQ(VehicleSettings::GetControlMode(), ControlMode::Buttons);
    LoadMenuScene(session.engine, "Settings");
    EXPECT_EQ(VehicleSettings::GetControlMode(), ControlMode::SteeringWheel);
    EXPECT_EQ(Sprite("Wheel"), "menus/steer_on.svg");
}

}  // namespace
}  // namespace hr::test
