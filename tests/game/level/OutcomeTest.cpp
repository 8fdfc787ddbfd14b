// The level's outcome on the fixture level: the win with its reward and time bonus, the unlock
// rule, the failure, the panels' ways on, and the three rewarded options over the ad sandbox
// (with the ad manager of a start-up scene alive beside the level, as in the game).
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/AudioBackend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/level/GameController.h"
#include "packages/ad_sandbox/AdSandbox.h"
#include "tests/game/level/LevelTestSupport.h"

namespace hr {
namespace {

using sandbox::AdSandbox;
using sandbox::Format;
using sandbox::Network;
using sandbox::Outcome;
using test::Get;
using test::Obj;

// Run turns seconds into a count of these steps, so the waits below come down to whole frames at
// 60 a second.
constexpr double kFrame = 1.0 / 60;

// What a start-up scene holds for the ads: the manager and its loading panel.
constexpr const char* kAdsScene = R"({ "objects": [
  { "name": "AdsManager", "components": [
      { "type": "MyAdsManager", "vexaId": "5000001", "bannerAdUnit": "Banner_Android",
        "interstitialAdUnit": "Interstitial_Android", "rewardedAdUnit": "Rewarded_Android",
        "adLoadingPanel": "/AdsManager/LoadingPanel" } ],
    "children": [ { "name": "LoadingPanel", "active": false } ] } ] })";

// Each test gets its own session, but the cases looped inside one test share it. Coins, stored
// keys and log lines therefore carry over from case to case, which is why the loops take a
// baseline first or delete keys, and compare differences.
class OutcomeTest : public ::testing::Test {
  protected:
    // The game manager is reached through a static instance, so a new one is put in place for each
    // test; otherwise the level index one test sets would still be there in the next.
    OutcomeTest() { GameManager::SetInstance(std::make_unique<GameManager>()); }

    /// The ad manager of a start-up scene, its first loads filled (they fill 0.5 s after the
    /// manager asks at 0.4 s).
    void StartAds() {
        // The first loads are filled about 0.9 s in (0.4 + 0.5), so 1.2 s leaves a margin and a
        // video is ready when this returns. Tests that change the fill rates must do so before
        // calling this.
        test::LoadScene(engine, kAdsScene, "Splash");
        Run(1.2);
    }
    /// The fixture level from its first frame, for the level index given.
    GameController& StartLevel(int level = 0) {
        // The index is set before the load so that the scene starts with it. Tests that assign
        // currentLevel after this call start the scene as level 0 and change only what the
        // controller reads later.
        GameManager::Instance()->currentLevel = level;
        test::LoadFixtureLevel(engine);
        engine.Frame(kFrame);
        return Controller();
    }
    // Looked up afresh on each call, because a reload puts a new controller in the scene; a
    // reference kept from before the reload must not be used to reach it.
    GameController& Controller() { return Get<GameController>(engine, "/Gameplay"); }
    GameManager& Game() { return *GameManager::Instance(); }
    AdSandbox& Sandbox() { return AdSandbox::Current(); }
    MyAdsManager& Ads() { return *MyAdsManager::Instance(); }

