/*
 * Turns trigger contacts and two static GameController events into runs of the component's own
 * event lists. Only objects tagged Player count for the trigger lists, so other colliders pass
 * without effect. Apart from these, LateCall starts a timed sequence that activates a given
 * object, using the delay set at that moment.
 */
#include "game/level/ParkingPoint.h"

#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/level/GameController.h"

namespace hr {

void ParkingPoint::OnEnable() {
    GameController::OnAfterSitTruck.Subscribe(this, &ParkingPoint::AfterSitTruck);
    GameController::OnAfterConnectTrailer.Subscribe(this, &ParkingPoint::AfterConnectTrailer);
}

void ParkingPoint::OnTriggerEnter(Collider& other) {
    if (other.Object().CompareTag("Player")) onEnter.Invoke();
}

void ParkingPoint::OnTriggerExit(Collider& other) {
    if (other.Object().CompareTag("Player")) onExit.Invoke();
}

void ParkingPoint::AfterSitTruck() {
    onAfterSitTruck.Invoke();
}

void ParkingPoint::AfterConnectTrailer() {
    onAfterConnectTrailer.Invoke();
}

void ParkingPoint::LateCall(SceneObject* target) {
    // The delay is read now: a later SetDelayTime does not change a wait already running.
    StartSequence(ExecuteTask(target, delayTime));
}

// The target travels as a Handle and is looked up only after the wait, so one that no longer
// resolves by then is skipped. With a delay of 2, the object turns active about two seconds after
// the call.
Sequence ParkingPoint::ExecuteTask(Handle<SceneObject> target, float delay) {
    co_await WaitSeconds{delay};
    if (SceneObject* t = target.Get()) t->SetActive(true);
}

void ParkingPoint::SetDelayTime(float time) {
    delayTime = time;
}

void ParkingPoint::Register(Registry& r) {
    r.Component<ParkingPoint>("ParkingPoint")
        .Field("onEnter", &ParkingPoint::onEnter)
        .Field("onExit", &ParkingPoint::onExit)
        .Field("onAfterSitTruck", &ParkingPoint::onAfterSitTruck)
        .Field("onAfterConnectTrailer", &ParkingPoint::onAfterConnectTrailer)
        .Field("delayTime", &ParkingPoint::delayTime)
        .Operation("LateCall", &ParkingPoint::LateCall)
        .Operation("SetDelayTime", &ParkingPoint::SetDelayTime);
}

}  // namespace hr
