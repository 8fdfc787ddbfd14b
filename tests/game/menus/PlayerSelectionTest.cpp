/*
 * Runs the garage screen on a scene of three trucks and checks browsing, buying, trying a truck
 * for a rewarded video and the livery worn in play. Three kinds of state meet here: the store
 * keeps the coins, the bought flags and the selected truck, the game state holds the truck in
 * play, and the garage has the index being browsed. Tests fill the store and start the ads before
 * Open, because the garage reads the stored truck as its scene starts and StartAds loads a scene
 * of its own. Later calls are judged by the widgets, the writes and the reward subscriptions.
 */
#include "game/menus/PlayerSelection.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/menus/TruckMaterialSelection.h"
#include "tests/game/menus/MenuFixture.h"

namespace hr::test {
namespace {

using Prefs = PlayerPrefsManager;

// A garage of three trucks (prices 0, 500, 900) with every widget the screen drives.
constexpr const char* kGarage = R"({"objects":[
  {"name":"Truck","components":[{"type":"SpriteRenderer"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Buy","active":false},{"name":"Next"},{"name":"Lock","active":false},
    {"name":"PriceBox","active":false},{"name":"Try","active":false},{"name":"Notice","active":false},
    {"name":"Price","components":[{"type":"Text"}]},{"name":"Coins","components":[{"type":"Text"}]},
    {"name":"Speed","components":[{"type":"Slider"}]},{"name":"Brake","components":[{"type":"Slider"}]},
    {"name":"Torque","components":[{"type":"Slider"}]},{"name":"Handle","components":[{"type":"Slider"}]}]},
  {"name":"Garage","components":[{"type":"PlayerSelection","NextScene":"MainMenu","PreviousScene":"MainMenu",
    "cars":["t0","t1","t2"],
    "carSpecifications":[
      {"price":0,"speed":0.1,"brake":0.2,"torque":0.3,"handle":0.4},
      {"isLocked":true,"price":500,"speed":0.5,"brake":0.5,"torque":0.5,"handle":0.5},
      {"isLocked":true,"price":900,"speed":0.9,"brake":0.8,"torque":0.7,"handle":0.6}],
    "buyBtn":"/Canvas/Buy","nextBtn":"/Canvas/Next","lockIcon":"/Canvas/Lock","priceBox":"/Canvas/PriceBox",
    "tryCarBtn":"/Canvas/Try","noticePanel":"/Canvas/Notice","priceText":"/Canvas/Price",
    "coinText":"/Canvas/Coins","speed":"/Canvas/Speed","brake":"/Canvas/Brake","torque":"/Canvas/Torque",
    "handle":"/Canvas/Handle","truckMat":"/Truck"}]}]})";

class GarageTest : public MenuTest {
  protected:
    // Every call builds a new garage from the store, so the old pointer is replaced as well.
    void Open() {
        Load(kGarage, "PlayerSelection");
        garage = &Get<PlayerSelection>("/Garage");
    }
    std::string Texture() { return Get<SpriteRenderer>("/Truck").material.MainTexture(); }
    // All five widgets have to agree. OpenView asks for the exact opposite of each, so a
    // half-updated screen matches neither view.
    bool LockedView() {
        return Shown("/Canvas/Buy") && Shown("/Canvas/Lock") && Shown("/Canvas/PriceBox") &&
               Shown("/Canvas/Try") && !Shown("/Canvas/Next");
    }
    bool OpenView() {
        return !Shown("/Canvas/Buy") && !Shown("/Canvas/Lock") && !Shown("/Canvas/PriceBox") &&
               !Shown("/Canvas/Try") && Shown("/Canvas/Next");
    }
    PlayerSelection* garage = nullptr;
};

TEST_F(GarageTest, BrowsingRunsInARingBothWays) {
    Open();
    struct Step {
        bool forward;
        int index;
    };
    // With three trucks, going forward from 2 wraps to 0 and going back from 0 wraps to 2. Six
    // steps cross the seam once in each direction and end where they began.
    for (const Step& s :
         {Step{true, 1}, Step{true, 2}, Step{true, 0}, Step{false, 2}, Step{false, 1}, Step{false, 0}}) {
        s.forward ? garage->NextPlayer() : garage->PreviousPlayer();
        SCOPED_TRACE(std::string(s.forward ? "next" : "previous") + " to " + std::to_string(s.index));
        EXPECT_EQ(garage->index, s.index);
        EXPECT_EQ(Texture(), "t" + std::to_string(s.index));
        // Nothing has been bought, so truck 0 alone shows the open view.
        EXPECT_EQ(s.index == 0 ? OpenView() : LockedView(), true);
    }
}

