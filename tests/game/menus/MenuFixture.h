#pragma once
// A game session per test (tests/Session.h: every type registered, the ad sandbox seeded) with
// its recording store, whose writes and batches can be checked, and small menu scenes built from JSON text so
// each test shows only the widgets it needs. StartAds puts the ad manager of the start-up
// scene in place, as the game has it (it survives the scene changes that follow), with its
// first rewarded videos loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/ads/MyAdsManager.h"
#include "packages/ad_sandbox/AdSandbox.h"
#include "tests/Session.h"

namespace hr::test {

class MenuTest : public ::testing::Test {
  protected:
    // The screens' targets are all "MainMenu" here, a small scene, so a load can be asked for.
    MenuTest() {
        engine.scenes.ConfigureScenes(
            {{"MainMenu", HR_TESTS_DIR "/scenarios/fixtures/basic/scenes/Second.json"}});
    }

    /// Builds `text` as scene `name` and makes it the live scene; fails the test with every load
    /// error. The first frame runs the scene's start steps.
    void Load(const std::string& text, const std::string& name = "Menu") {
        std::vector<LoadError> errors;
        auto scene = SceneLoader(engine.registry).LoadText(text, name + ".json", name, errors);
        std::string all;
        for (const LoadError& e : errors) all += e.ToString() + "\n";
        ASSERT_TRUE(scene) << all;
        engine.scenes.Replace(std::move(scene));
        engine.Frame(kFrame);
    }

    /// The load errors of `text`, one line each (empty: it loads).
    std::vector<std::string> LoadErrors(const std::string& text) {
        std::vector<LoadError> errors;
        SceneLoader(engine.registry).LoadText(text, "Menu.json", "Menu", errors);
        std::vector<std::string> out;
        for (const LoadError& e : errors) out.push_back(e.ToString());
        return out;
    }

    /// The ad manager on a persistent object, its first loads done (rewarded videos ready).
    MyAdsManager& StartAds() {
        Load(R"({"objects":[{"name":"AdsManager","components":[{"type":"MyAdsManager","vexaId":"5000001",
               "bannerAdUnit":"Banner_Android","interstitialAdUnit":"Interstitial_Android",
               "rewardedAdUnit":"Rewarded_Android"}]}]})",
             "Splash");
        Run(1.2);
        return *MyAdsManager::Instance();
    }

    /// Completes the rewarded video on screen (after its three seconds) and lets its reward in.
    void WatchRewardedVideo() {
        Run(sandbox::AdSandbox::kRewardedSeconds + 0.1);
        EXPECT_EQ(sandbox::AdSandbox::Current().Finish(sandbox::Outcome::Complete), "");
        engine.Frame(kFrame);
    }

    void Run(double seconds) { engine.Frames(static_cast<int>(seconds * 60 + 0.5), kFrame); }

    template <class T>
    T& Get(const std::string& path) {
        SceneObject* o = engine.scenes.Find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    bool Shown(const std::string& path) {
        SceneObject* o = engine.scenes.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->ActiveInHierarchy();
    }

    static constexpr double kFrame = 1.0 / 60;

    Session session;
    Engine& engine = session.engine;
    LogCapture& log = session.log;
    RecordingStore& store = session.store;
};

}  // namespace hr::test
