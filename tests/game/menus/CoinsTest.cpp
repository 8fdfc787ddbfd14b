// Coins paid by the shop and the daily rewards: they stop at the largest balance instead of
// wrapping, a claim lands in one store batch with its claim state, and it writes each changed
// key once.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/platform/WallClock.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/menus/DailyRewardPayout.h"
#include "game/menus/Shop.h"
#include "packages/daily_rewards/DailyRewardsCalendar.h"
#include "tests/Session.h"
#include "tests/game/menus/PanelFixture.h"

namespace hr::test {
namespace {

// The highest balance an int can hold; one coin more would overflow.
constexpr int kMax = std::numeric_limits<int>::max();

TEST(Coins, TheShopsRewardStopsAtTheLargestBalance) {
    Session session;
    LoadMenuScene(session.engine, "Shop");
    Shop& shop = Find<Shop>(session.engine, "/Canvas/Shop");
    // This leaves room for 50 more coins, so ending at kMax means the shop pays 50 or more. The
    // second reward starts from the limit itself and must leave it unchanged.
    session.store.SetInt("coin", kMax - 50);
    shop.OnRewardedVideoComplete();
    EXPECT_EQ(PlayerPrefsManager::Coin(), kMax);
    shop.OnRewardedVideoComplete();
    EXPECT_EQ(PlayerPrefsManager::Coin(), kMax) << "never wrapped negative";
    EXPECT_EQ(Find<Text>(session.engine, "/Canvas/Shop/Window/Coins/Amount").text, std::to_string(kMax));
}

TEST(Coins, WithoutAnAdManagerTheShopsButtonDoesNothing) {
    Session session;
    const std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"instance": "prefabs/ShopPanel.json", "name": "Shop"}]}]})";
    std::vector<LoadError> errors;
    ASSERT_TRUE(LoadMenuScene(session.engine, "Shop", errors, &scene));
    Find<Shop>(session.engine, "/Canvas/Shop").ShowRewardedVideo();
    // Sixty frames give a late reward time to arrive. The key must then be absent, since a stored
    // 0 would still be a write.
    session.engine.Frames(60);
    EXPECT_FALSE(session.store.HasKey("coin"));
}

class Claim : public ::testing::Test {
  protected:
    // Members are built before this body runs, so the session exists when the clock is set, and
    // the tests load their scenes afterwards on a fixed local day.
    Claim() { WallClock::Current().Set(*ParseLocalDateTime("2027-01-05T09:00")); }
    DailyRewardPayout& Screen() { return Find<DailyRewardPayout>(session.engine, "/Canvas/Daily"); }
    Session session;
    RecordingStore& store = session.store;
};

TEST_F(Claim, CoinsAndClaimStateLandInOneBatchEachKeyWrittenOnce) {
    LoadMenuScene(session.engine, "DailyRewards");
    // The scene load may write too: the difference leaves those writes out of the count, and
    // Forget leaves them out of the batches and the record.
    const std::size_t before = store.Writes();
    store.Forget();
    Screen().ClaimPrize();
    EXPECT_EQ(store.Writes() - before, 3u) << "coin, the day of the claim and the calendar's day";
    EXPECT_EQ(store.Batches(), 1);
    EXPECT_EQ(store.Loose(), 0) << "nothing written outside the batch: " << store.Record();
    // The scene pays 50 for this day, so 250 means a balance of 200 that the test never stored.
    EXPECT_EQ(store.GetInt("coin", 0), 250);
    Screen().ClaimPrize();
    EXPECT_EQ(store.Writes() - before, 3u) << "a second claim the same day writes nothing";
}

TEST_F(Claim, AClaimStopsAtTheLargestBalance) {
    store.SetInt("coin", kMax - 10);
    LoadMenuScene(session.engine, "DailyRewards");
    Screen().ClaimPrize();
    // Only 10 of the 50 coins fit below the limit, yet the panel still names the full reward.
    EXPECT_EQ(store.GetInt("coin", 0), kMax);
    EXPECT_EQ(Find<Text>(session.engine, "/Canvas/Daily/Window/Coins/Amount").text, std::to_string(kMax));
    EXPECT_EQ(Find<Text>(session.engine, "/Canvas/Daily/RewardPanel/Box/Text").text, "You got 50 coins!");
}

TEST_F(Claim, AClaimOfNothingWritesOnlyTheClaimState) {
    LoadMenuScene(session.engine, "DailyRewardsZero");
    const std::size_t before = store.Writes();
    Screen().ClaimPrize();
    // The two writes are the day of the claim and the calendar's day; a reward of zero must not
    // even create the coin key.
    EXPECT_EQ(store.Writes() - before, 2u);
    EXPECT_FALSE(store.HasKey("coin"));
    EXPECT_TRUE(store.HasKey(DailyRewardsCalendar::kLastClaimDay.Name()));
}

}  // namespace
}  // namespace hr::test
