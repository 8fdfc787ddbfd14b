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
#include "engine/ui/Ui.h"
#include "game/ads/AdsSetup.h"
#include "game/core/CoreComponents.h"
#include "game/core/PlayerPrefsManager.h"
#include "packages/analytics/Analytics.h"

namespace hr::test {
namespace {

/// Registers what the real start-up scene uses and makes it the live scene of `e`.
::testing::AssertionResult BootStartUpScene(Engine& e) {
    RegisterUiComponents(e.registry);
    RegisterGameCoreComponents(e.registry);
    RegisterAdsComponents(e.registry);
    if (!e.scenes.Configure(HR_SOURCE_DIR "/content"))
        return ::testing::AssertionFailure() << "no build list";
    if (!e.scenes.LoadNow("Splash")) return ::testing::AssertionFailure() << "Splash did not load";
    return ::testing::AssertionSuccess();
}

// The real start-up scene and main menu from content/, run frame by frame.
class StartUp : public ::testing::Test {
  protected:
    StartUp() {
        RegisterUiComponents(engine.registry);
        RegisterGameCoreComponents(engine.registry);
        RegisterAdsComponents(engine.registry);
        EXPECT_TRUE(engine.scenes.Configure(HR_SOURCE_DIR "/content"));
    }
    void Start() {
        ASSERT_TRUE(engine.scenes.LoadNow("Splash"));
        engine.Frame(1.0 / 60);
    }
    std::string ActiveName() const { return engine.scenes.Active() ? engine.scenes.Active()->Name() : ""; }

    ScopedMemoryStore store;
    LogCapture log;
    Engine engine;
};

TEST_F(StartUp, FixesTheFrameRateKeepsTheScreenOnAndStartsAnalytics) {
    Start();
    EXPECT_EQ(Platform::Current().targetFrameRate, 60);
    EXPECT_EQ(Platform::Current().sleepTimeout, Platform::kNeverSleep);
    EXPECT_TRUE(Analytics::IsInitialized());
}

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
        SessionContext run;  // a fresh install on a fresh device
        if (c.stored != -1) PlayerPrefsManager::Quality(c.stored);
        Platform::Current().systemMemoryMB = c.memoryMB;
        Platform::Current().SetQualityLevel(c.applied == 2 ? 0 : 2);  // so a missed switch shows
        Engine e;
        ASSERT_TRUE(BootStartUpScene(e));
        e.Frame(1.0 / 60);
        EXPECT_EQ(Platform::Current().QualityLevel(), c.applied);
        EXPECT_EQ(PlayerPrefsManager::Quality(), c.applied);
    }
}

TEST_F(StartUp, ALaterStartOnADifferentDeviceAppliesWhatTheFirstRunStored) {
    Platform::Current().systemMemoryMB = 4096;
    Start();
    EXPECT_EQ(PlayerPrefsManager::Quality(), 0);

    SessionContext::Current().Emplace<Platform>();  // another device, the same store
    Platform::Current().systemMemoryMB = 6144;
    Engine again;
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
    for (const Case& c : {Case{1.0 / 60, 1}, Case{1.0 / 30, 0.5}, Case{0.05, 2}}) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + " scale " + std::to_string(c.timeScale));
        SessionContext run;
        LogCapture lines;
        Engine e;
        ASSERT_TRUE(BootStartUpScene(e));
        e.clock.SetTimeScale(c.timeScale);
        e.Frame(c.dt);
        const double t0 = e.clock.time;  // the start-up component started in this frame
        std::optional<double> overlayAt, adAt, menuAt;
        for (int i = 0; i < 2000 && !menuAt; ++i) {
            e.Frame(c.dt);
            const double t = e.clock.time - t0;
            if (SceneObject* o = e.scenes.Find("/Canvas/LoadingScreen");
                !overlayAt && o && o->ActiveSelf() && e.scenes.Active()->Name() == "Splash")
                overlayAt = t;
            if (!adAt && lines.Contains("app-open ad requested")) adAt = t;
            if (e.scenes.Active()->Name() == "MainMenu") menuAt = t;
        }
        const double step = c.dt * c.timeScale;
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
    engine.Frames(600);
    EXPECT_EQ(ActiveName(), "Splash");
    EXPECT_FALSE(engine.scenes.Find("/Canvas/LoadingScreen")->ActiveSelf());
    engine.clock.SetTimeScale(1);
    engine.Frames(361);
    EXPECT_EQ(ActiveName(), "MainMenu");
}

TEST_F(StartUp, ANextSceneNotInTheBuildStopsAtTheFirstStepWithAnError) {
    std::vector<LoadError> errors;
    auto scene = SceneLoader(engine.registry)
                     .LoadText(R"({"objects":[
                                    {"name":"Overlay","active":false},
                                    {"name":"Splash","components":[{"type":"Splash","loadingScreen":"/Overlay",
                                                                    "nextScene":"Gameplay"}]}]})",
                               "Splash.json", "Splash", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0].ToString());
    engine.scenes.Replace(std::move(scene));
    engine.Frames(7 * 60);
    EXPECT_EQ(ActiveName(), "Splash");
    EXPECT_FALSE(engine.scenes.Find("/Overlay")->ActiveSelf());
    EXPECT_TRUE(log.Contains("scene 'Gameplay' is not in the build; load refused"));
    EXPECT_FALSE(log.Contains("app-open ad requested"));
}

}  // namespace
}  // namespace hr::test
