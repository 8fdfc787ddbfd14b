/*
 * Drives a four-card level grid through its scene start, its buttons and rewarded videos, and
 * judges it by the widgets shown, the game state, the store and the count of reward subscriptions.
 * Stored flags are set before Open, because the grid sets up its cards as the scene starts.
 * StartAds also comes before Open, since it loads a scene of its own that would replace the grid.
 * An unlock then takes two steps: ShowRewardedVideo subscribes for a level, and WatchRewardedVideo
 * completes the video and runs the frame that delivers the reward.
 */
#include "game/menus/LevelSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace hr::test {
namespace {

using Prefs = PlayerPrefsManager;

// Four cards, each with its lock and frame, and an overlay for the scene load.
std::string Grid() {
    std::string cards, locks, frames, objects;
    // Each round's objects end in a comma because the Overlay object follows them. The path lists
    // put the comma before every entry but the first, giving "/Canvas/Card0","/Canvas/Card1" with
    // none left over at the end.
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        objects += R"({"name":"Card)" + n + R"(","components":[{"type":"RectTransform"},{"type":"Image"},
                       {"type":"Button"}]},{"name":"Lock)" +
                   n + R"(","active":false},
                      {"name":"Frame)" +
                   n + R"(","active":false},)";
        cards += std::string(i ? "," : "") + "\"/Canvas/Card" + n + "\"";
        locks += std::string(i ? "," : "") + "\"/Canvas/Lock" + n + "\"";
        frames += std::string(i ? "," : "") + "\"/Canvas/Frame" + n + "\"";
    }
    return R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[)" + objects +
           R"({"name":"Overlay","active":false}]},
             {"name":"Grid","components":[{"type":"LevelSelection","NextScene":"MainMenu","PreviousScene":"MainMenu",
              "loadingScreen":"/Canvas/Overlay","lvlCards":[)" +
           cards + R"(],"lockedBg":[)" + locks + R"(],"frames":[)" + frames + "]}]}]}";
}

class GridTest : public MenuTest {
  protected:
    // Loading replaces the live scene, so a second Open builds a new grid from the store and the
    // pointer has to be fetched again.
    void Open() {
        Load(Grid(), "LevelSelection");
        grid = &Get<LevelSelection>("/Grid");
    }
    // Needs both signs, the lock shown and the button dead. IsOpen needs both opposites, so a card
    // in a mixed state is neither locked nor open and fails whichever check is made.
    bool IsLocked(int i) {
        const std::string n = std::to_string(i);
        return Shown("/Canvas/Lock" + n) && !Get<Button>("/Canvas/Card" + n).interactable;
    }
    bool IsOpen(int i) {
        const std::string n = std::to_string(i);
        return !Shown("/Canvas/Lock" + n) && Get<Button>("/Canvas/Card" + n).interactable;
    }
    LevelSelection* grid = nullptr;
};

TEST_F(GridTest, CardsOpenOnlyForAFlagOfOneAndTheFirstIsNeverRead) {
    Prefs::LevelSelectSet(0, 0);  // even a stored 0 for the first card changes nothing
    Prefs::LevelSelectSet(1, 1);
    Prefs::LevelSelectSet(2, 2);  // an edited save: any value but 1 is locked
    Prefs::LevelSelectSet(3, -1);
    Open();
    EXPECT_TRUE(IsOpen(0));
    EXPECT_TRUE(IsOpen(1));
    EXPECT_TRUE(IsLocked(2));
    EXPECT_TRUE(IsLocked(3));
}

TEST_F(GridTest, SelectLevelMarksOnlyItsCardAndAnIndexPastTheGridChoosesTheFirst) {
    struct Case {
        int index, chosen;
        bool logged;
    };
    // The cards are 0 to 3, so 4 is the first index past the end and -1 the first below it; both
    // fall back to level 0 with one log line, while a real choice of 0 logs nothing.
    for (const Case& c : {Case{2, 2, false}, Case{0, 0, false}, Case{3, 3, false}, Case{4, 0, true},
                          Case{-1, 0, true}, Case{12, 0, true}}) {
        SCOPED_TRACE(c.index);
        Open();
        // The log keeps the lines of earlier rounds, so only the difference belongs to this call.
        const int before = log.Count("cards; choosing level 0");
        grid->SelectLevel(c.index);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown("/Canvas/Frame" + std::to_string(i)), i == c.chosen) << i;
        EXPECT_EQ(GameManager::Instance()->currentLevel, c.chosen);
        EXPECT_TRUE(Shown("/Canvas/Overlay"));
        EXPECT_EQ(log.Count("cards; choosing level 0") - before, c.logged ? 1 : 0);
        EXPECT_FALSE(store.HasKey(Prefs::kLevel.Name()));  // the choice is never stored
    }
}

TEST_F(GridTest, NextGoesOnWithTheLevelAsItIs) {
    // The level is set before the grid opens, so this also shows that opening does not reset it.
    GameManager::GetOrCreate().currentLevel = 3;
    Open();
    grid->Next();
    EXPECT_TRUE(Shown("/Canvas/Overlay"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown("/Canvas/Frame" + std::to_string(i)));
    EXPECT_EQ(GameManager::Instance()->currentLevel, 3);
}

TEST_F(GridTest, ARewardedUnlockOpensTheCardAtOnceAndForGood) {
    StartAds();
    Open();
    grid->ShowRewardedVideo(2);
    WatchRewardedVideo();
    // This checks the card on the grid already open; the second Open below checks that the stored
    // flag alone opens it again.
    EXPECT_TRUE(IsOpen(2));
    EXPECT_EQ(Prefs::LevelSelectGet(2), 1);
    EXPECT_FALSE(Shown("/Canvas/Frame2"));  // not chosen, not started
    EXPECT_FALSE(Shown("/Canvas/Overlay"));
    EXPECT_EQ(GameManager::Instance(), nullptr);  // nothing was written into a game state
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 0u);
    Open();  // a later visit
    EXPECT_TRUE(IsOpen(2));
}

TEST_F(GridTest, AnUnlockForAnOpenLevelStoresNothingAndStillUnsubscribes) {
    StartAds();
    Prefs::LevelSelectSet(1, 1);
    Open();
    grid->ShowRewardedVideo(1);
    // Counted after the request and before the reward, so the comparison covers just what the
    // reward writes.
    const std::size_t writes = store.Writes();
    WatchRewardedVideo();
    EXPECT_EQ(store.Writes(), writes);
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 0u);
}