TEST_F(GarageTest, AStoredTruckOutsideTheGarageOpensOnTheFirstWithOneLine) {
    // The trucks are 0 to 2, so -1 and 3 lie just outside. INT_MIN is the far end, where careless
    // arithmetic on the index would overflow.
    for (int stored : {-1, 3, 7, 1000000, INT_MIN}) {
        SCOPED_TRACE(stored);
        Prefs::SelectedTruck(stored);
        // The log runs on across the rounds, so the difference has to be exactly one line per
        // opening.
        const int before = log.Count("is not one of the 3 trucks; showing truck 0");
        Open();
        EXPECT_EQ(garage->index, 0);
        EXPECT_EQ(Texture(), "t0");
        EXPECT_EQ(log.Count("is not one of the 3 trucks; showing truck 0") - before, 1);
        // Stepping back from truck 0 reaches 2, which shows that browsing starts from the
        // corrected index and not from the stored one.
        garage->PreviousPlayer();  // and browsing carries on from there
        EXPECT_EQ(garage->index, 2);
    }
}

TEST_F(GarageTest, OpeningShowsTheStoredTrucksBarsAndPriceButLeavesTheGameStateAlone) {
    GameManager::GetOrCreate().currentPlayer = 1;  // a truck tried earlier in this run
    // The flag marks truck 2 as bought, so it opens without its lock although its specification
    // says isLocked.
    Prefs::TruckSet(2, 1);
    Prefs::SelectedTruck(2);
    Open();
    EXPECT_EQ(Texture(), "t2");
    EXPECT_FLOAT_EQ(Get<Slider>("/Canvas/Speed").Value(), 0.9f);
    EXPECT_FLOAT_EQ(Get<Slider>("/Canvas/Handle").Value(), 0.6f);
    EXPECT_EQ(Get<Text>("/Canvas/Price").text, "900");
    EXPECT_TRUE(OpenView());
    // The stored truck is 2 and the truck in play is 1; merely looking at the garage must not turn
    // the 1 into a 2.
    EXPECT_EQ(GameManager::Instance()->currentPlayer, 1);
}

TEST_F(GarageTest, BuyingNeedsThePriceNeverChargesTwiceAndWritesFlagAndCoinsTogether) {
    struct Case {
        const char* name;
        int coins;
        bool boughtBefore;
        bool bought;
        int coinsAfter;
        bool notice;
    };
    // Truck 1 costs 500. With 1200 coins the sale leaves 700, with exactly 500 it leaves 0, and
    // 499 is refused with the notice. A truck already bought keeps all 5000 coins and brings up no
    // notice.
    const std::vector<Case> cases = {
        {"exactly the price", 500, false, true, 0, false},
        {"more than the price", 1200, false, true, 700, false},
        {"one coin short", 499, false, false, 499, true},
        {"a negative balance from an old save", -20, false, false, -20, true},
        {"already bought", 5000, true, true, 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store lasts for the whole test, so the flag left by an earlier sale has to go or the
        // next case would begin with the truck already bought.
        store.DeleteKey(Prefs::TruckKey(1));
        if (c.boughtBefore) Prefs::TruckSet(1, 1);
        Prefs::Coin(c.coins);
        Open();
        garage->NextPlayer();
        // Taken after the setup and the browsing, and followed by Forget, so that the count and
        // the record hold the purchase alone.
        const std::size_t writes = store.Writes();
        store.Forget();
        garage->OnBuy();
        EXPECT_EQ(Prefs::TruckGet(1) == 1, c.bought);
        EXPECT_EQ(Prefs::Coin(), c.coinsAfter);
        EXPECT_EQ(Shown("/Canvas/Notice"), c.notice);
        // A purchase writes the flag and the coins once each, in one batch (a crash between them
        // must not leave the coins paid and the truck locked); anything else writes nothing.
        const bool sells = c.bought && !c.boughtBefore;
        EXPECT_EQ(store.Writes() - writes, sells ? 2u : 0u);
        // The record shows a batch in braces; for the first case it reads {coin=0 truck1=1}.
        EXPECT_EQ(store.Record(), sells ? "{coin=" + std::to_string(c.coinsAfter) + " truck1=1}" : "");
        if (c.bought) {
            EXPECT_TRUE(OpenView());
            EXPECT_EQ(GameManager::Instance()->currentPlayer, 1);
            EXPECT_EQ(Get<Text>("/Canvas/Coins").text, std::to_string(c.coinsAfter));
        }
        garage->OnBuy();  // a second tap: nothing more
        EXPECT_EQ(Prefs::Coin(), c.coinsAfter);
    }
}

TEST_F(GarageTest, TheFirstTruckIsNeverSoldAndNextStoresOnlyABoughtTruck) {
    // Truck 0 costs nothing, so an unchanged balance alone could not reveal a sale; the missing
    // flag does. Next then leaves no selected truck in the store, because truck 0 was never
    // bought.
    Prefs::Coin(1000);
    Open();
    garage->OnBuy();
    EXPECT_EQ(Prefs::Coin(), 1000);
    EXPECT_FALSE(store.HasKey(Prefs::TruckKey(0)));
    garage->Next();
    EXPECT_FALSE(store.HasKey(PlayerPrefsManager::kSelectedTruck.Name()));
}

TEST_F(GarageTest, TwoTapsOnTryBeforeTheVideoCompletesGiveOneSubscriptionAndOneUnlock) {
    StartAds();
    Open();
    garage->NextPlayer();
    garage->ShowRewardedVideo();
    sandbox::AdSandbox::Current().Finish(sandbox::Outcome::Skip);  // not watched: no reward
    // This frame lets the skipped video close before the second tap. The first subscription is
    // still waiting, so the tap has to reuse it and the count stays at 1.
    engine.Frame(kFrame);
    EXPECT_TRUE(LockedView());
    garage->ShowRewardedVideo();
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 1u);
    EXPECT_TRUE(garage->RewardPending());
    WatchRewardedVideo();
    EXPECT_TRUE(OpenView());
    EXPECT_EQ(GameManager::Instance()->currentPlayer, 1);
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 0u);
    EXPECT_FALSE(store.HasKey(Prefs::TruckKey(1)));  // tried, not bought
}

