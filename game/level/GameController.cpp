/*
 * Runs one level from start to outcome. OnStart picks the level from GameManager, OnUpdate counts
 * timeLeft down while timerOn holds, and a win, a failure or a time-out then decides which panel
 * shows. Longer steps run as sequences that wait in game time, so a time scale of 0 holds them
 * until ResetTimeScale. Rewarded videos answer through MyAdsManager's completion event, where one
 * handler at a time is subscribed. Progress crosses the scene reload in GameManager and
 * PlayerPrefsManager, not in this component.
 */
#include "game/level/GameController.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/MM_Ads.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/GA.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/level/LevelChecks.h"
#include "packages/minimap/MinimapCamera.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/minimap/MinimapRoute.h"
#include "packages/minimap/MinimapView.h"
#include "packages/tween/Tween.h"
#include "packages/vehicle/Vehicle.h"

namespace hr {

namespace {

void SetSortingOrder(const Handle<Canvas>& canvas, int order) {
    if (Canvas* c = canvas.Get()) c->sortingOrder = order;
}

// Does nothing unless both objects exist, so a missing marker leaves the object where it was and
// as active as it was.
void PlaceAt(SceneObject* obj, SceneObject* marker) {
    if (!obj || !marker) return;
    obj->SetActive(true);
    obj->SetWorldPositionAndRotation(marker->WorldPosition(), marker->WorldRotation());
}

void SetActive(const Handle<SceneObject>& obj, bool on) {
    if (SceneObject* o = obj.Get()) o->SetActive(on);
}

void Show(const Handle<Text>& label, long long value) {
    if (Text* t = label.Get()) t->SetText(std::to_string(value));
}

void Play(const Handle<AudioSource>& sound) {
    if (AudioSource* s = sound.Get()) s->Play();
}

// A label's text as a count of coins: decimal digits and nothing else, small enough to double.
std::optional<long long> WholeCoins(const std::string& text) {
    // from_chars would accept a leading minus sign, so the first character must be a digit. The
    // empty test comes first because front() needs at least one character.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse has to reach the end of the text: "120 coins" stops at the space and is refused. A
    // number too large for long long is refused through ec.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // The caller shows twice this value, so anything above half the maximum is refused here and
    // the doubling cannot overflow.
    if (value > std::numeric_limits<long long>::max() / 2) return std::nullopt;
    return value;
}

}  // namespace

// Pairs with the Unsubscribe in OnDisable; both must name the same method for the removal to
// match.
void GameController::OnEnable() {
    Vehicle::onTrailerConnected.Subscribe(this, &GameController::TrailerConnected);
}

// Also drops a reward handler still waiting for its video, so a completion that arrives after this
// does not call into a disabled controller.
void GameController::OnDisable() {
    Vehicle::onTrailerConnected.Unsubscribe(this, &GameController::TrailerConnected);
    DropRewardHandlers();
}

void GameController::TrailerConnected(Vehicle&, Trailer&) {
    RaiseAfterConnectTrailer();
}

void GameController::OnStart() {
    // levelNo is this scene's own copy. AdvanceAndReload raises currentLevel while the scene is
    // still up, and the copy keeps labels, reward and analytics on the level that was played.
    levelNo = GameManager::GetOrCreate("GameController").currentLevel;
    // The negative test comes before the cast, as a negative index turned into size_t would become
    // a huge number.
    if (levelNo < 0 || static_cast<std::size_t>(levelNo) >= levelData.size()) {
        Log::Error("GameController: no levelData entry for level index " + std::to_string(levelNo) + " (" +
                   std::to_string(levelData.size()) + " entries); playing level 0");
        levelNo = 0;
    }
    // With an empty list levelNo is 0 and still has no entry, so the list is tested again before
    // indexing.
    if (!levelData.empty())
        if (SceneObject* level = levelData[static_cast<std::size_t>(levelNo)].levelObject.Get())
            level->SetActive(true);
    // Levels count from 0 inside and from 1 for the player, so index 4 reads "5"; the analytics
    // events add 1 in the same way.
    if (Text* t = levelCount.Get()) t->SetText(std::to_string(levelNo + 1));
    // A nonzero Sound preference means muted.
    AudioListener::SetVolume(PlayerPrefsManager::Sound() != 0 ? 0.0f : 1.0f);
    GA::Event(ProgressionStatus::Start, "level_started", "level_started", levelNo + 1);
}

// Takes one of two paths while the timer is on: counting down, or the time-out, which runs on the
// first frame that finds timeLeft at 0 or below.
void GameController::OnUpdate() {
    if (!timerOn) return;
    if (timeLeft > 0) {
        // The last step may go slightly below zero. From 0.01 with a frame of 0.02 it leaves
        // -0.01, which FormatTime shows as "00:00"; the time-out follows on the next frame.
        timeLeft -= static_cast<float>(Engine().clock.deltaTime);
        if (Text* t = timerText.Get()) t->SetText(FormatTime(timeLeft));
        return;
    }
    // Stops game time while the extra-time panel is up. OnRewardedVideoComplete_ExtraTime undoes
    // this, the panel and the canvas order together, so a change to one side needs the other.
    Engine().clock.SetTimeScale(0);
    if (SceneObject* p = getExtraTimePanel.Get()) p->SetActive(true);
    SetCanvasSortOrder();
    // Makes the time-out run once; without it, this branch would repeat every frame.
    timerOn = false;
    timeLeft = 0;
}

// Adds a second before splitting, so a second that has begun is shown whole: 59.5 becomes 60.5 and
// reads "01:00", and 0.4 becomes 1.4 and reads "00:01".
std::string GameController::FormatTime(float t) {
    // In the countdown's own float arithmetic, so a display change falls on the same frame.
    const float shown = t + 1;
    // Floored before printing because %.0f rounds: 119 / 60 is about 1.98 and would print as 02
    // minutes.
    const double minutes = std::floor(shown / 60.0f);
    const double seconds = std::floor(std::fmod(shown, 60.0f));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", minutes, seconds);
    return buf;
}

void GameController::SetObjective(const std::string& objective) {
    // A newer objective replaces one still being typed, so the later text is what stays.
    StopTyping();
    if (SceneObject* p = objectivePanel.Get()) p->SetActive(true);
    // Typing time grows with the length of the text: 45 characters at 15 per second take 3
    // seconds.
    const float duration = static_cast<float>(CharacterCount(objective)) / kCharactersPerSecond;
    // The callback captures this copy of the handle and resolves it at each step, so a label that
    // has gone is skipped instead of being written through an old pointer.
    Handle<Text> label = objectiveText;
    typing_ = Tweens::Of(Engine()).Text(this, objective, duration, [label](const std::string& typed) {
        if (Text* t = label.Get()) t->SetText(typed);
    });
    SetCanvasSortOrder();
}

void GameController::StopTyping() {
    typing_.Kill();
}

void GameController::DelaySetObjective(const std::string& objective) {
    StartSequence(DelaySetObjectiveSequence(objective));
}

// Takes the text by value on purpose: the sequence outlives the call that started it, and a
// reference parameter could dangle after the wait.
Sequence GameController::DelaySetObjectiveSequence(std::string objective) {
    // A delayed objective is not cancelled by another one. Each runs after its own four seconds,
    // and the one that fires last replaces the text.
    co_await WaitSeconds{4};
    SetObjective(objective);
}

// Raises the canvas for an objective or the time-out panel; ReSetCanvasSortOrder puts it back to
// 0.
void GameController::SetCanvasSortOrder() {
    SetSortingOrder(canvas, 2);
}

void GameController::ReSetCanvasSortOrder() {
    SetSortingOrder(canvas, 0);
}

void GameController::SetPlayer_PositionAndRotation(SceneObject* marker) {
    PlaceAt(player.Get(), marker);
}

void GameController::SetTruck_PositionAndRotation(SceneObject* marker) {
    PlaceAt(truck.Get(), marker);
}

// Moves the minimap over to the target in three independent steps: marker, camera and route start.
// A missing view or route skips its own step alone. The marker of the object followed before is
// left as it is.
void GameController::FollowOnMinimap(SceneObject* target) {
    if (!target) return;
    if (auto* marker = target->GetComponent<MinimapMarker>()) marker->SetEnabled(true);
    if (MinimapView* view = minimapRenderer.Get()) view->SetCamera(target->GetComponent<MinimapCamera>());
    if (MinimapRoute* route = minimapRoutes.Get()) route->SetStartingPoint(target);
}

void GameController::SetPlayerMinmap() {
    FollowOnMinimap(player.Get());
}

void GameController::SetTruckMinimap() {
    FollowOnMinimap(truck.Get());
}

void GameController::SetMinmapRoutesDestinationPoint(SceneObject* destination) {
    if (MinimapRoute* route = minimapRoutes.Get()) route->SetDestinationPoint(destination);
}

// A kinematic body no longer responds to forces or collisions, which freezes the player where it
// stands. Level_Failed relies on this.
void GameController::BusStop() {
    if (SceneObject* p = player.Get())
        if (auto* body = p->GetComponent<Rigidbody>()) body->SetKinematic(true);
}

// Only remembers the marker; SpwanTrailer reads it, so this has to be called first for the trailer
// to be placed there.
void GameController::SetTrailerTransform(SceneObject* marker) {
    trailerSpwanPoint = marker;
}

// Hides every trailer before looking at the index, so at most one is in play afterwards and an
// index out of range leaves none. With three trailers, index 2 works and index 3 returns early.
void GameController::SpwanTrailer(int index) {
    for (const Trailers& t : trailers)
        if (SceneObject* o = t.trailer.Get()) o->SetActive(false);
    // Only the first four trailers can be brought into play.
    if (index < 0 || index > 3 || static_cast<std::size_t>(index) >= trailers.size()) return;
    SceneObject* trailer = trailers[static_cast<std::size_t>(index)].trailer.Get();
    SceneObject* spawn = trailerSpwanPoint.Get();
    if (!trailer) return;
    // The pose is set before activation, so the trailer does not appear at its old place first.
    // Without a spawn marker it comes up where it already stands.
    if (spawn) trailer->SetWorldPositionAndRotation(spawn->WorldPosition(), spawn->WorldRotation());
    trailer->SetActive(true);
}

void GameController::SetBlackScreenInOut() {
    StartSequence(BlackScreenInOut());
}

Sequence GameController::BlackScreenInOut() {
    if (SceneObject* p = blackScreenInOutPanel.Get()) p->SetActive(true);
    // Waits in game time, so a pause during this second keeps the black screen up until time runs
    // again.
    co_await WaitSeconds{1};
    if (SceneObject* p = blackScreenInOutPanel.Get()) p->SetActive(false);
}

void GameController::ResetTimeScale() {
    Engine().clock.SetTimeScale(1);
}

void GameController::Pause() {
    Engine().clock.SetTimeScale(0);
}

// Changes the time left but not timerOn, so a countdown that has stopped stays stopped.
void GameController::SetTime(float t) {
    timeLeft = t;
}

// With current at 3, 200 seconds left gives 3, 90 gives 2 and 45 gives 1. Exactly 60 or 120
// matches neither test and keeps current.
int GameController::BonusSteps(float t, int current) {
    if (t < 120 && t > 60) return 2;
    if (t < 60) return 1;
    return current;
}

// Repeats the range test because levelNo is 0 even when levelData is empty; such a level pays 0.
int GameController::RewardOfThisLevel() const {
    if (levelNo < 0 || static_cast<std::size_t>(levelNo) >= levelData.size()) return 0;
    return levelData[static_cast<std::size_t>(levelNo)].reward;
}

void GameController::LevelWin() {
    Log::Info("GameController: LevelWin (level " + std::to_string(levelNo + 1) + ")");
    StartSequence(LevelReward());
}

// Pays first and shows the panel later. A reward of 500 with 90 seconds left gives 2 steps of 20
// coins, so 40 bonus and 540 in total.
Sequence GameController::LevelReward() {
    bonusCount = BonusSteps(timeLeft, bonusCount);
    // Stops the countdown before the wait below, or a win in the last moments could still run into
    // the time-out and its stopped clock.
    timerOn = false;
    Play(win);
    const long long reward = RewardOfThisLevel();
    const long long bonus = static_cast<long long>(bonusCount) * kCoinsPerBonusStep;
    const long long total = reward + bonus;
    Show(levelRewardText, reward);
    Show(bonusText, bonus);
    // This label is also input: OnRewardedVideoComplete_2X reads the total back from it, so it has
    // to stay plain digits without a unit or separators.
    Show(totalRewardText, total);
    // Credited before the wait, so leaving the scene before the panel appears does not cost the
    // player the coins.
    PlayerPrefsManager::AddToCoin(total);
    co_await WaitSeconds{kWinPanelDelay};

    ShowOutcomePanel(winPanel);
    UnlockNextLevel();
    ShowInterstitals();
    GA::Event(ProgressionStatus::Complete, "level_completed", "level_completed", levelNo + 1);
}

void GameController::LevelFailed() {
    Log::Info("GameController: LevelFailed (level " + std::to_string(levelNo + 1) + ")");
    StartSequence(Level_Failed());
}

Sequence GameController::Level_Failed() {
    BusStop();
    Play(loose);
    ShowOutcomePanel(failedPanel);
    ShowInterstitals();
    GA::Event(ProgressionStatus::Fail, "level_failed", "level_failed", levelNo + 1);
    // A coroutine needs at least one co_await or co_return in its body. All the work stands above
    // this one, so the extra frame delays nothing.
    co_await NextFrame{};
}

// Shared by win and failure: the controls and in-game display go away before the given panel comes
// up.
void GameController::ShowOutcomePanel(const Handle<SceneObject>& panel) {
    SetActive(controls, false);
    SetActive(inGame, false);
    SetActive(panel, true);
}

// The rule a win and a skip share: the level after this one opens, unless this is the last
// level or play has already unlocked further (a replayed level writes nothing).
void GameController::UnlockNextLevel() {
    const GameManager& game = GameManager::GetOrCreate("GameController");
    // currentLevel counts from 0, so with 10 levels index 9 is the last and opens nothing.
    if (game.currentLevel >= game.totalLevels - 1) return;
    const int next = game.currentLevel + 1;
    // Replaying level index 2 when index 5 is already reached gives 3, which is not above 5, so
    // the stored progress cannot move backwards.
    if (next <= PlayerPrefsManager::Level()) return;
    StoreBatch batch(Store::Current());  // the furthest level and its flag land together
    PlayerPrefsManager::Level(next);
    PlayerPrefsManager::LevelSelectSet(next, 1);
}

void GameController::Next() {
    AdvanceAndReload();
}

// The level advances only with the load that plays it: a second request while one is pending
// is ignored by the load, and must not skip a further level either.
void GameController::AdvanceAndReload() {
    GameManager& game = GameManager::GetOrCreate("GameController");
    // The pending test must come before LoadScene, which may itself start the load. On the last
    // level currentLevel stays, and the same level is loaded again.
    if (!LoadPending() && game.currentLevel < game.totalLevels - 1) ++game.currentLevel;
    LoadScene(NextScene);
}

// Leaves currentLevel alone, so OnStart in the reloaded scene picks the level it names.
void GameController::Restart() {
    LoadScene(NextScene);
}

void GameController::Home() {
    LoadScene(PreviousScene);
}

void GameController::ShowInterstitals() {
    // Lifts a standstill only; a slowed but running clock keeps its scale.
    if (Engine().clock.timeScale <= 0) ResetTimeScale();
    MM_Ads::ShowInterstital();
}

void GameController::ShowRewardedVideo_2X() {
    OfferRewardedVideo(&GameController::OnRewardedVideoComplete_2X, nullptr);
}

void GameController::ShowRewardedVideo_ExtraTime() {
    OfferRewardedVideo(&GameController::OnRewardedVideoComplete_ExtraTime,
                       &GameController::ShowNoVideoNotice);
}

void GameController::ShowRewardedVideo_SkipLevel() {
    OfferRewardedVideo(&GameController::OnRewardedVideoComplete_SkipLevel, nullptr);
}

// The handler is what pays the benefit, and unavailable, which may be null, is what happens when
// no video is ready. In that case nothing is subscribed, so the player has to ask again once a
// video has loaded.
void GameController::OfferRewardedVideo(void (GameController::*handler)(),
                                        void (GameController::*unavailable)()) {
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) return;
    if (ads->IsRewardedVideosAvailable()) {
        // A video that was skipped left its handler waiting; the one now shown is for this
        // option alone, so whatever still waits goes first.
        DropRewardHandlers();
        // Subscribed before the video is shown, so a completion reported during the call below is
        // not missed.
        MyAdsManager::OnRewardedVideoComplete.Subscribe(this, handler);
        MM_Ads::ShowRewardedVideo();
        return;
    }
    if (unavailable) (this->*unavailable)();
    ads->LoadAdmobRewarded();
    ads->LoadVexaRewarded();
}

