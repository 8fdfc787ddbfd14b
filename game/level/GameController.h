#pragma once
// The gameplay scene's controller: activates the chosen level, runs the countdown and offers
// the small operations a level's event lists call (objectives, placement, minimap, trailers,
// pause and time). Also owns the two static events that tell zones the driver has sat in the
// truck and a trailer has been coupled.
//
// Its other half is the level's outcome: a win pays the level's coins plus a time bonus at
// once and shows the win panel 1.5 s of game time later, unlocking the next level; a failure
// freezes the player and shows the failed panel at once (the countdown keeps running). Both ask
// for an interstitial. Three benefits are offered for a completed rewarded video: the doubled
// reward, five more minutes after a time-out, and skipping the level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SessionEvent.h"
#include "game/core/SceneLoadScreen.h"
#include "game/core/Scenes.h"
#include "game/level/Level.h"
#include "game/level/Trailers.h"
#include "packages/tween/Tween.h"

namespace hr {

class AudioSource;
class Canvas;
class MinimapRoute;
class MinimapView;
class Registry;
class SceneObject;
class Text;
class Trailer;
class Vehicle;

/// The session's lists behind the controller's two static events.
struct GameControllerEvents {
    OneShotEvent<> afterSitTruck;
    OneShotEvent<> afterConnectTrailer;
};

// The scene-load fields (NextScene, PreviousScene, loadingScreen, async) come from the shared
// load piece every screen uses; Next, Restart and Home load through it.
class GameController : public SceneLoadScreen {
  public:
    static void Register(Registry& r);

    static constexpr float kStartTime = 420;           // seven minutes
    static constexpr float kCharactersPerSecond = 15;  // objective typing speed
    static constexpr double kWinPanelDelay = 1.5;      // game time between the win and its panel
    static constexpr int kCoinsPerBonusStep = 20;
    static constexpr float kExtraTime = 300;  // granted by the extra-time video

    GameController() {
        NextScene = Scenes::Gameplay;
        PreviousScene = Scenes::LevelSelection;
    }

    Handle<Canvas> canvas;
    Handle<SceneObject> blackScreenInOutPanel;
    Handle<SceneObject> objectivePanel;
    Handle<Text> objectiveText;
    Handle<SceneObject> winPanel, failedPanel;
    Handle<Text> timerText;
    Handle<SceneObject> controls;
    Handle<SceneObject> inGame;
    Handle<Text> levelRewardText, bonusText, totalRewardText;
    Handle<Text> levelCount;
    Handle<SceneObject> getExtraTimePanel;
    Handle<SceneObject> noticePanel;
    Handle<SceneObject> player;
    Handle<SceneObject> truck;
    std::vector<Trailers> trailers;
    std::vector<Level> levelData;
    Handle<AudioSource> win, loose;
    Handle<MinimapView> minimapRenderer;
    Handle<MinimapRoute> minimapRoutes;
    int levelNo = 0;
    int bonusCount = 3;
    Handle<SceneObject> trailerSpwanPoint;
    static constexpr SessionEvent<GameControllerEvents, &GameControllerEvents::afterSitTruck>
        OnAfterSitTruck{};
    static constexpr SessionEvent<GameControllerEvents, &GameControllerEvents::afterConnectTrailer>
        OnAfterConnectTrailer{};
    bool timerOn = true;
    float timeLeft = kStartTime;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

    void SetObjective(const std::string& objective);
    void DelaySetObjective(const std::string& objective);
    void SetCanvasSortOrder();
    void ReSetCanvasSortOrder();
    void SetPlayer_PositionAndRotation(SceneObject* marker);
    void SetTruck_PositionAndRotation(SceneObject* marker);
    void SetPlayerMinmap();
    void SetTruckMinimap();
    void SetMinmapRoutesDestinationPoint(SceneObject* destination);
    void BusStop();
    void SetTrailerTransform(SceneObject* marker);
    void SpwanTrailer(int index);
    void SetBlackScreenInOut();
    void ResetTimeScale();
    void Pause();
    void SetTime(float t);

    /// Starts the win (`LevelReward`): the reward is paid at once, the win panel follows.
    void LevelWin();
    /// Starts the failure (`Level_Failed`): the player frozen, the failed panel at once; the
    /// countdown keeps running.
    void LevelFailed();
    /// Advances the level (not past the last) and reloads the gameplay scene.
    void Next();
    /// Reloads the gameplay scene (NextScene) through the loading overlay.
    void Restart();
    /// Goes back to PreviousScene through the loading overlay.
    void Home();
    /// Asks the facade for an interstitial. Its loading panel waits in game time, so a standstill
    /// is ended first (time scale 1): at 0 the panel would cover the screen for ever.
    void ShowInterstitals();
    // The three rewarded options. With a video ready, the option's handler waits on the reward
    // event and the video is shown; otherwise both networks are asked to load one (and the
    // extra-time option swaps its panel for the notice). Only the option asked for last waits,
    // once: one completed video pays one benefit, once. The skip ends a standstill before its
    // load, which waits in game time. Nothing happens without an ad manager.
    void ShowRewardedVideo_2X();
    void ShowRewardedVideo_ExtraTime();
    void ShowRewardedVideo_SkipLevel();

    /// The bonus steps for `t` seconds left: 2 strictly between 60 and 120, 1 below 60, else
    /// `current` (3 on a fresh level).
    static int BonusSteps(float t, int current);

    // The raisers the game's rules call `_OnAfterSitTruck` and `_OnAfterConnectTrailer` (a
    // leading underscore before a capital is reserved in C++). Each calls the event's live
    // subscribers in order, then removes them all.
    static void RaiseAfterSitTruck();
    static void RaiseAfterConnectTrailer();

    /// The countdown display of `t` seconds: the started second, "{0:00}:{1:00}".
    static std::string FormatTime(float t);

  private:
    Sequence DelaySetObjectiveSequence(std::string objective);  // the rules' `_DelaySetObjective`
    // The vehicle package's coupling hook: while the controller is live, every coupling raises
    // OnAfterConnectTrailer.
    void TrailerConnected(Vehicle& truck, Trailer& trailer);
    Sequence BlackScreenInOut();
    void FollowOnMinimap(SceneObject* target);
    void StopTyping();

    Sequence LevelReward();
    Sequence Level_Failed();
    // Subscribed to the ad manager's reward event while their video runs; each removes itself
    // when it runs, and OnDisable removes whichever still waits.
    void OnRewardedVideoComplete_2X();
    void OnRewardedVideoComplete_ExtraTime();
    void OnRewardedVideoComplete_SkipLevel();
    void OfferRewardedVideo(void (GameController::*handler)(), void (GameController::*unavailable)());
    void DropRewardHandlers();
    void ShowNoVideoNotice();
    void ShowOutcomePanel(const Handle<SceneObject>& panel);
    void UnlockNextLevel();
    void AdvanceAndReload();
    int RewardOfThisLevel() const;

    Tween typing_;  // the objective being typed
};

}  // namespace hr
