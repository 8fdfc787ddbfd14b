// Network A calls back on its own thread. Here its thread runs freely (no hand-over wait) and
// floods callbacks while the main thread loads, shows, subscribes, unsubscribes and raises the
// reward event; under ThreadSanitizer this must run clean, and every callback must arrive.
#include <atomic>
#include <thread>

#include "engine/core/SceneObject.h"
#include "game/ads/MainThreadRelay.h"
#include "tests/game/ads/AdsFixture.h"

namespace hr::testing {
namespace {

struct Screen : Component {
    int rewards = 0;
    int pings = 0;
    void Reward() { ++rewards; }
};

TEST_F(AdsTest, NetworkACallbacksFloodFromTheirThreadWhileTheMainThreadWorks) {
    Sandbox().NetworkAThread().SetSynchronous(false);
    for (Format f : {Format::Interstitial, Format::Rewarded, Format::AppOpen})
        Sandbox().SetLatency(Network::A, f, 0);
    MyAdsManager& m = StartManager();
    SceneObject& screenObject = engine->scenes.Active()->AddRoot("Screen");
    Screen& screen = screenObject.AddComponent<Screen>();
    auto relay = std::make_shared<MainThreadRelay>(engine->mainThread);
    auto ping = relay->To(&screen, [](Screen& s, int) { ++s.pings; });

    constexpr int kFlood = 20000;
    std::atomic<int> sent{0};
    Sandbox().NetworkAThread().Run([&] {
        for (int i = 0; i < kFlood; ++i) {
            ping(i);
            sent.fetch_add(1, std::memory_order_relaxed);
        }
    });

    auto& ev = MyAdsManager::OnRewardedVideoComplete;
    double shownAt = -1;
    // 600 frames of work on the main thread; then, on a loaded machine whose network thread is
    // still busy with the flood, frames go on (bounded) until a rewarded video has completed.
    const auto rewardedOnce = [&] { return log.Count("Rewarded ad rewarded the user.") > 0; };
    for (int frame = 0; frame < 600 || (!rewardedOnce() && frame < 100000); ++frame) {
        if (frame < 600) {
            ev.Subscribe(&screen, &Screen::Reward);
            ev.Subscribe(&screen, &Screen::Reward);
            ev.Unsubscribe(&screen, &Screen::Reward);
            if (frame % 2 == 0) ev.Raise();
            if (frame % 3 == 0) m.LoadAdmobInterstitial();
            if (frame % 5 == 0) m.ShowInterstialAds();
            if (frame % 7 == 0) Platform::Current().SetPaused(frame % 14 == 0);
        } else {
            std::this_thread::yield();
        }
        if (!Sandbox().AnyFullScreenShown() && m.IsAdmobRewardedLoaded()) {
            m.ShowAdmobRewarded();
            shownAt = Sandbox().Now();
        } else if (Sandbox().FullScreenShown(Network::A, Format::Rewarded) &&
                   Sandbox().Now() - shownAt >= AdSandbox::kRewardedSeconds) {
            Sandbox().Finish(sandbox::Outcome::Complete);
        } else if (Sandbox().AnyFullScreenShown() &&
                   !Sandbox().FullScreenShown(Network::A, Format::Rewarded)) {
            Sandbox().Finish(sandbox::Outcome::Close);
        }
        engine->Frames(1);
    }
    Sandbox().NetworkAThread().Flush();
    engine->Frames(2);
    EXPECT_EQ(sent.load(), kFlood);
    EXPECT_EQ(screen.pings, kFlood) << "every callback reached the main thread";
    EXPECT_GT(log.Count("Rewarded ad rewarded the user."), 0)
        << "completed rewarded videos raised the event from network A's thread";
    EXPECT_GT(screen.rewards, 300);
    EXPECT_EQ(ev.Count(), 600u);
    relay->Close();
}

TEST_F(AdsTest, CallbacksRaisedAfterTheGameHasGoneAreDropped) {
    Sandbox().NetworkAThread().SetSynchronous(false);
    StartManager();
    engine->Frames(30);    // the start-up loads are on their way
    session->EndEngine();  // the manager and its relay go first
    engine = nullptr;
    Sandbox().NetworkAThread().Flush();
    SUCCEED();
}

}  // namespace
}  // namespace hr::testing
