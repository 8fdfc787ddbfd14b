// Which network serves each placement, what is loaded when neither can, the loading panel
// before an interstitial, and the facade.
#include "engine/core/SceneObject.h"
#include "game/ads/MM_Ads.h"
#include "tests/game/ads/AdsFixture.h"

namespace hr::testing {
namespace {

// The network whose full-screen ad is up. The tables below use it as their expected outcome, with
// None for a call that shows nothing.
enum class Shown { None, A, B };

const char* Name(Shown s) {
    return s == Shown::None ? "none" : s == Shown::A ? "A" : "B";
}

// A manager whose network A ad of `format` is ready or not; network B's flags are set by hand.
class PlacementTest : public AdsTest {
  protected:
    // Builds a new manager for one table row. The fills go in between Restart and the start,
    // because the start-up loads that run in the next three seconds are answered from them.
    // Network B gets no fill, so its flags hold only what a test writes afterwards. Clearing the
    // requests last leaves Requests() with just those made by the call under test.
    MyAdsManager& Prepare(Format format, bool aReady, ADPiority priority) {
        Restart();
        Sandbox().SetFill(Network::A, format, aReady ? 1 : 0);
        Sandbox().SetFill(Network::B, Format::Interstitial, 0);
        Sandbox().SetFill(Network::B, Format::Rewarded, 0);
        MyAdsManager& m = StartManager([&](MyAdsManager& mm) { mm.adPiority = priority; });
        Run(3);  // start-up loads and any automatic reloads have settled
        Sandbox().ClearRequests();
        return m;
    }
    // Network A is asked first, so a result of B also means that A's ad is not up, while a result
    // of A says nothing about B.
    Shown FullScreen(Format f) {
        if (Sandbox().FullScreenShown(Network::A, f)) return Shown::A;
        if (Sandbox().FullScreenShown(Network::B, f)) return Shown::B;
        return Shown::None;
    }
};

// Priority 0 tries A first and priority 1 tries B first. Each network found missing on the way is
// asked to load, in that order, and the first one available is shown. In row {0, false, true}, A
// is not ready and is requested, then B's flag is set, so B is shown and the loads are {A}.
// Priority 7 matches neither order, so nothing is loaded or shown even with both available.
TEST_F(PlacementTest, InterstitialByPriority) {
    const Req A{Network::A, Format::Interstitial}, B{Network::B, Format::Interstitial};
    struct Case {
        int priority;
        bool aReady, bFlag;
        std::vector<Req> loads;
        Shown shown;
    } cases[] = {
        {0, true, true, {}, Shown::A},    {0, true, false, {}, Shown::A},
        {0, false, true, {A}, Shown::B},  {0, false, false, {A, B}, Shown::None},
        {1, true, true, {}, Shown::B},    {1, false, true, {}, Shown::B},
        {1, true, false, {B}, Shown::A},  {1, false, false, {B, A}, Shown::None},
        {7, true, true, {}, Shown::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "priority " << c.priority << " A ready " << c.aReady << " B flag " << c.bFlag);
        MyAdsManager& m = Prepare(Format::Interstitial, c.aReady, static_cast<ADPiority>(c.priority));
        // Guards the row's precondition: without the wanted state of network A, the expectations
        // below would test another row.
        ASSERT_EQ(m.IsAdmobInterstitialLoaded(), c.aReady);
        // Set after Prepare, which replaces the manager and its flags with it.
        m.isVexaInterstialLoaded = c.bFlag;
        MM_Ads::ShowInterstital();
        // Read before a frame runs, so the loads must be requested inside the call itself and not
        // once the panel is gone.
        EXPECT_EQ(Requests(), c.loads);
        EXPECT_EQ(Panel()->ActiveSelf(), c.shown != Shown::None) << "the panel goes up at once";
        Run(1.0);
        EXPECT_EQ(FullScreen(Format::Interstitial), Shown::None) << "nothing before 1.1 s";
        // Brings the total to 1.15 s, just past the 1.1 s wait, with the rest left for the frames
        // that hide the panel and end the sequence.
        Run(0.15);
        EXPECT_FALSE(Panel()->ActiveSelf());
        EXPECT_EQ(FullScreen(Format::Interstitial), c.shown) << Name(c.shown);
        EXPECT_EQ(m.RunningSequences(), 0u) << "the sequence ends a frame after the show";
    }
}

// The panel's wait is counted in game time. Five seconds at time scale 0 add nothing to it, so
// after the scale returns to 1 the full 1.1 s is still to come: the panel is up after 1.0 s and
// gone after 1.15 s.
TEST_F(PlacementTest, LoadingPanelHoldsWhileTimeStandsStill) {
    MyAdsManager& m = Prepare(Format::Interstitial, true, ADPiority::Admob);
    engine->clock.SetTimeScale(0);
    m.ShowInterstialAds();
    Run(5);
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_FALSE(Sandbox().AnyFullScreenShown());
    engine->clock.SetTimeScale(1);
    Run(1.0);
    EXPECT_TRUE(Panel()->ActiveSelf());
    Run(0.15);
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_TRUE(Sandbox().FullScreenShown(Network::A, Format::Interstitial));
}

// The network is chosen when the call is made, but B's flag is read again when the panel goes.
// Here the flag is set for the choice and cleared during the wait, so the sequence ends with no
// ad.
TEST_F(PlacementTest, NetworkBIsShownOnlyIfItsFlagIsStillSetAfterThePanel) {
    MyAdsManager& m = Prepare(Format::Interstitial, false, ADPiority::Vexa);
    m.isVexaInterstialLoaded = true;
    m.ShowInterstialAds();
    m.OnVexaAdsShowFailure("Interstitial_Android", ads_b::ShowError::NotReady, "gone");  // clears the flag
    Run(1.2);
    EXPECT_FALSE(Sandbox().AnyFullScreenShown()) << "the choice stands, but B shows only while flagged";
}

// Rewarded ads have no panel: the result is checked right after the call, with no time run. The
// manager's own priority is the same in every row, so the differing outcomes come from the
// argument alone. Row {1, false, true} asks B to load and shows A.
TEST_F(PlacementTest, RewardedByPriority) {
    const Req A{Network::A, Format::Rewarded}, B{Network::B, Format::Rewarded};
    struct Case {
        int priority;
        bool bFlag, aReady;
        std::vector<Req> loads;
        Shown shown;
    } cases[] = {
        {1, true, true, {}, Shown::B},          {1, false, true, {B}, Shown::A},
        {1, false, false, {B, A}, Shown::None}, {0, true, true, {}, Shown::A},
        {0, true, false, {A}, Shown::B},        {0, false, false, {A, B}, Shown::None},
        {4, true, true, {}, Shown::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "priority " << c.priority << " B flag " << c.bFlag << " A ready " << c.aReady);
        MyAdsManager& m = Prepare(Format::Rewarded, c.aReady, ADPiority::Admob);
        ASSERT_EQ(m.IsAdmobRewardedLoaded(), c.aReady);
        m.isVexaRewardedLoaded = c.bFlag;
        // Availability ignores priority. In the last row both networks have an ad and this is
        // true, yet priority 4 shows neither.
        EXPECT_EQ(m.IsRewardedVideosAvailable(), c.aReady || c.bFlag);
        m.ShowRewardedVideos(static_cast<ADPiority>(c.priority));
        EXPECT_EQ(Requests(), c.loads);
        EXPECT_EQ(FullScreen(Format::Rewarded), c.shown) << Name(c.shown);
    }
}

// Both networks have an ad and the manager is set to Admob, which would favour A if the facade
// followed that setting.
TEST_F(PlacementTest, FacadeRewardedVideoPrefersNetworkBWhateverThePriority) {
    MyAdsManager& m = Prepare(Format::Rewarded, true, ADPiority::Admob);
    m.isVexaRewardedLoaded = true;
    MM_Ads::ShowRewardedVideo();
    EXPECT_EQ(FullScreen(Format::Rewarded), Shown::B);
    EXPECT_TRUE(Requests().empty());
}

// Network A has been asked for nothing yet, so it must count as having no ad, and the answer
// follows B's flag both ways.
TEST_F(PlacementTest, AvailabilityBeforeAnyNetworkARewardedLoadIsNetworkBsFlag) {
    Restart();
    MyAdsManager& m = StartManager();
    for (bool flag : {false, true}) {
        m.isVexaRewardedLoaded = flag;
        EXPECT_EQ(m.IsRewardedVideosAvailable(), flag);
    }
    EXPECT_TRUE(Requests().empty()) << "asking starts no load";
}

// Banners: each step is a call, then time for the loads, then what is requested and on screen.
TEST_F(PlacementTest, BannerSequencesByPriority) {
    const Req A{Network::A, Format::Banner}, B{Network::B, Format::Banner};
    struct Step {
        std::vector<Req> loads;
        bool aShown, bShown;
    };
    struct Case {
        ADPiority priority;
        bool aFills;
        std::vector<Step> steps;
    } cases[] = {
        // B first: the first call finds no B banner and asks both; the second shows B and drops A.
        {ADPiority::Vexa, true, {{{B, A}, true, false}, {{}, false, true}}},
        // A first: A is re-requested on every call; once A has loaded, B is hidden.
        {ADPiority::Admob, true, {{{A, B}, true, false}, {{A}, true, false}}},
        // A first but A never fills: B is shown once it has loaded.
        {ADPiority::Admob, false, {{{A, B}, false, false}, {{A}, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "priority " << static_cast<int>(c.priority) << " A fills " << c.aFills);
        Restart();
        Sandbox().SetFill(Network::A, Format::Banner, c.aFills ? 1 : 0);
        MyAdsManager& m = StartManager([&](MyAdsManager& mm) { mm.adPiority = c.priority; });
        Run(3);
        // The steps of a case share one manager, so the second call meets the banners that the
        // first one loaded.
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "call " << i + 1);
            // Cleared for each step, so the expected loads are those of one call and not a running
            // total.
            Sandbox().ClearRequests();
            MM_Ads::LoadShowBanner();
            EXPECT_EQ(Requests(), c.steps[i].loads);
            Run(1);
            EXPECT_EQ(Sandbox().BannerShown(Network::A, Format::Banner), c.steps[i].aShown);
            EXPECT_EQ(Sandbox().BannerShown(Network::B, Format::Banner), c.steps[i].bShown);
        }
        // The flag reports the outcome of A's load, not what is on screen: in the first case it is
        // still true after the second call has dropped A's banner.
        EXPECT_EQ(m.isAdmobBannerLoaded, c.aFills);
    }
}

TEST_F(PlacementTest, ShowHideAndDestroyBanners) {
    Restart();
    MyAdsManager& m = StartManager();
    m.LoadAndShowAdmobBanner();
    m.LoadVexaBanner();
    Run(1);
    m.ShowVexaBanner();
    // Network A comes first in the pair and B second, so (false, true) means that only B's banner
    // is on screen.
    auto both = [&] {
        return std::pair{Sandbox().BannerShown(Network::A, Format::Banner),
                         Sandbox().BannerShown(Network::B, Format::Banner)};
    };
    EXPECT_EQ(both(), std::pair(true, true));
    MM_Ads::HideBanner();
    EXPECT_EQ(both(), std::pair(false, false));
    EXPECT_TRUE(ads_b::Banner::IsLoaded()) << "hiding keeps network B's banner";
    MM_Ads::ShowBanner();
    EXPECT_EQ(both(), std::pair(true, true));
    MM_Ads::DestroyBanner();
    EXPECT_EQ(both(), std::pair(false, true)) << "network B's banner stays on screen";
    EXPECT_TRUE(m.HeldBanner()->Destroyed());
    m.ShowAdmobBanner();  // a destroyed banner stays gone
    EXPECT_EQ(both(), std::pair(false, true));
    EXPECT_TRUE(m.isAdmobBannerLoaded) << "destroying keeps the last load's outcome";
}

TEST_F(PlacementTest, FacadeDoesNothingWithoutItsComponents) {
    Restart();
    // The manager exists here but the app-open component does not, so the facade has to check for
    // that component separately.
    MyAdsManager& m = StartManager({}, /*withAppOpen=*/false);
    MM_Ads::ShowOpenAppAd();  // no app-open component
    EXPECT_TRUE(Requests().empty());
    (void)m;
    Restart();  // the manager of the last run is gone
    ASSERT_EQ(MyAdsManager::Instance(), nullptr);
    MM_Ads::ShowInterstital();
    MM_Ads::ShowRewardedVideo();
    MM_Ads::LoadShowBanner();
    MM_Ads::ShowBanner();
    MM_Ads::HideBanner();
    MM_Ads::DestroyBanner();
    MM_Ads::ShowOpenAppAd();
    // Longer than the 1.1 s interstitial wait, so a show that was merely delayed would be caught
    // as well.
    Run(2);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(Sandbox().AnyFullScreenShown());
}

}  // namespace
}  // namespace hr::testing