TEST_F(GridTest, AVideoForALockedCardWithAnOddFlagOpensIt) {
    StartAds();
    // A flag of 2 counts as locked, so the reward has to replace it with 1. Treating any value but
    // 0 as already open would store nothing and leave the card shut.
    Prefs::LevelSelectSet(3, 2);
    Open();
    ASSERT_TRUE(IsLocked(3));
    grid->ShowRewardedVideo(3);
    WatchRewardedVideo();
    EXPECT_EQ(Prefs::LevelSelectGet(3), 1);
    EXPECT_TRUE(IsOpen(3));
}

TEST_F(GridTest, AskingAgainBeforeTheVideoCompletesKeepsOneSubscriptionForTheLastLevelAsked) {
    StartAds();
    Open();
    grid->ShowRewardedVideo(2);
    // Skipping ends the first video without a reward, so its subscription is still waiting when
    // level 3 is asked for. The second request must move that subscription to level 3 rather than
    // add another, or one reward would be handled twice.
    sandbox::AdSandbox::Current().Finish(sandbox::Outcome::Skip);
    engine.Frame(kFrame);
    grid->ShowRewardedVideo(3);
    EXPECT_EQ(grid->levelNo, 3);
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 1u);
    WatchRewardedVideo();
    EXPECT_TRUE(IsLocked(2));
    EXPECT_TRUE(IsOpen(3));
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 0u);
}

TEST_F(GridTest, AnUnlockForTheFirstOrAMissingCardShowsNoVideo) {
    StartAds();
    Open();
    // Card 0 is open from the start, 4 is one past the last card and -1 is below the first. None
    // may change levelNo, which stays 0, and each logs one line, hence the 3 after the loop.
    for (int level : {0, 4, -1}) {
        SCOPED_TRACE(level);
        grid->ShowRewardedVideo(level);
        EXPECT_FALSE(sandbox::AdSandbox::Current().AnyFullScreenShown());
        EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 0u);
        EXPECT_EQ(grid->levelNo, 0);
    }
    EXPECT_EQ(log.Count("cannot be unlocked (cards 1..3 can); no video shown"), 3);
}

TEST_F(GridTest, WithNoVideoReadyAnUnlockAsksBothNetworksAndKeepsTheLevelItHad) {
    auto& sandbox = sandbox::AdSandbox::Current();
    // Chosen before StartAds so that the manager's first loads already find no video.
    sandbox.ApplyPreset(sandbox::Preset::None);
    StartAds();
    Open();
    // Drops the requests made while the manager started, leaving those that ShowRewardedVideo
    // causes: one to each network, A before B.
    sandbox.ClearRequests();
    grid->ShowRewardedVideo(2);
    EXPECT_EQ(grid->levelNo, 0);
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 0u);
    std::vector<sandbox::Network> asked;
    for (const auto& r : sandbox.Requests())
        if (r.format == sandbox::Format::Rewarded) asked.push_back(r.network);
    EXPECT_EQ(asked, (std::vector<sandbox::Network>{sandbox::Network::A, sandbox::Network::B}));
}

TEST_F(GridTest, ALeftGridHearsNoLaterReward) {
    StartAds();
    Open();
    grid->ShowRewardedVideo(2);
    // Replacing the scene takes the grid away while its video is still on screen. The subscription
    // must go with it, because the video can still complete and its reward would otherwise reach a
    // grid that no longer exists.
    Load(R"({"objects":[{"name":"Elsewhere"}]})", "MainMenu");
    EXPECT_EQ(MyAdsManager::OnRewardedVideoComplete.Count(), 0u);
    WatchRewardedVideo();
    EXPECT_FALSE(store.HasKey(Prefs::LevelSelectKey(2)));
}

}  // namespace
}  // namespace hr::test
