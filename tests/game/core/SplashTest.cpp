/*
 * Runs the start-up scene frame by frame and checks what its component does: it sets up the
 * platform and analytics and applies a quality level when it starts, then shows an overlay,
 * requests an app-open ad and switches to the main menu at set points of game time. Each session
 * brings its own engine, log, store and platform, so a test can play a first run or a later one by
 * what it stores beforehand. Time moves only through the frames a test asks for.
 */
#include "game/core/Splash.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "game/core/PlayerPrefsManager.h"
#include "packages/analytics/Analytics.h"
#include "tests/Session.h"

namespace hr::test {
namespace {

/// Makes the real start-up scene the live scene of `e` (a session's engine: every type known).
::testing::AssertionResult BootStartUpScene(Engine& e) {
    // Failures are returned, not asserted, so the caller's ASSERT_TRUE stops the test itself and
    // its message tells which step failed.
    if (!e.scenes.Configure(HR_SOURCE_DIR "/content"))
        return ::testing::AssertionFailure() << "no build list";
    if (!e.scenes.LoadNow("Splash")) return ::testing::AssertionFailure() << "Splash did not load";
    return ::testing::AssertionSuccess();
}

// The real start-up scene and main menu from content/, run frame by frame.
class StartUp : public ::testing::Test {
  protected:
    // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
    // constructor does not allow.
    StartUp() { EXPECT_TRUE(engine.scenes.Configure(HR_SOURCE_DIR "/content")); }
    // The frame is part of starting: components start in it, so before it none of the start-up
    // work has been done. A failed ASSERT leaves only this function, not the test that called it.
    void Start() {
        ASSERT_TRUE(engine.scenes.LoadNow("Splash"));
        engine.Frame(1.0 / 60);
    }
    std::string ActiveName() const { return engine.scenes.Active() ? engine.scenes.Active()->Name() : ""; }

    // Declared first because engine and log below are references into it.
    test::Session session;
    Engine& engine = session.engine;
    LogCapture& log = session.log;
};

TEST_F(StartUp, FixesTheFrameRateKeepsTheScreenOnAndStartsAnalytics) {
    Start();
    EXPECT_EQ(Platform::Current().targetFrameRate, 60);
    EXPECT_EQ(Platform::Current().sleepTimeout, Platform::kNeverSleep);
    EXPECT_TRUE(Analytics::IsInitialized());
}

// Without a stored choice, up to 4200 MB gives level 0 and 4201 MB gives level 1. A stored choice
// wins over memory in both directions: level 2 stays on a device with 1024 MB, and level 0 stays
// with 8192 MB.
TEST_F(StartUp, TheFirstRunPicksTheQualityByMemoryAndLaterRunsKeepTheStoredOne) {
    struct Case {
        int memoryMB;
        int stored;  // -1: never chosen
        int applied;
    };
    const std::vector<Case> cases = {
        {4096, -1, 0}, {4200, -1, 0}, {4201, -1, 1}, {6144, -1, 1},  // first runs
        {8192, 2, 2},  {1024, 2, 2},  {8192, 0, 0},  {1024, 1, 1},   // a choice already stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.memoryMB) + " MB, stored " + std::to_string(c.stored));
        test::Session run;  // a fresh install on a fresh device
        Engine& e = run.engine;
        // Must come after the new session, whose store it writes to. For -1 nothing is written, so
        // the key is really absent, as on a first run.
        if (c.stored != -1) PlayerPrefsManager::Quality(c.stored);
        Platform::Current().systemMemoryMB = c.memoryMB;
        Platform::Current().SetQualityLevel(c.applied == 2 ? 0 : 2);  // so a missed switch shows
        ASSERT_TRUE(BootStartUpScene(e));
        e.Frame(1.0 / 60);
        EXPECT_EQ(Platform::Current().QualityLevel(), c.applied);
        // On a first run this also shows that the level picked from memory was stored for later
        // runs.
        EXPECT_EQ(PlayerPrefsManager::Quality(), c.applied);
    }
}

TEST_F(StartUp, ALaterStartOnADifferentDeviceAppliesWhatTheFirstRunStored) {
    Platform::Current().systemMemoryMB = 4096;
    Start();
    EXPECT_EQ(PlayerPrefsManager::Quality(), 0);

    SessionContext::Current().Emplace<Platform>();  // another device, the same store
    // Set after the new Platform is in place, since it replaces the one changed above. By memory
    // alone 6144 MB would give level 1, so the 0 expected below can only come from the store.
    Platform::Current().systemMemoryMB = 6144;
    Engine again;
    RegisterAllComponents(again.registry);
    ASSERT_TRUE(BootStartUpScene(again));
    again.Frame(1.0 / 60);
    EXPECT_EQ(Platform::Current().QualityLevel(), 0);
    EXPECT_EQ(PlayerPrefsManager::Quality(), 0);
}

// Overlay at 4 s, app-open ad at 5.6 s, main menu at 6 s, all counted in game time from the
// start-up component's start, whatever the frame length or time scale.
TEST_F(StartUp, TheOverlayTheAdRequestAndTheSwitchFollowGameTime) {
    struct Case {
        double dt;
        double timeScale;
    };
    // One frame advances game time by 1/60 s in the first two cases and by 0.1 s in the last, so
    // frame length and time scale are varied separately from the step they produce.
    for (const Case& c : {Case{1.0 / 60, 1}, Case{1.0 / 30, 0.5}, Case{0.05, 2}}) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + " scale " + std::to_string(c.timeScale));
        test::Session run;
        LogCapture& lines = run.log;
        Engine& e = run.engine;
        ASSERT_TRUE(BootStartUpScene(e));
        e.clock.SetTimeScale(c.timeScale);
        e.Frame(c.dt);
        const double t0 = e.clock.time;  // the start-up component started in this frame
        std::optional<double> overlayAt, adAt, menuAt;
        for (int i = 0; i < 2000 && !menuAt; ++i) {
            e.Frame(c.dt);
            const double t = e.clock.time - t0;
            // The overlay counts only while Splash is live, so an object at the same path in the
            // next scene cannot set this time.
            if (SceneObject* o = e.scenes.Find("/Canvas/LoadingScreen");
                !overlayAt && o && o->ActiveSelf() && e.scenes.Active()->Name() == "Splash")
                overlayAt = t;
            if (!adAt && lines.Contains("app-open ad requested")) adAt = t;
            if (e.scenes.Active()->Name() == "MainMenu") menuAt = t;
        }
        // The game time of one frame, and so the most by which an event may be late. With a step
        // of 0.1 the overlay must be seen from 4.0 s up to, but not including, 4.1 s.
        const double step = c.dt * c.timeScale;
        // Checked before the optionals are read below; an event that never came leaves its time
        // empty.
        ASSERT_TRUE(overlayAt && adAt && menuAt);
        EXPECT_GE(*overlayAt, 4.0 - 1e-9);
        EXPECT_LT(*overlayAt, 4.0 + step);
        EXPECT_GE(*adAt, 5.6 - 1e-9);
        EXPECT_LT(*adAt, 5.6 + step);
        EXPECT_GE(*menuAt, 6.0 - 1e-9);
        EXPECT_LT(*menuAt, 6.0 + step);
        EXPECT_EQ(lines.Count("app-open ad requested"), 1);
    }
}