    std::string Shown(const char* label) { return Get<Text>(engine, label).text; }
    bool Active(const char* path) { return Obj(engine, path).ActiveInHierarchy(); }
    // Adding 0.5 rounds to the nearest frame, so a quotient that lands just under a whole number
    // is not cut down by one: 1.2 s gives 72 frames, not 71.
    void Run(double seconds) { engine.Frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    bool Heard(const std::string& clip) {
        for (const HeardSound& s : AudioOutput::Heard())
            if (s.clip == clip) return true;
        return false;
    }
    /// Completes the rewarded video now shown, once it has run its seconds; network A's reward
    /// comes through the main-thread queue, so a frame follows.
    void CompleteVideo() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run and may fail as a consequence. The first failure reported is
        // the one to read.
        ASSERT_TRUE(Sandbox().FullScreenShown(Network::A, Format::Rewarded) ||
                    Sandbox().FullScreenShown(Network::B, Format::Rewarded))
            << "no rewarded video is shown";
        Run(AdSandbox::kRewardedSeconds + 0.1);
        ASSERT_EQ(Sandbox().Finish(Outcome::Complete), "");
        engine.Frame(kFrame);
    }
    void SkipVideo() {
        ASSERT_TRUE(Sandbox().AnyFullScreenShown());
        ASSERT_EQ(Sandbox().Finish(Outcome::Skip), "");
        Run(1);  // the skipped network loads again
    }
    // The handlers waiting for a completed video sit on a static event, which outlives any one
    // scene or controller. A count of 0 shows that nothing is left to be paid by a later video.
    std::size_t Waiting() { return MyAdsManager::OnRewardedVideoComplete.Count(); }
    /// Wins, waits for the win panel and closes the interstitial that follows it.
    void WinAndCloseTheInterstitial(GameController& gc) {
        gc.LevelWin();
        // The panel comes after the win delay, and the interstitial about a second after the
        // panel, so 1.2 s more covers both. This needs StartAds beforehand and a running time
        // scale, since the delay stands still in a pause.
        Run(GameController::kWinPanelDelay + 1.2);
        ASSERT_TRUE(Active("/Canvas/WinPanel"));
        ASSERT_EQ(Sandbox().Finish(Outcome::Close), "");
        engine.Frame(kFrame);
    }

    // Must stay the first of these members: the references below are bound to parts of it, and
    // members are initialised in the order they are declared.
    test::Session session;
    Engine& engine = session.engine;
    LogCapture& log = session.log;
    test::RecordingStore& store = session.store;
};

// Each bonus step is worth 20 coins. A new controller holds three steps; time strictly between 60
// and 120 s sets two, and less than 60 s sets one. Exactly 60 s changes nothing, so on a fresh
// level it pays the full 60, more than 119.9 s does.
TEST_F(OutcomeTest, WinPaysRewardAndTimeBonusAtOnceAndShowsThePanelLater) {
    struct Case {
        float timeLeft;
        int bonus;
    } cases[] = {{150, 60}, {120, 60}, {119.9f, 40}, {90, 40}, {60, 60}, {59.9f, 20}, {30, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.timeLeft << " s left");
        GameController& gc = StartLevel();
        const int before = PlayerPrefsManager::Coin();
        // The log keeps the lines of earlier cases, so only the increase over this count belongs
        // to the present win.
        const int completed = log.Count("level_completed");
        gc.SetTime(c.timeLeft);
        gc.LevelWin();

        EXPECT_EQ(Shown("/Canvas/WinPanel/LevelReward"), "100");
        EXPECT_EQ(Shown("/Canvas/WinPanel/Bonus"), std::to_string(c.bonus));
        EXPECT_EQ(Shown("/Canvas/WinPanel/Total"), std::to_string(100 + c.bonus));
        EXPECT_EQ(PlayerPrefsManager::Coin(), before + 100 + c.bonus) << "paid at the moment of the win";
        EXPECT_FALSE(gc.timerOn);
        EXPECT_TRUE(Heard("win"));
        EXPECT_FALSE(Active("/Canvas/WinPanel"));

        // The delay is 1.5 s, or 90 frames. This runs 88 and finds no panel, and the three frames
        // further down reach 91, so the panel is pinned to within a frame or so of its time.
        Run(1.5 - 2 * kFrame);
        EXPECT_FALSE(Active("/Canvas/WinPanel"));
        EXPECT_TRUE(Active("/Canvas/InGame"));
        // The coins are paid at the win, but the completion is logged only when the panel appears.
        EXPECT_EQ(log.Count("level_completed"), completed);
        Run(3 * kFrame);
        EXPECT_TRUE(Active("/Canvas/WinPanel"));
        EXPECT_FALSE(Active("/Canvas/InGame"));
        EXPECT_FALSE(Active("/Canvas/Controls"));
        EXPECT_EQ(log.Count("progression Complete level_completed:level_completed score 1"), completed + 1);
        EXPECT_EQ(gc.timeLeft, c.timeLeft) << "the countdown stopped at the win";
    }
}