TEST_F(GarageTest, AGarageThatGoesAwayDropsItsWaitingSubscription) {
    StartAds();
    Open();
    garage->NextPlayer();
    garage->ShowRewardedVideo();
    ASSERT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 1u);
    // Switching the object off is enough to drop the subscription; the scene does not have to be
    // replaced.
    engine.scenes.Find("/Garage")->SetActive(false);
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 0u);
}

TEST_F(GarageTest, WithNoVideoReadyTryAsksBothNetworksAndSubscribesNothing) {
    auto& sandbox = sandbox::AdSandbox::Current();
    // Set before the ads start, so the manager's first loads come back empty and no video is ready
    // for the tap.
    sandbox.ApplyPreset(sandbox::Preset::None);
    StartAds();
    Open();
    garage->NextPlayer();
    // Forgets the start-up requests, so the list below holds only what the tap asked for, network
    // A before network B.
    sandbox.ClearRequests();
    garage->ShowRewardedVideo();
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 0u);
    EXPECT_FALSE(sandbox.AnyFullScreenShown());
    std::vector<sandbox::Network> asked;
    for (const auto& r : sandbox.Requests())
        if (r.format == sandbox::Format::Rewarded) asked.push_back(r.network);
    EXPECT_EQ(asked, (std::vector<sandbox::Network>{sandbox::Network::A, sandbox::Network::B}));
}

TEST_F(GarageTest, TheTruckInPlayWearsTheGameStatesLiveryOrTheFirstWhenItIsNotOne) {
    struct Case {
        int truck;
        std::string texture;
        bool logged;
    };
    // Three textures make 0 to 2 valid. 3, -1 and INT_MAX all fall back to the first texture with
    // one log line each, while a real truck 0 wears the same texture and logs nothing.
    for (const Case& c : {Case{0, "a", false}, Case{2, "c", false}, Case{3, "a", true}, Case{-1, "a", true},
                          Case{INT_MAX, "a", true}}) {
        SCOPED_TRACE(c.truck);
        // Set before the load, because the truck is dressed while the scene starts.
        GameManager::GetOrCreate().currentPlayer = c.truck;
        const int before = log.Count("dressing the truck as truck 0");
        Load(R"({"objects":[{"name":"Truck","components":[{"type":"SpriteRenderer"},
                 {"type":"TruckMaterialSelection","material":"/Truck","texture":["a","b","c"]}]}]})",
             "Gameplay");
        EXPECT_EQ(Get<SpriteRenderer>("/Truck").material.MainTexture(), c.texture);
        EXPECT_EQ(log.Count("dressing the truck as truck 0") - before, c.logged ? 1 : 0);
    }
}

TEST_F(GarageTest, AStatOutsideZeroToOneIsALoadError) {
    const std::vector<std::string> errors = LoadErrors(R"({"objects":[{"name":"Garage","components":[
        {"type":"PlayerSelection","carSpecifications":[{"speed":1.5},{"handle":-0.1},{"brake":1}]}]}]})");
    // The limits belong to the range, so the brake of 1 is accepted and two errors remain,
    // reported in the order of the list.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("carSpecifications[0].speed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("the number 1.5 is outside the range 0..1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("carSpecifications[1].handle"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace hr::test