void GameController::DropRewardHandlers() {
    // At most one of them waits at a time (OfferRewardedVideo), so one removal each suffices.
    for (auto handler :
         {&GameController::OnRewardedVideoComplete_2X, &GameController::OnRewardedVideoComplete_ExtraTime,
          &GameController::OnRewardedVideoComplete_SkipLevel})
        MyAdsManager::OnRewardedVideoComplete.Unsubscribe(this, handler);
}

// Swaps the panels without touching the time scale, so after a time-out the game stays stopped
// behind the notice.
void GameController::ShowNoVideoNotice() {
    SetActive(noticePanel, true);
    SetActive(getExtraTimePanel, false);
}

void GameController::OnRewardedVideoComplete_2X() {
    // Removed before anything is paid, so a later completed video does not pay this benefit again.
    MyAdsManager::OnRewardedVideoComplete.Unsubscribe(this, &GameController::OnRewardedVideoComplete_2X);
    // The total credited at the win, as its label shows it. Taking it away and paying twice it
    // back nets the total once more: one saturating addition of it is the same sum, leaves no
    // half-done balance behind a crash and is not clipped twice at a limit.
    const Text* label = totalRewardText.Get();
    const std::optional<long long> total = label ? WholeCoins(label->text) : std::nullopt;
    if (!total) {
        const std::string found = label ? "\"" + label->text + "\"" : std::string("no label");
        Log::Error("GameController " + Object().Path() +
                   ": the doubled reward needs a whole number of coins in totalRewardText, found " + found +
                   "; nothing paid");
        return;
    }
    // Shows the doubled sum but adds the total once, because LevelReward has already paid it: with
    // 540 on the label, it reads 1080 and 540 coins are added.
    Show(totalRewardText, 2 * *total);
    PlayerPrefsManager::AddToCoin(*total);
}