TEST_F(OutcomeTest, ASecondWinPaysAgainAndKeepsTheEarlierBonus) {
    GameController& gc = StartLevel();
    gc.SetTime(90);
    gc.LevelWin();
    // With 90 s left the first win set the count to 2 and paid 100 + 40. The second pays the same
    // 140, where a fresh controller at 60 s would have paid 160. From the starting 200 coins that
    // makes 480.
    gc.SetTime(60);  // exactly 60 s keeps the count the earlier win left
    gc.LevelWin();
    EXPECT_EQ(gc.bonusCount, 2);
    EXPECT_EQ(PlayerPrefsManager::Coin(), 200 + 140 + 140);
    Run(1.6);
    EXPECT_EQ(log.Count("level_completed:level_completed"), 2);

    EXPECT_EQ(GameController::BonusSteps(200, 1), 1) << "above 120 s the count stays";
    EXPECT_EQ(GameController::BonusSteps(60.01f, 3), 2);
}

// The furthest level and its flag land in one batch, so a crash between them cannot leave a
// level reached but locked.
TEST_F(OutcomeTest, WinUnlocksTheNextLevelOnlyBeyondTheFurthestInOneBatch) {
    // Winning a level unlocks the next one when the furthest level is not already beyond the one
    // played: 3 with furthest 3 writes 4, while 3 with furthest 4 writes nothing. Level 9 is the
    // last, so winning it unlocks nothing whatever the furthest is.
    struct Case {
        int level;     // played, as the game state has it at the win
        int furthest;  // "level" before the win
        bool unlocks;  // level + 1 is written, with its flag
    } cases[] = {{3, 2, true}, {3, 3, true},  {3, 4, false}, {3, 6, false},
                 {0, 0, true}, {9, 0, false}, {9, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", furthest " << c.furthest);
        const std::string flag = PlayerPrefsManager::LevelSelectKey(c.level + 1);
        // An earlier case may have stored this flag, and HasKey below has to tell a flag written
        // by this win from one left over.
        store.DeleteKey(flag);
        PlayerPrefsManager::Level(c.furthest);
        GameController& gc = StartLevel();
        Game().currentLevel = c.level;  // the unlock reads the game state at the win
        // Taken after the set-up has done its own writes, so that the difference and the record
        // cover the win alone.
        const std::size_t writes = store.Writes();
        store.Forget();
        gc.LevelWin();
        Run(1.6);
        EXPECT_EQ(PlayerPrefsManager::Level(), c.unlocks ? c.level + 1 : c.furthest);
        EXPECT_EQ(store.HasKey(flag), c.unlocks);
        EXPECT_EQ(PlayerPrefsManager::LevelSelectGet(c.level + 1), c.unlocks ? 1 : 0);
        // An unlock makes three writes: the coins, the level and its flag. Otherwise the coins are
        // the only one.
        EXPECT_EQ(store.Writes() - writes, c.unlocks ? 3u : 1u) << "the coins, and the unlock when due";
        const std::string next = std::to_string(c.level + 1);
        const std::string paid = "coin=" + std::to_string(PlayerPrefsManager::Coin());
        // Braces in the record mark one batch. For level 3 with an unlock it reads the coin entry,
        // then {level=4 levelselect4=1}; the payment comes first and stands outside the batch.
        EXPECT_EQ(store.Record(),
                  c.unlocks ? paid + " {level=" + next + " levelselect" + next + "=1}" : paid);
    }
}

