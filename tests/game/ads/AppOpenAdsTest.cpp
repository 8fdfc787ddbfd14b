// The app-open ad on foreground returns and at start-up, its reloads, and the large banner.
#include "engine/core/SceneObject.h"
#include "game/ads/BigBanner.h"
#include "game/ads/MM_Ads.h"
#include "tests/game/ads/AdsFixture.h"

namespace hr::testing {
namespace {

// Adds one for each network A request of the given format, as the bool turns into 0 or 1. The list
// runs from the last ClearRequests, so a test that wants only the effect of one step clears it
// just before that step.
int Count(Format f) {
    int n = 0;
    for (const auto& r : AdSandbox::Current().Requests()) n += r.network == Network::A && r.format == f;
    return n;
}

TEST_F(AdsTest, ForegroundReturnShowsAReadyAdOrStartsALoad) {
    struct Case {
        bool ready;
        bool shown;
        const char* line;
        LogLevel level;
    } cases[] = {
        {true, true, "Showing app open ad.", LogLevel::Info},
        {false, false, "App open ad is not ready yet.", LogLevel::Error},
    };
    // Each case gets a new session, so the sandbox must be set up after Restart. The fill has to
    // be set before the start-up load goes out at 0.4 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ready ? "ready" : "not ready");
        Restart();
        Sandbox().SetFill(Network::A, Format::AppOpen, c.ready ? 1 : 0);
        StartManager();
        Run(3);
        // The start-up requests are dropped here, so the count further down holds only what the
        // foreground return caused: 0 with a ready ad, 1 without.
        Sandbox().ClearRequests();
        Platform::Current().SetPaused(true);
        engine->Frames(1);
        EXPECT_TRUE(log.Contains("App State changed to : Background"));
        EXPECT_FALSE(Sandbox().AnyFullScreenShown()) << "going to the background only logs";
        EXPECT_TRUE(Requests().empty());
        Platform::Current().SetPaused(false);
        engine->Frames(1);
        EXPECT_TRUE(log.Contains("App State changed to : Foreground"));
        EXPECT_EQ(Sandbox().FullScreenShown(Network::A, Format::AppOpen), c.shown);
        EXPECT_EQ(Count(Format::AppOpen), c.shown ? 0 : 1) << "no ready ad: a fresh load starts";
        // The text must match a whole log line, and its level is checked too: a shown ad is logged
        // as Info, a missing one as Error.
        bool found = false;
        for (const LogLine& l : log.Lines())
            if (l.text == c.line) {
                found = true;
                EXPECT_EQ(l.level, c.level);
            }
        EXPECT_TRUE(found) << c.line;
    }
}

// Both ways an ad can end, closed by the user or failed while opening, must lead to exactly one
// new request.
TEST_F(AdsTest, AClosedOrFailedAppOpenAdIsReplacedByANewLoad) {
    for (auto outcome : {sandbox::Outcome::Close, sandbox::Outcome::FailShow}) {
        Restart();
        StartManager();
        // The load goes out at 0.4 s and fills 0.5 s later, so at 1.2 s an ad is ready to show.
        Run(1.2);
        MM_Ads::ShowOpenAppAd();
        ASSERT_TRUE(Sandbox().FullScreenShown(Network::A, Format::AppOpen));
        engine->Frames(1);
        EXPECT_TRUE(log.Contains("App open ad paid 1500 USD."));
        EXPECT_TRUE(log.Contains("App open ad full screen content opened."));
        Sandbox().ClearRequests();
        Sandbox().Finish(outcome);
        engine->Frames(1);
        EXPECT_EQ(Count(Format::AppOpen), 1);
        if (outcome == sandbox::Outcome::FailShow)
            EXPECT_TRUE(log.Contains("App open ad failed to open full screen content with error : "));
        else
            EXPECT_TRUE(log.Contains("App open ad full screen content closed."));
    }
}

TEST_F(AdsTest, AppOpenTestModeUsesTheSampleUnitWhateverTheLiveOneHolds) {
    // The setup function runs before the scene goes live, so the component already holds the live
    // id when it picks its unit. The mode is left at its default.
    StartManager([](MyAdsManager& m) { m.Object().GetComponent<AppOpenAds>()->admobApOpenId = "live-open"; });
    AppOpenAds* a = AppOpenAds::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->apOpenId, "ca-app-pub-3940256099942544/9257395921");
}

