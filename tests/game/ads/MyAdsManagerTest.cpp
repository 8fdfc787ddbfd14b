// The ad manager's per-network layer: start-up loads, identifiers by mode, automatic reloads,
// network B's listener states and the reward event.
#include "engine/core/SceneObject.h"
#include "tests/game/ads/AdsFixture.h"

namespace hr::testing {
namespace {

/// Counts raises of the reward event.
struct RewardCounter : Component {
    // Starts at zero in each table case, since the tests add a new counter after every Restart.
    int calls = 0;
    void Hit() { ++calls; }
};

TEST_F(AdsTest, FirstLoadsGoOutAfterPointFourSecondsInOrderWithNoBanner) {
    StartManager();
    engine->Frames(23);  // 0.383 s
    EXPECT_TRUE(Requests().empty());
    engine->Frames(2);  // past 0.4 s
    const std::vector<Req> want = {{Network::A, Format::Rewarded},
                                   {Network::A, Format::Interstitial},
                                   {Network::B, Format::Interstitial},
                                   {Network::B, Format::Rewarded},
                                   {Network::A, Format::AppOpen}};
    EXPECT_EQ(Requests(), want);
    Run(1);
    EXPECT_EQ(Requests(), want) << "no banner and nothing else is asked for at start";
    EXPECT_TRUE(log.Contains("Vexa Ads initialization complete."));
}

TEST_F(AdsTest, StartUpLoadsWaitForGameTimeAndSkipAMissingAppOpenComponent) {
    StartManager({}, /*withAppOpen=*/false);
    // With the time scale at zero, two seconds of frames add no game time, so the delayed call
    // never comes due. Back at 1, half a second passes the 0.4 s mark and four loads go out, the
    // usual five less the app-open one.
    engine->clock.SetTimeScale(0);
    Run(2);
    EXPECT_TRUE(Requests().empty()) << "the start-up call is a delayed call in game time";
    engine->clock.SetTimeScale(1);
    Run(0.5);
    EXPECT_EQ(Requests().size(), 4u);
}

TEST_F(AdsTest, NetworkAUnitsFollowTheModeAndNetworkBUnitsNever) {
    struct Case {
        ADS mode;
        std::vector<std::string> want;
    } cases[] = {
        {ADS::Test,
         {"ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/1033173712",
          "Interstitial_Android", "Rewarded_Android", "ca-app-pub-3940256099942544/9257395921"}},
        {ADS::Live,
         {"live-rewarded", "live-interstitial", "Interstitial_Android", "Rewarded_Android", "live-open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Restart();
        // Live ids are filled in for both modes, so the Test row shows that they are ignored, not
        // merely absent. The app-open component has its own mode and must be switched as well.
        MyAdsManager& m = StartManager([&](MyAdsManager& mm) {
            mm.AdMode = c.mode;
            mm.admobBannerId = "live-banner";
            mm.admobInterstitialId = "live-interstitial";
            mm.admobRewardedId = "live-rewarded";
            auto* open = mm.Object().GetComponent<AppOpenAds>();
            open->AdMode = c.mode;
            open->admobApOpenId = "live-open";
        });
        // Half a second is enough for the requests to go out at 0.4 s; the test doesn't need them
        // to fill.
        Run(0.5);
        EXPECT_EQ(RequestedUnits(), c.want);
        m.LoadAndShowAdmobBanner();
        // The banner isn't part of the start-up loads, so its request is the last in the list.
        EXPECT_EQ(RequestedUnits().back(),
                  c.mode == ADS::Live ? "live-banner" : "ca-app-pub-3940256099942544/6300978111");
        EXPECT_TRUE(ads_b::TestMode()) << "network B's test mode is its own field";
    }
}

TEST_F(AdsTest, ThreeFailedLoadsGiveTwoReloadsAndALaterFailureNone) {
    struct Case {
        Format format;
        const char* error;
        // Starts one more load of the row's format by hand, so that one loop body serves both
        // formats.
        std::function<void(MyAdsManager&)> loadAgain;
    } cases[] = {
        {Format::Interstitial, "interstitial ad failed to load an ad with error : ",
         [](MyAdsManager& m) { m.LoadAdmobInterstitial(); }},
        {Format::Rewarded,
         "Rewarded ad failed to load an ad with error : ", [](MyAdsManager& m) { m.LoadAdmobRewarded(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sandbox::FormatName(c.format));
        Restart();
        Sandbox().SetFail(Network::A, c.format);
        MyAdsManager& m = StartManager();
        // Filters by network as well as format, because network B requests the same two formats at
        // start-up.
        auto count = [&] {
            int n = 0;
            for (const Req& r : Requests()) n += r == Req{Network::A, c.format};
            return n;
        };
        Run(3);
        EXPECT_EQ(count(), 3) << "the first load and two automatic reloads";
        EXPECT_EQ(log.Count(c.error), 3);
        for (const LogLine& l : log.Lines())
            if (l.text.find(c.error) != std::string::npos) {
                EXPECT_EQ(l.level, LogLevel::Error);
            }
        // The three failures so far have used up the automatic reloads. This load is sent, fails,
        // and is left at that, so the count goes from 3 to 4 and no further.
        c.loadAgain(m);
        Run(2);
        EXPECT_EQ(count(), 4) << "a fourth failure is not reloaded";
        EXPECT_EQ(log.Count(c.error), 4);
    }
}

// A held ad is not the same as a ready one. Starting a load destroys the held ad first, and if the
// load fails the manager still holds that same destroyed object, so callers must ask whether it is
// loaded, not whether it is null.
TEST_F(AdsTest, AFailedLoadKeepsTheHeldAdAndADestroyedAdIsNeverReady) {
    MyAdsManager& m = StartManager();
    RunPastStartLoads();
    ASSERT_TRUE(m.IsAdmobInterstitialLoaded());
    auto held = m.HeldInterstitial();
    Sandbox().SetFail(Network::A, Format::Interstitial);
    m.LoadAdmobInterstitial();
    EXPECT_FALSE(m.IsAdmobInterstitialLoaded()) << "the held one is destroyed before the new request";
    // Long enough for the failed load and its automatic reloads to run out, so the checks below
    // see the settled state.
    Run(3);
    EXPECT_EQ(m.HeldInterstitial(), held);
    EXPECT_FALSE(m.IsAdmobInterstitialLoaded());
    m.ShowAdmobInterstitial();
    Run(0.1);
    EXPECT_FALSE(Sandbox().AnyFullScreenShown()) << "a destroyed ad shows nothing";
}

// No frame runs in this test, so the start-up call has not happened and the single request can
// only come from the direct call.
TEST_F(AdsTest, LoadRewardedWithNothingHeldRequestsAtOnce) {
    MyAdsManager& m = StartManager();
    EXPECT_EQ(m.HeldRewarded(), nullptr);
    m.LoadAdmobRewarded();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0], (Req{Network::A, Format::Rewarded}));
}

// Only a completed video raises the event, but all three endings close the ad, and closing is what
// triggers the one reload.
TEST_F(AdsTest, NetworkARewardedRaisesTheEventOnceAndReloadsWhenClosed) {
    struct Case {
        sandbox::Outcome outcome;
        int raises;
    } cases[] = {{sandbox::Outcome::Complete, 1}, {sandbox::Outcome::Skip, 0}, {sandbox::Outcome::Close, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        Restart();
        MyAdsManager& m = StartManager();
        auto& counter = m.Object().AddComponent<RewardCounter>();
        MyAdsManager::OnRewardedVideoComplete.Subscribe(&counter, &RewardCounter::Hit);
        RunPastStartLoads();
        ASSERT_TRUE(m.IsAdmobRewardedLoaded());
        // Drops the start-up requests, so the comparison at the end of the case sees only the
        // reload.
        Sandbox().ClearRequests();
        m.ShowAdmobRewarded();
        EXPECT_TRUE(Sandbox().FullScreenShown(Network::A, Format::Rewarded));
        // The video plays for its full length and a little more, so the three cases differ only in
        // the outcome given to Finish.
        Run(AdSandbox::kRewardedSeconds + 0.1);
        EXPECT_EQ(Sandbox().Finish(c.outcome), "");
        // Network A's callbacks reach the game in a later frame, so the counter and the log are
        // read only after a few more frames. The network B test needs no such wait.
        Run(0.1);
        EXPECT_EQ(counter.calls, c.raises);
        EXPECT_EQ(log.Contains("Rewarded ad rewarded the user. Type: Reward, amount: 1."), c.raises == 1);
        EXPECT_TRUE(log.Contains("Rewarded ad full screen content closed."));
        EXPECT_TRUE(log.Contains("Rewarded ad paid 1500 USD."));
        EXPECT_EQ(Requests(), (std::vector<Req>{{Network::A, Format::Rewarded}}))
            << "the closed handler reloads";
    }
}

// Default stream formatting would turn 2500000 into 2.5e+06 and 1e21 into 1e+21. The table covers
// whole, fractional, very large and small amounts.
TEST_F(AdsTest, RewardAmountsAreLoggedAsPlainNumbers) {
    struct Case {
        double amount;
        const char* shown;
    };
    for (const Case& c : {Case{1, "1"}, Case{2.5, "2.5"}, Case{2500000, "2500000"},
                          Case{1e21, "1000000000000000000000"}, Case{0.0001, "0.0001"}}) {
        SCOPED_TRACE(c.shown);
        Restart();
        Sandbox().rewardAmount = c.amount;
        MyAdsManager& m = StartManager();
        RunPastStartLoads();
        m.ShowAdmobRewarded();
        Run(AdSandbox::kRewardedSeconds + 0.1);
        ASSERT_EQ(Sandbox().Finish(sandbox::Outcome::Complete), "");
        Run(0.1);
        // The full stop after the number closes the match, so an amount of 1 can't be satisfied by
        // a longer number that begins with 1.
        EXPECT_TRUE(log.Contains(std::string("Type: Reward, amount: ") + c.shown + "."));
        EXPECT_FALSE(log.Contains("e+")) << "never in exponent form";
    }
}

// The two unit kinds treat outcomes differently. A rewarded ad raises the event and reloads only
// when completed, while an interstitial reloads after a skip too and never raises it. A failed
// show reloads neither.
TEST_F(AdsTest, NetworkBCompletionStates) {
    using S = sandbox::Outcome;
    struct Case {
        bool rewardedUnit;
        S outcome;
        int raises;
        bool reloads;
        // The loaded flag as it stands right after the ad ends. Showing an ad does not clear it,
        // and a reload has had no time to answer, so it stays true unless the show failed.
        bool flagAfter;
        const char* line;
    } cases[] = {
        {true, S::Complete, 1, true, true, "Vexa Ads Rewarded Ad Completed"},
        {true, S::Skip, 0, false, true, nullptr},
        {true, S::Close, 0, false, true, nullptr},  // an undetermined outcome
        {true, S::FailShow, 0, false, false, "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR"},
        {false, S::Complete, 0, true, true, "Vexa Interstial Ads Completed"},
        {false, S::Skip, 0, true, true, "Vexa Interstial Ads Completed"},
        {false, S::FailShow, 0, false, false, "Ad Failed To Show: Interstitial_Android"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewardedUnit ? "rewarded " : "interstitial ") +
                     std::to_string(static_cast<int>(c.outcome)));
        Restart();
        MyAdsManager& m = StartManager();
        auto& counter = m.Object().AddComponent<RewardCounter>();
        MyAdsManager::OnRewardedVideoComplete.Subscribe(&counter, &RewardCounter::Hit);
        RunPastStartLoads();
        ASSERT_TRUE(m.isVexaRewardedLoaded && m.isVexaInterstialLoaded);
        Sandbox().ClearRequests();
        if (c.rewardedUnit)
            m.ShowVexaRewarded();
        else
            m.ShowVexaInterstitial();
        Run(AdSandbox::kRewardedSeconds + 0.1);
        EXPECT_EQ(Sandbox().Finish(c.outcome), "");
        // Checked straight after Finish with no frame between: network B's listener calls arrive
        // within it.
        EXPECT_EQ(counter.calls, c.raises);
        const Req unit{Network::B, c.rewardedUnit ? Format::Rewarded : Format::Interstitial};
        // A reload must ask for the unit that was just shown and nothing else; without one the
        // list must be empty.
        EXPECT_EQ(Requests(), c.reloads ? std::vector<Req>{unit} : std::vector<Req>{});
        EXPECT_EQ(c.rewardedUnit ? m.isVexaRewardedLoaded : m.isVexaInterstialLoaded, c.flagAfter);
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line)) << c.line;
        }
        // Network B's failures are logged as Info too, unlike network A's failed loads, which are
        // logged as errors.
        for (const LogLine& l : log.Lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
    }
}

// Calls the listener methods directly, without running a frame, so no real load result can touch
// the flags. A unit name that matches neither configured unit is logged and changes no flag.
TEST_F(AdsTest, NetworkBLoadResultsSetAndClearOnlyTheirOwnUnit) {
    MyAdsManager& m = StartManager();
    m.OnVexaAdsAdLoaded("Interstitial_Android");
    m.OnVexaAdsAdLoaded("Other_Unit");
    EXPECT_TRUE(m.isVexaInterstialLoaded);
    EXPECT_FALSE(m.isVexaRewardedLoaded);
    EXPECT_TRUE(log.Contains("Ad Loaded: Other_Unit"));
    m.OnVexaAdsFailedToLoad("Interstitial_Android", ads_b::LoadError::NoFill, "none");
    EXPECT_FALSE(m.isVexaInterstialLoaded);
    EXPECT_TRUE(log.Contains("Ad Failed To Load: Interstitial_Android"));
    EXPECT_TRUE(log.Contains("Error loading Ad Unit Interstitial_Android: NO_FILL - none"));
    m.OnInitializationFailed(ads_b::InitializationError::InvalidArgument, "bad id");
    EXPECT_TRUE(log.Contains("Vexa Ads Initialization Failed: INVALID_ARGUMENT - bad id"));
}

TEST_F(AdsTest, ASecondManagerDestroysItsOwnObject) {
    MyAdsManager& first = StartManager();
    engine->Frames(1);
    auto later = std::make_unique<Scene>("MainMenu");
    SceneObject& dup = later->AddRoot("AdsManager");
    dup.AddComponent<MyAdsManager>();
    engine->scenes.Replace(std::move(later));
    // The duplicate's object is removed by the end of this frame. The scene then has no roots, as
    // the persistent first manager is not counted among them.
    engine->Frames(1);
    EXPECT_EQ(MyAdsManager::Instance(), &first);
    EXPECT_EQ(engine->scenes.Active()->Roots().size(), 0u);
    EXPECT_TRUE(first.Object().IsPersistent());
    EXPECT_TRUE(first.Object().IsLive()) << "the first survived the scene change";
    Run(1);
    // A second start-up call would have added four more requests, since the duplicate has no
    // app-open component beside it.
    EXPECT_EQ(Requests().size(), 5u) << "only the first manager's start-up loads went out";
}

// The reward event: a handler component that counts and may change the list while raised.
struct Handler : Component {
    int calls = 0;
    // Runs inside the raise, after the call is counted, so a test can change the subscriber list
    // while it is being walked.
    std::function<void()> during;
    void Reward() {
        ++calls;
        if (during) during();
    }
    // A second method with the same signature, used to show that unsubscribing compares the method
    // as well as the object.
    void Other() {}
};

TEST_F(AdsTest, RewardEventDuplicatesRemoveLastEqualAndSnapshot) {
    auto& ev = MyAdsManager::OnRewardedVideoComplete;
    StartManager();
    SceneObject& o = engine->scenes.Active()->AddRoot("Screen");
    auto& a = o.AddComponent<Handler>();
    auto& b = o.AddComponent<Handler>();

    ev.Raise();  // nobody: nothing happens

    ev.Subscribe(&a, &Handler::Reward);
    ev.Subscribe(&a, &Handler::Reward);
    ev.Raise();
    EXPECT_EQ(a.calls, 2) << "a handler subscribed twice runs twice";

    // Removes one of the two equal entries, not both, so the next raise adds 1 to the 2 calls so
    // far.
    ev.Unsubscribe(&a, &Handler::Reward);
    ev.Unsubscribe(&a, &Handler::Other);  // not in the list: nothing
    ev.Unsubscribe(&b, &Handler::Reward);
    ev.Raise();
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(ev.Count(), 1u);

    // Changes made while raised count from the next raise.
    ev.Clear();
    a.calls = 0;
    ev.Subscribe(&a, &Handler::Reward);
    ev.Subscribe(&b, &Handler::Reward);
    // The change happens during the first raise only, because the hook clears itself. That must
    // stay the last statement: it destroys the running lambda together with its captures.
    a.during = [&] {
        ev.Unsubscribe(&b, &Handler::Reward);
        ev.Subscribe(&a, &Handler::Reward);
        a.during = nullptr;
    };
    ev.Raise();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1) << "b was in the list when the raise began";
    // The first raise walked the list as it was, a then b, for one call each. The list is now a
    // twice, so this raise takes a from 1 to 3 and leaves b at 1.
    ev.Raise();
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 1);
}

TEST_F(AdsTest, RewardEventSkipsHandlersWhoseComponentIsGone) {
    auto& ev = MyAdsManager::OnRewardedVideoComplete;
    StartManager();
    SceneObject& keep = engine->scenes.Active()->AddRoot("Keep");
    auto& kept = keep.AddComponent<Handler>();
    SceneObject& gone = engine->scenes.Active()->AddRoot("Gone");
    // The handler that will disappear is subscribed first, so the raise has to pass over it and
    // still reach the one behind it.
    ev.Subscribe(&gone.AddComponent<Handler>(), &Handler::Reward);
    ev.Subscribe(&kept, &Handler::Reward);
    engine->Destroy(gone);
    // Destroy is followed by a frame so that the object and its component are really gone before
    // the event is raised. Nothing unsubscribes the handler; the event itself has to notice.
    engine->Frames(1);
    ev.Raise();  // the gone handler would touch freed memory if called
    EXPECT_EQ(kept.calls, 1);
}

}  // namespace
}  // namespace hr::testing