TEST_F(OutcomeTest, NextAdvancesTheLevelOnceAndReloadsButNotPastTheLast) {
    // At level 9 the index stays where it is, yet the scene is still loaded again.
    struct Case {
        int level, after;
    } cases[] = {{3, 4}, {8, 9}, {9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        GameController& gc = StartLevel();
        Game().currentLevel = c.level;
        gc.Next();
        gc.Next();  // a second tap while the first load is pending
        EXPECT_EQ(Game().currentLevel, c.after);
        EXPECT_TRUE(Active("/Canvas/Loading"));
        Run(2 + 2 * kFrame);
        // Only the address of gc is used from here on, because the reload has replaced the
        // controller it refers to.
        EXPECT_NE(&Controller(), &gc) << "the gameplay scene was loaded again";
        EXPECT_FALSE(Active("/Canvas/Loading"));
        EXPECT_EQ(Game().currentLevel, c.after);
    }
}

TEST_F(OutcomeTest, RestartReloadsAndHomeGoesBack) {
    GameController& gc = StartLevel();
    gc.Restart();
    Run(2 + 2 * kFrame);
    EXPECT_NE(&Controller(), &gc);
    EXPECT_EQ(Game().currentLevel, 0);
    // Called on the controller of the reloaded scene, not on gc, which belongs to the scene before
    // the restart.
    Controller().Home();
    Run(2 + 2 * kFrame);
    EXPECT_EQ(engine.scenes.Active()->Name(), "LevelSelection");
}

TEST_F(OutcomeTest, FailureFreezesThePlayerAndTheCountdownRunsOn) {
    GameController& gc = StartLevel();
    gc.SetTime(100);
    gc.LevelFailed();
    EXPECT_TRUE(Get<Rigidbody>(engine, "/Player").isKinematic);
    EXPECT_TRUE(Heard("loose"));
    EXPECT_TRUE(Active("/Canvas/FailedPanel"));
    EXPECT_FALSE(Active("/Canvas/InGame"));
    EXPECT_FALSE(Active("/Canvas/Controls"));
    EXPECT_EQ(log.Count("progression Fail level_failed:level_failed score 1"), 1);
    EXPECT_EQ(PlayerPrefsManager::Coin(), 200);
    EXPECT_TRUE(gc.timerOn);
    EXPECT_EQ(engine.clock.timeScale, 1);

    // The failure leaves the timer on. After 99.5 s of the 100 the panel must still be hidden, and
    // one more second takes the countdown past zero, with half a second of margin on either side
    // for rounding.
    Run(100 - 0.5);
    EXPECT_FALSE(Active("/Canvas/ExtraTime"));
    Run(1);
    EXPECT_TRUE(Active("/Canvas/ExtraTime")) << "the time runs out behind the failed panel";
    EXPECT_TRUE(Active("/Canvas/FailedPanel"));
    EXPECT_EQ(engine.clock.timeScale, 0);
}

TEST_F(OutcomeTest, NoOutcomeAsksForAnInterstitialWhileTimeStandsStill) {
    StartAds();
    GameController& gc = StartLevel();
    SceneObject& loadingPanel = Obj(engine, "/AdsManager/LoadingPanel");

    gc.Pause();
    gc.LevelFailed();  // failed from a paused panel
    // The failure itself has to set time running again, or the interstitial's wait would begin in
    // a game that stands still.
    EXPECT_EQ(engine.clock.timeScale, 1);
    EXPECT_TRUE(loadingPanel.ActiveSelf());
    Run(1.2);
    EXPECT_FALSE(loadingPanel.ActiveSelf());
    EXPECT_TRUE(Sandbox().FullScreenShown(Network::A, Format::Interstitial));
    ASSERT_EQ(Sandbox().Finish(Outcome::Close), "");
    Run(1);

    gc.LevelWin();
    gc.Pause();  // paused before the win panel: it waits, and so does the interstitial
    // Three seconds of frames are twice the win delay, but at a time scale of 0 none of them
    // counts towards it.
    Run(3);
    EXPECT_FALSE(Active("/Canvas/WinPanel"));
    EXPECT_FALSE(loadingPanel.ActiveSelf());
    gc.ResetTimeScale();
    // The pause came in the same frame as the win, so the whole 1.5 s is still to run; one extra
    // frame carries it past the end.
    Run(1.5 + kFrame);
    EXPECT_TRUE(Active("/Canvas/WinPanel"));
    EXPECT_TRUE(loadingPanel.ActiveSelf());
    Run(1.2);
    EXPECT_TRUE(Sandbox().AnyFullScreenShown());
}

// The win pays 100 + 60, taking 200 coins to 360. The first video pays the 160 on the label again,
// giving 520, and writes 320 there. The second pays that 320, giving 840, and writes 640, so each
// doubling starts from the label the last one left.
TEST_F(OutcomeTest, DoubledRewardTwice) {
    StartAds();
    GameController& gc = StartLevel();
    gc.SetTime(150);
    WinAndCloseTheInterstitial(gc);
    ASSERT_EQ(Shown("/Canvas/WinPanel/Total"), "160");
    ASSERT_EQ(PlayerPrefsManager::Coin(), 360);

    gc.ShowRewardedVideo_2X();
    EXPECT_TRUE(Sandbox().FullScreenShown(Network::B, Format::Rewarded)) << "network B first";
    CompleteVideo();
    EXPECT_EQ(Shown("/Canvas/WinPanel/Total"), "320");
    EXPECT_EQ(PlayerPrefsManager::Coin(), 520) << "the level has paid twice its total";
    EXPECT_EQ(Waiting(), 0u);

    Run(1);
    gc.ShowRewardedVideo_2X();
    CompleteVideo();
    EXPECT_EQ(Shown("/Canvas/WinPanel/Total"), "640");
    EXPECT_EQ(PlayerPrefsManager::Coin(), 840);
}

TEST_F(OutcomeTest, OneCompletedVideoPaysOneBenefitOnce) {
    // A video skipped leaves its handler waiting; asking again (the same option or another)
    // must not let the next completed video pay twice.
    using Ask = void (GameController::*)();
    struct Case {
        const char* name;
        Ask first;
    } cases[] = {{"the doubled reward twice", &GameController::ShowRewardedVideo_2X},
                 {"the skip, then the doubled reward", &GameController::ShowRewardedVideo_SkipLevel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAds();
        GameController& gc = StartLevel();
        gc.SetTime(150);
        WinAndCloseTheInterstitial(gc);
        const int afterWin = PlayerPrefsManager::Coin();

        (gc.*c.first)();
        SkipVideo();
        EXPECT_EQ(Waiting(), 1u);
        gc.ShowRewardedVideo_2X();
        // Still one and not two: the new request takes the place of the handler left by the
        // skipped video instead of joining it.
        EXPECT_EQ(Waiting(), 1u);
        CompleteVideo();
        EXPECT_EQ(Shown("/Canvas/WinPanel/Total"), "320");
        EXPECT_EQ(PlayerPrefsManager::Coin(), afterWin + 160);
        // In the second case a leftover skip handler would show up here, as a pending load and a
        // level index of 1.
        EXPECT_FALSE(gc.LoadPending()) << "no level was skipped";
        EXPECT_EQ(Game().currentLevel, 0);
        EXPECT_EQ(Waiting(), 0u);
    }
}

TEST_F(OutcomeTest, DoubledRewardNeedsAWholeNumberAndOtherwisePaysNothing) {
    StartAds();
    GameController& gc = StartLevel();
    WinAndCloseTheInterstitial(gc);
    const int coins = PlayerPrefsManager::Coin();
    // Only plain digits that fit the number type are accepted. Signs, spaces, trailing words, a
    // fraction and a hexadecimal prefix are each refused, and the last entry has only digits but
    // is too large for 64 bits.
    for (const char* text :
         {"", "abc", "12.5", "-160", "+160", " 160", "160 coins", "0x10", "99999999999999999999"}) {
        SCOPED_TRACE(std::string("label \"") + text + "\"");
        // The amount to pay is read from the text of this label, so changing the text is enough to
        // feed the handler bad input.
        Get<Text>(engine, "/Canvas/WinPanel/Total").text = text;
        const int errors = log.Count("the doubled reward needs a whole number");
        Run(1);  // a video is ready again
        gc.ShowRewardedVideo_2X();
        CompleteVideo();
        EXPECT_EQ(log.Count("the doubled reward needs a whole number"), errors + 1);
        EXPECT_EQ(PlayerPrefsManager::Coin(), coins);
        EXPECT_EQ(Shown("/Canvas/WinPanel/Total"), text);
        // The handler is used up even when it pays nothing, so a later video cannot try the same
        // request again.
        EXPECT_EQ(Waiting(), 0u);
    }
}

TEST_F(OutcomeTest, CoinsStopAtTheLimitAndNeverWrap) {
    StartAds();
    // Ten below the limit, so the win's 160 would overflow an int if it were simply added.
    PlayerPrefsManager::Coin(INT_MAX - 10);
    GameController& gc = StartLevel();
    gc.SetTime(150);
    WinAndCloseTheInterstitial(gc);
    EXPECT_EQ(PlayerPrefsManager::Coin(), INT_MAX);
    gc.ShowRewardedVideo_2X();
    CompleteVideo();
    EXPECT_EQ(PlayerPrefsManager::Coin(), INT_MAX);
    EXPECT_EQ(Shown("/Canvas/WinPanel/Total"), "320");

    // A level worth the whole range: the total is shown as it is, the balance stops.
    PlayerPrefsManager::Coin(5);
    gc.levelData[0].reward = INT_MAX;
    WinAndCloseTheInterstitial(gc);
    // The win time is still 150 s, so the bonus is 60 again. The cast comes before the addition
    // because the sum, 2147483707, does not fit an int.
    EXPECT_EQ(Shown("/Canvas/WinPanel/Total"), std::to_string(static_cast<long long>(INT_MAX) + 60));
    EXPECT_EQ(PlayerPrefsManager::Coin(), INT_MAX);
    Run(1);
    gc.ShowRewardedVideo_2X();
    CompleteVideo();
    EXPECT_EQ(PlayerPrefsManager::Coin(), INT_MAX);
}

TEST_F(OutcomeTest, ExtraTimeResumesFromFiveMinutes) {
    StartAds();
    GameController& gc = StartLevel();
    gc.SetTime(0);
    // The controller notices that the time is up in its frame update, so the panel and the
    // standstill come only after this frame.
    engine.Frame(kFrame);
    ASSERT_TRUE(Active("/Canvas/ExtraTime"));
    ASSERT_EQ(engine.clock.timeScale, 0);

    gc.ShowRewardedVideo_ExtraTime();
    CompleteVideo();  // the video runs in real time while the game stands still
    EXPECT_EQ(engine.clock.timeScale, 1);
    EXPECT_FALSE(Active("/Canvas/ExtraTime"));
    EXPECT_EQ(Get<Canvas>(engine, "/Canvas").sortingOrder, 0);
    EXPECT_TRUE(gc.timerOn);
    engine.Frame(kFrame);
    EXPECT_EQ(Shown("/Canvas/Timer"), "05:00");

    // 300 s less 100 leaves 200, which is above 120 and so keeps the three steps of a fresh
    // controller.
    Run(100);  // a win after it: 200 s left is the full bonus
    gc.LevelWin();
    EXPECT_EQ(Shown("/Canvas/WinPanel/Bonus"), "60");
}

TEST_F(OutcomeTest, WithoutAVideoOnlyTheExtraTimeOptionSaysSoAndBothNetworksLoad) {
    // Set before the ads start, because the first loads go out then and a video filled at that
    // point would stay ready.
    Sandbox().SetFill(Network::A, Format::Rewarded, 0);
    Sandbox().SetFill(Network::B, Format::Rewarded, 0);
    StartAds();
    GameController& gc = StartLevel();
    ASSERT_FALSE(Ads().IsRewardedVideosAvailable());

    using Ask = void (GameController::*)();
    for (Ask ask : {&GameController::ShowRewardedVideo_2X, &GameController::ShowRewardedVideo_SkipLevel}) {
        // Clears the earlier loads, so that the two requests counted next, network A and then B,
        // come from this one ask.
        Sandbox().ClearRequests();
        (gc.*ask)();
        ASSERT_EQ(Sandbox().Requests().size(), 2u);
        EXPECT_EQ(Sandbox().Requests()[0].network, Network::A);
        EXPECT_EQ(Sandbox().Requests()[1].network, Network::B);
        EXPECT_FALSE(Active("/Canvas/Notice"));
        // With no video to show, no handler may stay subscribed, or a video completed later would
        // pay for this failed request.
        EXPECT_EQ(Waiting(), 0u);
    }

    gc.SetTime(0);
    engine.Frame(kFrame);
    Sandbox().ClearRequests();
    gc.ShowRewardedVideo_ExtraTime();
    EXPECT_TRUE(Active("/Canvas/Notice"));
    EXPECT_FALSE(Active("/Canvas/ExtraTime"));
    EXPECT_EQ(Sandbox().Requests().size(), 2u);
    EXPECT_FALSE(Sandbox().AnyFullScreenShown());
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(engine.clock.timeScale, 0) << "the game stays stopped under the notice";
    EXPECT_FALSE(gc.timerOn);
}

TEST_F(OutcomeTest, SkipUnlocksAdvancesAndReloadsEvenFromAStandstill) {
    struct Case {
        const char* name;
        bool timedOut;
    } cases[] = {{"from play", false}, {"after the time ran out", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives each case, so the first case's unlock has to be undone. With the coin
        // key gone the balance reads as its default of 200.
        store.DeleteKey("coin");
        store.DeleteKey("levelselect5");
        PlayerPrefsManager::Level(4);
        StartAds();
        GameController& gc = StartLevel();
        Game().currentLevel = 4;
        if (c.timedOut) {
            gc.SetTime(0);
            engine.Frame(kFrame);
            ASSERT_EQ(engine.clock.timeScale, 0);
        }
        gc.ShowRewardedVideo_SkipLevel();
        // The record is emptied just before the video completes, so it holds only what the skip
        // handler writes.
        store.Forget();
        CompleteVideo();
        EXPECT_EQ(store.Record(), "{level=5 levelselect5=1}") << "the unlock in one batch, and no coins";
        EXPECT_EQ(PlayerPrefsManager::Level(), 5);
        EXPECT_EQ(PlayerPrefsManager::LevelSelectGet(5), 1);
        EXPECT_EQ(Game().currentLevel, 5);
        EXPECT_EQ(PlayerPrefsManager::Coin(), 200);
        // A balance of 200 could also be a stored value; the missing key proves that the skip
        // wrote no coins at all.
        EXPECT_FALSE(store.HasKey("coin"));
        EXPECT_EQ(log.Count("level_completed"), 0);
        EXPECT_TRUE(Active("/Canvas/Loading"));
        // In the second case the time scale was 0 before the video, so the skip itself must have
        // set it back to 1.
        EXPECT_EQ(engine.clock.timeScale, 1);
        Run(2 + 2 * kFrame);
        EXPECT_NE(&Controller(), &gc) << "the gameplay scene was loaded again";
    }
}

TEST_F(OutcomeTest, AHandlerNeverRunsAfterItsControllerIsDisabledOrItsSceneLeft) {
    StartAds();
    GameController& gc = StartLevel();
    WinAndCloseTheInterstitial(gc);
    const int coins = PlayerPrefsManager::Coin();

    gc.ShowRewardedVideo_2X();
    SkipVideo();
    ASSERT_EQ(Waiting(), 1u);
    // Disabling the controller removes its waiting handler. Enabling it again does not bring the
    // handler back; the next request subscribes anew.
    gc.SetEnabled(false);
    EXPECT_EQ(Waiting(), 0u);
    gc.SetEnabled(true);

    gc.ShowRewardedVideo_2X();
    SkipVideo();
    ASSERT_EQ(Waiting(), 1u);
    gc.Home();
    Run(2 + 2 * kFrame);
    ASSERT_EQ(engine.scenes.Active()->Name(), "LevelSelection");
    EXPECT_EQ(Waiting(), 0u);

    // The ad manager outlives the level scene, so it can still show a video here and raise the
    // completion event with no controller listening.
    Ads().ShowTestRewardedAds();  // a video completed elsewhere pays nobody from the level
    CompleteVideo();
    EXPECT_EQ(PlayerPrefsManager::Coin(), coins);
    // A handler that ran would either change the coins or log this message for a label it could
    // not read, so the two checks together cover both ways.
    EXPECT_EQ(log.Count("the doubled reward"), 0);
}

}  // namespace
}  // namespace hr