// The first load and two automatic reloads make 3. The load asked for by hand fails as well but
// gets no reload, so the count stops at 4.
TEST_F(AdsTest, ThreeFailedAppOpenLoadsGiveTwoReloads) {
    Sandbox().SetFail(Network::A, Format::AppOpen);
    StartManager();
    Run(3);
    EXPECT_EQ(Count(Format::AppOpen), 3);
    EXPECT_EQ(log.Count("app open ad failed to load an ad with error : "), 3);
    AppOpenAds::Instance()->LoadAppOpenAd();
    Run(2);
    EXPECT_EQ(Count(Format::AppOpen), 4);
}

TEST_F(AdsTest, ShowingWhileALoadRunsStartsASecondLoadAndTheLastResultIsHeld) {
    StartManager({}, true);
    AppOpenAds* a = AppOpenAds::Instance();
    a->LoadAppOpenAd();
    // Lowering the latency between the two loads makes them finish out of order: the first is due
    // at 0.5 s, the second at 0.2 s. No frame has run yet, so the start-up load is not among the
    // two counted.
    Sandbox().SetLatency(Network::A, Format::AppOpen, 0.2);
    a->ShowAppOpenAd();  // nothing ready yet: a second load
    EXPECT_EQ(Count(Format::AppOpen), 2);
    Run(0.3);
    const auto second = a->HeldAd();
    ASSERT_NE(second, nullptr);
    // This brings the time to 0.7 s, past the first load's 0.5 s. Its late result replaces the ad
    // held since 0.2 s.
    Run(0.4);
    EXPECT_NE(a->HeldAd(), second) << "the one that arrives last is held";
}

TEST_F(AdsTest, ASecondAppOpenComponentDestroysItsOwnObjectAndLeavesInstance) {
    StartManager();
    AppOpenAds* first = AppOpenAds::Instance();
    SceneObject& dup = engine->scenes.Active()->AddRoot("Another");
    dup.AddComponent<AppOpenAds>();
    // The duplicate's object is gone from the scene once this frame has run.
    engine->Frames(1);
    EXPECT_EQ(AppOpenAds::Instance(), first);
    EXPECT_EQ(engine->scenes.Find("/Another"), nullptr);
    // One pause must give one log line. A subscription left behind by the duplicate would give a
    // second.
    Platform::Current().SetPaused(true);
    engine->Frames(1);
    EXPECT_EQ(log.Count("App State changed to : Background"), 1) << "the duplicate's subscription ended";
}

TEST_F(AdsTest, AppOpenServesForegroundReturnsInLaterScenes) {
    StartManager();
    Run(1.2);
    // The ad was loaded in the first scene. It can be shown from the second only if the component
    // and its ad outlive the scene change.
    engine->scenes.Replace(std::make_unique<Scene>("MainMenu"));
    Run(0.5);
    Platform::Current().SetPaused(true);
    Platform::Current().SetPaused(false);
    engine->Frames(1);
    EXPECT_TRUE(Sandbox().FullScreenShown(Network::A, Format::AppOpen));
}

TEST_F(AdsTest, LargeBannerLivesWhileItsObjectIsEnabled) {
    auto scene = std::make_unique<Scene>("Menu");
    SceneObject& panel = scene->AddRoot("Panel");
    auto& big = panel.AddComponent<BigBanner>();
    big.admobBigBannerId = "live-big";
    big.bannerPosition = ads_a::AdPosition::Bottom;
    engine->scenes.Replace(std::move(scene));
    // Holding the shared pointers keeps each old view alive, so its destroyed state can still be
    // read and the final comparison is between two living objects, not reused addresses.
    std::vector<std::shared_ptr<ads_a::BannerView>> views;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NE(big.HeldBanner(), nullptr);
        views.push_back(big.HeldBanner());
        EXPECT_EQ(views.back()->UnitId(), "ca-app-pub-3940256099942544/6300978111");
        EXPECT_EQ(views.back()->Size().height, 250);
        Run(1);
        EXPECT_TRUE(Sandbox().BannerShown(Network::A, Format::BigBanner));
        panel.SetActive(false);
        EXPECT_TRUE(views.back()->Destroyed());
        EXPECT_FALSE(Sandbox().BannerShown(Network::A, Format::BigBanner));
        // Enabling the panel creates the next view at once, with no frame between, which is why
        // the next round can check it straight away.
        panel.SetActive(true);
    }
    EXPECT_NE(views[0], views[1]);
    // The last enable made a third view, but no frame runs after it, so only two loads have been
    // logged.
    EXPECT_EQ(log.Count("Banner view loaded an ad with response : "), 2);
}

}  // namespace
}  // namespace hr::testing
