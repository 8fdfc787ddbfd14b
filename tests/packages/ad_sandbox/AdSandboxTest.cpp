// The sandbox model: seeded fills that repeat, latency in unscaled time, the callback thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SessionContext.h"
#include "packages/ad_sandbox/AdSandbox.h"

namespace hr::sandbox {
namespace {

// Installs a sandbox from the seed on each call, so two calls with equal arguments can be compared
// from their first draw. It also replaces the current sandbox, so callers fetch
// AdSandbox::Current() again afterwards.
std::vector<LoadResult> Draws(std::uint64_t seed, Format f, int n, double rate) {
    AdSandbox::Install(SessionContext::Current(), seed);
    AdSandbox::Current().SetFill(Network::A, f, rate);
    std::vector<LoadResult> out;
    for (int i = 0; i < n; ++i) out.push_back(AdSandbox::Current().DecideLoad(Network::A, f, "unit"));
    return out;
}

TEST(Sandbox, FillsRepeatForASeedAndFollowTheRate) {
    const auto a = Draws(42, Format::Rewarded, 200, 0.5);
    EXPECT_EQ(a, Draws(42, Format::Rewarded, 200, 0.5));
    EXPECT_NE(a, Draws(43, Format::Rewarded, 200, 0.5));
    // At a rate of 0.5 about 100 of the 200 draws should fill. The bounds leave 40 either way,
    // more than five standard deviations (about 7 each), and the fixed seed keeps the count the
    // same from run to run.
    const auto filled = std::count(a.begin(), a.end(), LoadResult::Filled);
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
    // The two ends of the range must be exact: at 0 none of the 50 loads fills, at 1 all of them
    // do.
    for (double rate : {0.0, 1.0}) {
        const auto all = Draws(42, Format::Banner, 50, rate);
        EXPECT_EQ(std::count(all.begin(), all.end(), rate == 1 ? LoadResult::Filled : LoadResult::NoFill),
                  50);
    }
}

TEST(Sandbox, OneFormatsLoadsDoNotShiftAnothersDraws) {
    const auto alone = Draws(9, Format::Interstitial, 50, 0.5);
    // Installed again with the same seed because Draws has already used up 50 draws of the
    // previous sandbox.
    AdSandbox::Install(SessionContext::Current(), 9);
    AdSandbox& sb = AdSandbox::Current();
    sb.SetFill(Network::A, Format::Interstitial, 0.5);
    std::vector<LoadResult> mixed;
    for (int i = 0; i < 50; ++i) {
        // The rewarded load before each interstitial one is the disturbance. If the formats shared
        // one sequence, the interstitial loads would get every second draw and mixed would differ
        // from alone.
        sb.DecideLoad(Network::A, Format::Rewarded, "other");
        mixed.push_back(sb.DecideLoad(Network::A, Format::Interstitial, "unit"));
    }
    EXPECT_EQ(mixed, alone);
}

TEST(Sandbox, FailedLoadsLastUntilTheFillIsSetAgain) {
    AdSandbox& sb = AdSandbox::Current();
    sb.SetFail(Network::B, Format::Banner);
    EXPECT_EQ(sb.DecideLoad(Network::B, Format::Banner, "u"), LoadResult::Error);
    EXPECT_EQ(sb.DecideLoad(Network::B, Format::Banner, "u"), LoadResult::Error);
    // Setting a fill lifts the forced failure, and a rate of 1 makes the next result certain
    // whatever the seed.
    sb.SetFill(Network::B, Format::Banner, 1);
    EXPECT_EQ(sb.DecideLoad(Network::B, Format::Banner, "u"), LoadResult::Filled);
}

TEST(Sandbox, TimersRunInUnscaledGameTime) {
    {
        Engine engine;
        engine.clock.SetTimeScale(0);  // a paused game still hears from the networks
        int fired = 0;
        AdSandbox::Current().After(0.5, [&] { ++fired; });
        // Half a second is 30 frames at 60 per second. The checks stand at 29 and 31 frames, so
        // rounding in the summed frame times cannot decide the result.
        engine.Frames(29);
        EXPECT_EQ(fired, 0);
        engine.Frames(2);
        EXPECT_EQ(fired, 1);
    }
}

TEST(Sandbox, CallbackThreadRunsOffTheMainThreadAndStopsCleanly) {
    CallbackThread t;
    std::thread::id ran;
    t.Run([&] { ran = std::this_thread::get_id(); });  // synchronous: done on return
    EXPECT_NE(ran, std::this_thread::get_id());
    int order = 0, first = -1, second = -1;
    // From here Run may return before its callback has run, so first and second are read only
    // after Flush has waited for both.
    t.SetSynchronous(false);
    t.Run([&] { first = order++; });
    t.Run([&] { second = order++; });
    t.Flush();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    t.Stop();
    bool late = false;
    t.Run([&] { late = true; });
    EXPECT_FALSE(late) << "nothing runs after Stop";
}

TEST(Sandbox, CallbackThreadWithoutAThreadRunsEachCallbackInsideRun) {
    // What a build without threads uses: the same order, each callback done when Run returns.
    CallbackThread t(false);
    std::vector<std::string> order;
    t.Run([&] {
        order.push_back("first");
        EXPECT_TRUE(t.OnThisThread());
        // A nested call must run in place instead of queueing behind its caller, which is why
        // "nested" lands between "first" and "first done".
        t.Run([&] { order.push_back("nested"); });  // from the callback itself: at once
        order.push_back("first done");
    });
    EXPECT_FALSE(t.OnThisThread());
    t.SetSynchronous(false);  // nothing to wait for: still done on return
    t.Run([&] { order.push_back("second"); });
    EXPECT_EQ(order, (std::vector<std::string>{"first", "nested", "first done", "second"}));
    t.Flush();
    t.Stop();
    t.Run([&] { order.push_back("late"); });
    EXPECT_EQ(order.size(), 4u) << "nothing runs after Stop";
}

}  // namespace
}  // namespace hr::sandbox
