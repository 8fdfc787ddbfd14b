// Coins paid by the shop and the daily rewards: they stop at the largest balance instead of
// wrapping, a claim lands in one store batch with its claim state, and it writes each changed
// key once.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/WallClock.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/menus/DailyRewardPayout.h"
#include "game/menus/Shop.h"
#include "packages/daily_rewards/DailyRewardsCalendar.h"
#include "tests/Session.h"
#include "tests/game/menus/PanelFixture.h"

namespace hr::test {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();

/// A store that tells which writes came outside a batch and how many batches were committed.
class BatchWatch final : public KeyValueStore {
  public:
    std::int32_t GetInt(const std::string& k, std::int32_t d) override {
        auto it = values.find(k);
        return it == values.end() ? d : it->second;
    }
    void SetInt(const std::string& k, std::int32_t v) override {
        values[k] = v;
        ++writes;
        if (!open) ++loose;
    }
    bool HasKey(const std::string& k) override { return values.count(k) != 0; }
    void DeleteKey(const std::string& k) override { values.erase(k); }
    std::map<std::string, std::int32_t> values;
    int writes = 0, loose = 0, commits = 0;
    bool open = false;

  protected:
    void BeginBatch() override { open = true; }
    void CommitBatch() override {
        open = false;
        ++commits;
    }
};

TEST(Coins, TheShopsRewardStopsAtTheLargestBalance) {
    Session session;
    ScopedMemoryStore store;
    LoadMenuScene(session.engine, "Shop");
    Shop& shop = Find<Shop>(session.engine, "/Canvas/Shop");
    store.store.SetInt("coin", kMax - 50);
    shop.OnRewardedVideoComplete();
    EXPECT_EQ(PlayerPrefsManager::Coin(), kMax);
    shop.OnRewardedVideoComplete();
    EXPECT_EQ(PlayerPrefsManager::Coin(), kMax) << "never wrapped negative";
    EXPECT_EQ(Find<Text>(session.engine, "/Canvas/Shop/Window/Coins/Amount").text, std::to_string(kMax));
}

TEST(Coins, WithoutAnAdManagerTheShopsButtonDoesNothing) {
    Session session;
    ScopedMemoryStore store;
    const std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"instance": "prefabs/ShopPanel.json", "name": "Shop"}]}]})";
    std::vector<LoadError> errors;
    ASSERT_TRUE(LoadMenuScene(session.engine, "Shop", errors, &scene));
    Find<Shop>(session.engine, "/Canvas/Shop").ShowRewardedVideo();
    session.engine.Frames(60);
    EXPECT_FALSE(store.store.HasKey("coin"));
}

class Claim : public ::testing::Test {
  protected:
    Claim() {
        store =
            &static_cast<BatchWatch&>(session.context.Provide<KeyValueStore>(std::make_unique<BatchWatch>()));
        WallClock::Current().Set(*ParseLocalDateTime("2027-01-05T09:00"));
    }
    DailyRewardPayout& Screen() { return Find<DailyRewardPayout>(session.engine, "/Canvas/Daily"); }
    Session session;
    BatchWatch* store = nullptr;
};

TEST_F(Claim, CoinsAndClaimStateLandInOneBatchEachKeyWrittenOnce) {
    LoadMenuScene(session.engine, "DailyRewards");
    const int before = store->writes, commits = store->commits;
    Screen().ClaimPrize();
    EXPECT_EQ(store->writes - before, 3) << "coin, the day of the claim and the calendar's day";
    EXPECT_EQ(store->loose, 0) << "nothing written outside the batch";
    EXPECT_EQ(store->commits - commits, 1);
    EXPECT_EQ(store->values["coin"], 250);
    Screen().ClaimPrize();
    EXPECT_EQ(store->writes - before, 3) << "a second claim the same day writes nothing";
}

TEST_F(Claim, AClaimStopsAtTheLargestBalance) {
    store->values["coin"] = kMax - 10;
    LoadMenuScene(session.engine, "DailyRewards");
    Screen().ClaimPrize();
    EXPECT_EQ(store->values["coin"], kMax);
    EXPECT_EQ(Find<Text>(session.engine, "/Canvas/Daily/Window/Coins/Amount").text, std::to_string(kMax));
    EXPECT_EQ(Find<Text>(session.engine, "/Canvas/Daily/RewardPanel/Box/Text").text, "You got 50 coins!");
}

TEST_F(Claim, AClaimOfNothingWritesOnlyTheClaimState) {
    LoadMenuScene(session.engine, "DailyRewardsZero");
    const int before = store->writes;
    Screen().ClaimPrize();
    EXPECT_EQ(store->writes - before, 2);
    EXPECT_FALSE(store->HasKey("coin"));
    EXPECT_TRUE(store->HasKey(DailyRewardsCalendar::kLastClaimDay.Name()));
}

}  // namespace
}  // namespace hr::test
