#include "game/level/GameController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/GA.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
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

void PlaceAt(SceneObject* obj, SceneObject* marker) {
    if (!obj || !marker) return;
    obj->SetActive(true);
    obj->SetWorldPositionAndRotation(marker->WorldPosition(), marker->WorldRotation());
}

}  // namespace

void GameController::OnEnable() {
    Vehicle::onTrailerConnected.Subscribe(this, &GameController::TrailerConnected);
}

void GameController::OnDisable() {
    Vehicle::onTrailerConnected.Unsubscribe(this, &GameController::TrailerConnected);
}

void GameController::TrailerConnected(Vehicle&, Trailer&) {
    RaiseAfterConnectTrailer();
}

void GameController::OnStart() {
    levelNo = GameManager::GetOrCreate("GameController").currentLevel;
    if (levelNo < 0 || static_cast<std::size_t>(levelNo) >= levelData.size()) {
        Log::Error("GameController: no levelData entry for level index " + std::to_string(levelNo) + " (" +
                   std::to_string(levelData.size()) + " entries); playing level 0");
        levelNo = 0;
    }
    if (!levelData.empty())
        if (SceneObject* level = levelData[static_cast<std::size_t>(levelNo)].levelObject.Get())
            level->SetActive(true);
    if (Text* t = levelCount.Get()) t->SetText(std::to_string(levelNo + 1));
    AudioListener::SetVolume(PlayerPrefsManager::Sound() != 0 ? 0.0f : 1.0f);
    GA::Event(ProgressionStatus::Start, "level_started", "level_started", levelNo + 1);
}

void GameController::OnUpdate() {
    if (!timerOn) return;
    if (timeLeft > 0) {
        timeLeft -= static_cast<float>(Engine::Current().clock.deltaTime);
        if (Text* t = timerText.Get()) t->SetText(FormatTime(timeLeft));
        return;
    }
    Engine::Current().clock.SetTimeScale(0);
    if (SceneObject* p = getExtraTimePanel.Get()) p->SetActive(true);
    SetCanvasSortOrder();
    timerOn = false;
    timeLeft = 0;
}

std::string GameController::FormatTime(float t) {
    // In the countdown's own float arithmetic, so a display change falls on the same frame.
    const float shown = t + 1;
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
    const float duration = static_cast<float>(CharacterCount(objective)) / kCharactersPerSecond;
    Handle<Text> label = objectiveText;
    typing_ =
        Tweens::Of(Engine::Current()).Text(this, objective, duration, [label](const std::string& typed) {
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

Sequence GameController::DelaySetObjectiveSequence(std::string objective) {
    co_await WaitSeconds{4};
    SetObjective(objective);
}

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

void GameController::BusStop() {
    if (SceneObject* p = player.Get())
        if (auto* body = p->GetComponent<Rigidbody>()) body->SetKinematic(true);
}

void GameController::SetTrailerTransform(SceneObject* marker) {
    trailerSpwanPoint = marker;
}

void GameController::SpwanTrailer(int index) {
    for (const Trailers& t : trailers)
        if (SceneObject* o = t.trailer.Get()) o->SetActive(false);
    // Only the first four trailers can be brought into play.
    if (index < 0 || index > 3 || static_cast<std::size_t>(index) >= trailers.size()) return;
    SceneObject* trailer = trailers[static_cast<std::size_t>(index)].trailer.Get();
    SceneObject* spawn = trailerSpwanPoint.Get();
    if (!trailer) return;
    if (spawn) trailer->SetWorldPositionAndRotation(spawn->WorldPosition(), spawn->WorldRotation());
    trailer->SetActive(true);
}

void GameController::SetBlackScreenInOut() {
    StartSequence(BlackScreenInOut());
}

Sequence GameController::BlackScreenInOut() {
    if (SceneObject* p = blackScreenInOutPanel.Get()) p->SetActive(true);
    co_await WaitSeconds{1};
    if (SceneObject* p = blackScreenInOutPanel.Get()) p->SetActive(false);
}

void GameController::ResetTimeScale() {
    Engine::Current().clock.SetTimeScale(1);
}

void GameController::Pause() {
    Engine::Current().clock.SetTimeScale(0);
}

void GameController::SetTime(float t) {
    timeLeft = t;
}

void GameController::LevelWin() {
    Log::Info("GameController: LevelWin (level " + std::to_string(levelNo + 1) + ")");
}

void GameController::LevelFailed() {
    Log::Info("GameController: LevelFailed (level " + std::to_string(levelNo + 1) + ")");
}

void GameController::RaiseAfterSitTruck() {
    OnAfterSitTruck.Raise();
}

void GameController::RaiseAfterConnectTrailer() {
    OnAfterConnectTrailer.Raise();
}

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
        .Field("trailerSpwanPoint", &GameController::trailerSpwanPoint)
        .Operation("SetObjective", &GameController::SetObjective)
        .Operation("DelaySetObjective", &GameController::DelaySetObjective)
        .Operation("SetCanvasSortOrder", &GameController::SetCanvasSortOrder)
        .Operation("ReSetCanvasSortOrder", &GameController::ReSetCanvasSortOrder)
        .Operation("SetPlayer_PositionAndRotation", &GameController::SetPlayer_PositionAndRotation)
        .Operation("SetTruck_PositionAndRotation", &GameController::SetTruck_PositionAndRotation)
        .Operation("SetPlayerMinmap", &GameController::SetPlayerMinmap)
        .Operation("SetTruckMinimap", &GameController::SetTruckMinimap)
        .Operation("SetMinmapRoutesDestinationPoint", &GameController::SetMinmapRoutesDestinationPoint)
        .Operation("BusStop", &GameController::BusStop)
        .Operation("SetTrailerTransform", &GameController::SetTrailerTransform)
        .Operation("SpwanTrailer", &GameController::SpwanTrailer)
        .Operation("SetBlackScreenInOut", &GameController::SetBlackScreenInOut)
        .Operation("ResetTimeScale", &GameController::ResetTimeScale)
        .Operation("Pause", &GameController::Pause)
        .Operation("SetTime", &GameController::SetTime)
        .Operation("LevelWin", &GameController::LevelWin)
        .Operation("LevelFailed", &GameController::LevelFailed);
}

}  // namespace hr