// Reverses the time-out set up in OnUpdate: clock, panel, canvas order and timer.
void GameController::OnRewardedVideoComplete_ExtraTime() {
    MyAdsManager::OnRewardedVideoComplete.Unsubscribe(this,
                                                      &GameController::OnRewardedVideoComplete_ExtraTime);
    ResetTimeScale();
    SetActive(getExtraTimePanel, false);
    ReSetCanvasSortOrder();
    timerOn = true;
    // Set outright, not added to what is left, so the player gets exactly this much time.
    timeLeft = kExtraTime;
}

void GameController::OnRewardedVideoComplete_SkipLevel() {
    MyAdsManager::OnRewardedVideoComplete.Unsubscribe(this,
                                                      &GameController::OnRewardedVideoComplete_SkipLevel);
    // Must come before AdvanceAndReload, as both work from currentLevel. At index 2 this opens 3
    // and the advance then moves to 3; the other way round it would open 4.
    UnlockNextLevel();
    // The load waits in game time: a skip earned at a standstill (a paused or timed-out panel)
    // would otherwise leave the overlay up for ever.
    if (Engine().clock.timeScale <= 0) ResetTimeScale();
    AdvanceAndReload();
}

void GameController::RaiseAfterSitTruck() {
    OnAfterSitTruck.Raise();
}

