#include "game/level/CraneLoadSystem.h"

#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Animator.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"

namespace hr {

namespace {

void Switch(const Handle<SceneObject>& obj, bool on) {
    if (SceneObject* o = obj.Get()) o->SetActive(on);
}

}  // namespace

// Each block switches off the button that is not the first step of its cycle and gives the other
// one its opening operation. From then on the sequences pass the listeners along themselves.
void CraneLoadSystem::OnCreate() {
    if (IsLoadToCrane) {
        if (Button* b = loadBtn.Get()) b->interactable = false;
        if (Button* b = rotateBtn.Get()) b->AddListener(this, &CraneLoadSystem::OnRotateGround);
        ShowArrow(rotateArrow, true);
    }
    if (IsDropFromCrane) {
        if (Button* b = rotateBtn.Get()) b->interactable = false;
        if (Button* b = loadBtn.Get()) b->AddListener(this, &CraneLoadSystem::OnPickCrane);
    }
}

// An unassigned animator loses only the animation: the waits and button changes in the sequences
// still run.
void CraneLoadSystem::Trigger(const char* name) {
    if (Animator* a = craneAnimator.Get()) a->SetTrigger(name);
}

// Clearing matters because both buttons serve several steps. In the load cycle loadBtn first
// carries OnPickGround and later OnDropCrane; if the first listener stayed, the second tap would
// run both.
void CraneLoadSystem::DisableAndClear(const Handle<Button>& button) {
    if (Button* b = button.Get()) {
        b->interactable = false;
        b->RemoveAllListeners();  // the scene's own onClick calls are not listeners: they stay
    }
}

// Adds to the button's listeners and does not replace them, so it relies on DisableAndClear having
// emptied the button at an earlier step.
void CraneLoadSystem::EnableWith(const Handle<Button>& button, void (CraneLoadSystem::*operation)()) {
    if (Button* b = button.Get()) {
        b->interactable = true;
        b->AddListener(this, operation);
    }
}

// Hiding passes the same level check as showing, so on later levels an arrow keeps whatever state
// the scene gave it. The arrow is tested first, so without one the game manager is not asked for.
void CraneLoadSystem::ShowArrow(const Handle<SceneObject>& arrow, bool on) {
    // The level is read at each use: the hints belong to the first level only.
    if (SceneObject* a = arrow.Get(); a && GameManager::GetOrCreate("CraneLoadSystem").currentLevel == 0)
        a->SetActive(on);
}

void CraneLoadSystem::OnRotateGround() {
    StartSequence(RotateGroundSequence());
}
void CraneLoadSystem::OnPickGround() {
    StartSequence(PickGroundSequence());
}
void CraneLoadSystem::OnRotateCrane() {
    StartSequence(RotateCraneSequence());
}
void CraneLoadSystem::OnDropCrane() {
    StartSequence(DropCraneSequence());
}
void CraneLoadSystem::OnPickCrane() {
    StartSequence(PickCraneSequence());
}
void CraneLoadSystem::OnRotateGround_Unload() {
    StartSequence(RotateGroundUnloadSequence());
}
void CraneLoadSystem::OnPickGround_Unload() {
    StartSequence(PickGroundUnloadSequence());
}

// The waits follow the crane's clips: a swing takes 2 s; the hook reaches the ground load 0.83 s
// into "PickGround" and is back up 0.54 s later; it lets go at the drop position 0.82 s into
// "DropCrane" and is back 0.42 s later; "PickCrane" is the same 1.24 s the other way round.

Sequence CraneLoadSystem::RotateGroundSequence() {
    Trigger("RotateGround");
    DisableAndClear(rotateBtn);
    ShowArrow(rotateArrow, false);
    co_await WaitSeconds{2};
    EnableWith(loadBtn, &CraneLoadSystem::OnPickGround);
    ShowArrow(loadArrow, true);
}

Sequence CraneLoadSystem::PickGroundSequence() {
    Trigger("PickGround");
    DisableAndClear(loadBtn);
    ShowArrow(loadArrow, false);
    co_await WaitSeconds{0.83};
    // Both swaps happen in one step with no wait between, so the cargo is not seen missing or
    // doubled for a frame.
    Switch(loadObject, true);
    Switch(groundObject, false);
    co_await WaitSeconds{0.54};
    // rotateBtn was emptied when the first swing began, so it now carries only the swing towards
    // the drop position.
    EnableWith(rotateBtn, &CraneLoadSystem::OnRotateCrane);
    ShowArrow(rotateArrow, true);
}

Sequence CraneLoadSystem::RotateCraneSequence() {
    Trigger("RotateCrane");
    DisableAndClear(rotateBtn);
    ShowArrow(rotateArrow, false);
    co_await WaitSeconds{2};
    EnableWith(loadBtn, &CraneLoadSystem::OnDropCrane);
    ShowArrow(loadArrow, true);
}

// The load cycle ends here with both buttons disabled and without listeners. Its waits add up as 2
// + 1.37 + 2 + 1.24 = 6.61 s.
Sequence CraneLoadSystem::DropCraneSequence() {
    Trigger("DropCrane");
    DisableAndClear(loadBtn);
    ShowArrow(loadArrow, false);
    co_await WaitSeconds{0.82};
    Switch(craneObject, true);
    Switch(loadObject, false);
    co_await WaitSeconds{0.42};
    onComplete.Invoke();
}

Sequence CraneLoadSystem::PickCraneSequence() {
    Trigger("PickCrane");
    DisableAndClear(loadBtn);
    co_await WaitSeconds{0.42};
    Switch(craneObject, false);
    Switch(loadObject, true);
    co_await WaitSeconds{0.82};
    EnableWith(rotateBtn, &CraneLoadSystem::OnRotateGround_Unload);
}

// Plays the same clip as the load cycle's first swing but must hand over the unload handler:
// OnPickGround would hang cargo on the hook again and continue with the load cycle.
Sequence CraneLoadSystem::RotateGroundUnloadSequence() {
    Trigger("RotateGround");
    DisableAndClear(rotateBtn);
    co_await WaitSeconds{2};
    EnableWith(loadBtn, &CraneLoadSystem::OnPickGround_Unload);
}

Sequence CraneLoadSystem::PickGroundUnloadSequence() {
    Trigger("PickGround");
    DisableAndClear(loadBtn);
    co_await WaitSeconds{0.83};
    Switch(loadObject, false);
    Switch(groundObject, true);
    co_await WaitSeconds{0.54};
    // This swing needs no tap, so completion is held back another 2 s until it ends: 1.24 + 2 +
    // 1.37 + 2 = 6.61 s.
    Trigger("RotateCrane");  // the empty boom swings back to rest over the drop position
    co_await WaitSeconds{2};
    onComplete.Invoke();
}

// The handlers are registered as operations as well as being used as listeners. One called by name
// starts its sequence at once, whichever button is enabled.
void CraneLoadSystem::Register(Registry& r) {
    r.Component<CraneLoadSystem>("CraneLoadSystem")
        .Field("craneAnimator", &CraneLoadSystem::craneAnimator)
        .Field("rotateBtn", &CraneLoadSystem::rotateBtn)
        .Field("loadBtn", &CraneLoadSystem::loadBtn)
        .Field("groundObject", &CraneLoadSystem::groundObject)
        .Field("loadObject", &CraneLoadSystem::loadObject)
        .Field("craneObject", &CraneLoadSystem::craneObject)
        .Field("IsLoadToCrane", &CraneLoadSystem::IsLoadToCrane)
        .Field("IsDropFromCrane", &CraneLoadSystem::IsDropFromCrane)
        .Field("onComplete", &CraneLoadSystem::onComplete)
        .Field("rotateArrow", &CraneLoadSystem::rotateArrow)
        .Field("loadArrow", &CraneLoadSystem::loadArrow)
        .Operation("OnRotateGround", &CraneLoadSystem::OnRotateGround)
        .Operation("OnPickGround", &CraneLoadSystem::OnPickGround)
        .Operation("OnRotateCrane", &CraneLoadSystem::OnRotateCrane)
        .Operation("OnDropCrane", &CraneLoadSystem::OnDropCrane)
        .Operation("OnPickCrane", &CraneLoadSystem::OnPickCrane)
        .Operation("OnRotateGround_Unload", &CraneLoadSystem::OnRotateGround_Unload)
        .Operation("OnPickGround_Unload", &CraneLoadSystem::OnPickGround_Unload);
}

}  // namespace hr
