#pragma once
// The gameplay scene's controller: activates the chosen level, runs the countdown and offers
// the small operations a level's event lists call (objectives, placement, minimap, trailers,
// pause and time). Also owns the two static events that tell zones the driver has sat in the
// truck and a trailer has been coupled.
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
    // The level's outcome is played by a later piece; level data may already name these.
    void LevelWin();
    void LevelFailed();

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

    Tween typing_;  // the objective being typed
};

}  // namespace hr