void GameController::RaiseAfterConnectTrailer() {
    OnAfterConnectTrailer.Raise();
}

// The strings are the names under which fields and operations are registered, so a rename here
// must be matched wherever they are used. ReadOnly and CheckInScene apply to the entry just before
// them; a new entry must not be put in between.
void GameController::Register(Registry& r) {
    r.Component<GameController, SceneLoadScreen>("GameController")
        .Field("canvas", &GameController::canvas)
        .Field("blackScreenInOutPanel", &GameController::blackScreenInOutPanel)
        .Field("objectivePanel", &GameController::objectivePanel)
        .Field("objectiveText", &GameController::objectiveText)
        .Field("winPanel", &GameController::winPanel)
        .Field("failedPanel", &GameController::failedPanel)
        .Field("timerText", &GameController::timerText)
        .Field("controls", &GameController::controls)
        .Field("inGame", &GameController::inGame)
        .Field("levelRewardText", &GameController::levelRewardText)
        .Field("bonusText", &GameController::bonusText)
        .Field("totalRewardText", &GameController::totalRewardText)
        .Field("levelCount", &GameController::levelCount)
        .Field("getExtraTimePanel", &GameController::getExtraTimePanel)
        .Field("noticePanel", &GameController::noticePanel)
        .Field("player", &GameController::player)
        .Field("truck", &GameController::truck)
        .Field("trailers", &GameController::trailers)
        .Field("levelData", &GameController::levelData)
        .Field("win", &GameController::win)
        .Field("loose", &GameController::loose)
        .Field("minimapRenderer", &GameController::minimapRenderer)
        .Field("minimapRoutes", &GameController::minimapRoutes)
        .Field("levelNo", &GameController::levelNo)
        .ReadOnly()
        .Field("bonusCount", &GameController::bonusCount)
        .ReadOnly()
        .Field("trailerSpwanPoint", &GameController::trailerSpwanPoint)
        .Field("timerOn", &GameController::timerOn)
        .ReadOnly()
        .Field("timeLeft", &GameController::timeLeft)
        .ReadOnly()
        .Operation("SetObjective", &GameController::SetObjective)
        .CheckInScene(&CheckObjectiveFits, "fits the objectiveText label")
        .Operation("DelaySetObjective", &GameController::DelaySetObjective)
        .CheckInScene(&CheckObjectiveFits, "fits the objectiveText label")
        .Operation("SetCanvasSortOrder", &GameController::SetCanvasSortOrder)
        .Operation("ReSetCanvasSortOrder", &GameController::ReSetCanvasSortOrder)
        .Operation("SetPlayer_PositionAndRotation", &GameController::SetPlayer_PositionAndRotation)
        .Operation("SetTruck_PositionAndRotation", &GameController::SetTruck_PositionAndRotation)
        .Operation("SetPlayerMinmap", &GameController::SetPlayerMinmap)
        .Operation("SetTruckMinimap", &GameController::SetTruckMinimap)
        .Operation("SetMinmapRoutesDestinationPoint", &GameController::SetMinmapRoutesDestinationPoint)
        .CheckInScene(&CheckRouteDestination, "a place in the world of the same level")
        .Operation("BusStop", &GameController::BusStop)
        .Operation("SetTrailerTransform", &GameController::SetTrailerTransform)
        .Operation("SpwanTrailer", &GameController::SpwanTrailer)
        .CheckInScene(&CheckTrailerIndex, "below the trailers count and 4")
        .Operation("SetBlackScreenInOut", &GameController::SetBlackScreenInOut)
        .Operation("ResetTimeScale", &GameController::ResetTimeScale)
        .Operation("Pause", &GameController::Pause)
        .Operation("SetTime", &GameController::SetTime)
        .Operation("LevelWin", &GameController::LevelWin)
        .Operation("LevelFailed", &GameController::LevelFailed)
        .Operation("Next", &GameController::Next)
        .Operation("Restart", &GameController::Restart)
        .Operation("Home", &GameController::Home)
        .Operation("ShowInterstitals", &GameController::ShowInterstitals)
        .Operation("ShowRewardedVideo_2X", &GameController::ShowRewardedVideo_2X)
        .Operation("ShowRewardedVideo_ExtraTime", &GameController::ShowRewardedVideo_ExtraTime)
        .Operation("ShowRewardedVideo_SkipLevel", &GameController::ShowRewardedVideo_SkipLevel);
}

}  // namespace hr