TEST_F(StartUp, StandsStillWhileGameTimeDoes) {
    Start();
    engine.clock.SetTimeScale(0);
    // Ten seconds' worth of frames, longer than the whole start-up, yet none of it counts at time
    // scale 0.
    engine.Frames(600);
    EXPECT_EQ(ActiveName(), "Splash");
    EXPECT_FALSE(engine.scenes.Find("/Canvas/LoadingScreen")->ActiveSelf());
    engine.clock.SetTimeScale(1);
    // 360 frames make the six seconds, and one more allows for rounding in the summed steps.
    engine.Frames(361);
    EXPECT_EQ(ActiveName(), "MainMenu");
}

TEST_F(StartUp, ANextSceneNotInTheBuildStopsAtTheFirstStepWithAnError) {
    // A build of the start-up scene and the main menu only: the gameplay scene is not in it.
    engine.scenes.ConfigureScenes({{"Splash", HR_SOURCE_DIR "/content/scenes/Splash.json"},
                                   {"MainMenu", HR_SOURCE_DIR "/content/scenes/MainMenu.json"}});
    // Gameplay is a valid name in the scene data, so this scene itself loads without errors. The
    // refusal comes only at run time, from the build list set above.
    std::vector<LoadError> errors;
    auto scene = SceneLoader(engine.registry)
                     .LoadText(R"({"objects":[
                                    {"name":"Overlay","active":false},
                                    {"name":"Splash","components":[{"type":"Splash","loadingScreen":"/Overlay",
                                                                    "nextScene":"Gameplay"}]}]})",
                               "Splash.json", "Splash", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0].ToString());
    engine.scenes.Replace(std::move(scene));
    // Seven seconds, past the point where the menu would normally appear. By then the overlay is
    // down, no ad has been requested and Splash is still live.
    engine.Frames(7 * 60);
    EXPECT_EQ(ActiveName(), "Splash");
    EXPECT_FALSE(engine.scenes.Find("/Overlay")->ActiveSelf());
    EXPECT_TRUE(log.Contains("scene 'Gameplay' is not in the build; load refused"));
    EXPECT_FALSE(log.Contains("app-open ad requested"));
}

}  // namespace
}  // namespace hr::test
