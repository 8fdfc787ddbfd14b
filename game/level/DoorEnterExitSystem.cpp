/*
 * Swaps the player between a walking figure and a seated driver by switching scene objects on and
 * off. The trigger callbacks only show or hide the enter button; the click handlers start the
 * Enter and Exit coroutines, which do the real hand-over. Each coroutine changes the view first,
 * works the door through timed waits, and switches the final view in one step at the end. Objects,
 * sounds and animators that are not assigned are skipped without stopping the sequence.
 */
#include "game/level/DoorEnterExitSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/level/GameController.h"
#include "packages/vehicle/Vehicle.h"

namespace hr {

namespace {

void Switch(const Handle<SceneObject>& obj, bool on) {
    if (SceneObject* o = obj.Get()) o->SetActive(on);
}

// Copies both position and rotation. If either handle is empty the object stays where it is.
void PlaceAt(const Handle<SceneObject>& obj, const Handle<SceneObject>& marker) {
    SceneObject* o = obj.Get();
    const SceneObject* m = marker.Get();
    if (o && m) o->SetWorldPositionAndRotation(m->WorldPosition(), m->WorldRotation());
}

}  // namespace

// Only the tagged figure counts, so other colliders passing through the zone leave the button
// unchanged.
void DoorEnterExitSystem::OnTriggerEnter(Collider& other) {
    if (other.Object().CompareTag("Player")) Switch(enterBtn, true);
}

void DoorEnterExitSystem::OnTriggerExit(Collider& other) {
    if (other.Object().CompareTag("Player")) Switch(enterBtn, false);
}

void DoorEnterExitSystem::OnClickEnter() {
    StartSequence(Enter());
}

void DoorEnterExitSystem::OnClickExit() {
    StartSequence(Exit());
}

void DoorEnterExitSystem::DriverEnable() {
    Switch(player, true);
    SeatDriver();
}

// Shared by the end of Enter and by DriverEnable. It does not activate the figure; both callers
// have switched it on beforehand.
void DoorEnterExitSystem::SeatDriver() {
    PlaceAt(player, driveSpwanPoint);
    if (SceneObject* p = player.Get())
        if (auto* a = p->GetComponent<Animator>()) a->SetBool("drive", true);
}

void DoorEnterExitSystem::PlayDoorSound(const std::string& clip) {
    if (AudioSource* s = audioSource.Get()) s->PlayOneShot(clip);
}

void DoorEnterExitSystem::DoorTrigger(const char* trigger) {
    if (Animator* a = door.Get()) a->SetTrigger(trigger);
}

// Each wait counts from the step before it, so changing one moves every later mark: 0.8 + 3.6 + 1
// + 1.5 = 6.9 s. kEnterSeconds is not read here and has to be kept equal by hand.
Sequence DoorEnterExitSystem::Enter() {
    // Hidden directly, without waiting for a trigger exit, because the walking figure is switched
    // off a few lines below.
    Switch(enterBtn, false);
    Switch(enterAnimation, true);
    Switch(brainCamera, true);
    Switch(virtualCameras, true);
    Switch(player, true);
    Switch(vehicleCamera, false);
    Switch(vehicleCanvas, false);
    Switch(gamePlayer, false);
    Switch(gamePlayerCamera, false);
    co_await WaitSeconds{0.8};

    PlayDoorSound(doorOpenAudioClip);
    DoorTrigger("open");
    co_await WaitSeconds{3.6};

    DoorTrigger("close");
    co_await WaitSeconds{1};

    PlayDoorSound(doorCloseAudioClip);
    co_await WaitSeconds{1.5};

    // The driver is seated before the driving camera comes on, so that view opens with the figure
    // already in place.
    SeatDriver();
    Switch(brainCamera, false);
    Switch(virtualCameras, false);
    Switch(vehicleCamera, true);
    Switch(vehicleCanvas, true);
    // Told whether or not anything listens: the zones waiting for the driver subscribed themselves.
    GameController::RaiseAfterSitTruck();
}

// Waits add up as 1 + 3.5 + 1 = 5.5 s, matching kExitSeconds, which is not read here. The enter
// button is left alone; OnTriggerEnter brings it back when the figure is in the zone.
Sequence DoorEnterExitSystem::Exit() {
    if (Vehicle* v = Vehicle::ActivePlayerVehicle()) {
        // Made kinematic before anything else so that physics forces do not move the truck during
        // the cut-scene.
        v->SetKinematic(true);
        v->ToggleEngine();
    } else {
        Log::Error("DoorEnterExitSystem " + Object().Path() +
                   ": no active player vehicle to leave; the driver gets out and no truck is touched");
    }
    Switch(exitBtn, false);
    Switch(exitAnimation, true);
    Switch(brainCamera, true);
    Switch(virtualCameras, true);
    Switch(player, true);
    Switch(vehicleCamera, false);
    Switch(vehicleCanvas, false);
    co_await WaitSeconds{1};

    PlayDoorSound(doorOpenAudioClip);
    DoorTrigger("open");
    co_await WaitSeconds{3.5};

    DoorTrigger("close");
    co_await WaitSeconds{1};

    PlayDoorSound(doorCloseAudioClip);
    // Put down before it is switched on, so the zones see it arrive at the exit point only.
    PlaceAt(gamePlayer, exitSpwanPoint);
    // No wait separates these switches, so the cut-scene view, the driver figure and the walking
    // figure change over within the same frame.
    Switch(brainCamera, false);
    Switch(virtualCameras, false);
    Switch(player, false);
    Switch(gamePlayerCamera, true);
    Switch(gamePlayer, true);
    // Looked up again: the vehicle the player drives now is the one that is let go.
    if (Vehicle* v = Vehicle::ActivePlayerVehicle()) v->SetKinematic(false);
}

// Enter and Exit are not registered themselves; scene data reaches them through the two click
// operations.
void DoorEnterExitSystem::Register(Registry& r) {
    r.Component<DoorEnterExitSystem>("DoorEnterExitSystem")
        .Field("enterAnimation", &DoorEnterExitSystem::enterAnimation)
        .Field("exitAnimation", &DoorEnterExitSystem::exitAnimation)
        .Field("brainCamera", &DoorEnterExitSystem::brainCamera)
        .Field("virtualCameras", &DoorEnterExitSystem::virtualCameras)
        .Field("player", &DoorEnterExitSystem::player)
        .Field("driveSpwanPoint", &DoorEnterExitSystem::driveSpwanPoint)
        .Field("exitSpwanPoint", &DoorEnterExitSystem::exitSpwanPoint)
        .Field("audioSource", &DoorEnterExitSystem::audioSource)
        .Field("doorOpenAudioClip", &DoorEnterExitSystem::doorOpenAudioClip)
        .Field("doorCloseAudioClip", &DoorEnterExitSystem::doorCloseAudioClip)
        .Field("enterBtn", &DoorEnterExitSystem::enterBtn)
        .Field("exitBtn", &DoorEnterExitSystem::exitBtn)
        .Field("vehicleCanvas", &DoorEnterExitSystem::vehicleCanvas)
        .Field("vehicleCamera", &DoorEnterExitSystem::vehicleCamera)
        .Field("gamePlayer", &DoorEnterExitSystem::gamePlayer)
        .Field("gamePlayerCamera", &DoorEnterExitSystem::gamePlayerCamera)
        .Field("door", &DoorEnterExitSystem::door)
        .Operation("OnClickEnter", &DoorEnterExitSystem::OnClickEnter)
        .Operation("OnClickExit", &DoorEnterExitSystem::OnClickExit)
        .Operation("DriverEnable", &DoorEnterExitSystem::DriverEnable);
}

}  // namespace hr
