#pragma once
// A crane worked tap by tap with two buttons: rotate swings the boom, load lowers the hook to
// take or set down the cargo. It runs a load cycle (ground -> drop position) or an unload cycle
// (drop position -> ground), each once, and invokes `onComplete` when its last step is over,
// after 6.61 s of sequences in either direction.
//
// Where a cycle stands is not stored: it is held by the buttons, by which one is interactable
// and which operation it carries as a run-time listener. Each operation plays one animation,
// disables and clears the button that was tapped inside the tap's own call (listeners set in
// the scene data stay), and when its waits are over enables the one button that is valid next
// with the next operation. The operations never check the order; the wiring enforces it.
//
//   load:   OnRotateGround 2 s -> OnPickGround 0.83 + 0.54 s -> OnRotateCrane 2 s
//           -> OnDropCrane 0.82 + 0.42 s, then onComplete
//   unload: OnPickCrane 0.42 + 0.82 s -> OnRotateGround_Unload 2 s
//           -> OnPickGround_Unload 0.83 + 0.54 + 2 s, then onComplete
//
// The cargo is never moved: of its three stand-ins (on the ground, on the hook, at the drop
// position) one is shown and another hidden as the hook takes or releases it. In the first
// level the optional hint arrows point at the button to tap next (load cycle only).
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"

namespace hr {

class Animator;
class Button;
class Registry;
class SceneObject;

class CraneLoadSystem : public Component {
  public:
    static void Register(Registry& r);

    Handle<Animator> craneAnimator;  // triggers RotateGround, PickGround, RotateCrane, DropCrane, PickCrane
    Handle<Button> rotateBtn;
    Handle<Button> loadBtn;
    Handle<SceneObject> groundObject;  // the cargo resting at the ground position
    Handle<SceneObject> loadObject;    // the cargo hanging from the hook
    Handle<SceneObject> craneObject;   // the cargo resting at the drop position
    bool IsLoadToCrane = true;
    bool IsDropFromCrane = true;
    EventList onComplete;
    Handle<SceneObject> rotateArrow;
    Handle<SceneObject> loadArrow;

    /// Wires the button that starts each configured cycle; never makes a button interactable.
    void OnCreate() override;

    // Load cycle.
    void OnRotateGround();
    void OnPickGround();
    void OnRotateCrane();
    void OnDropCrane();
    // Unload cycle.
    void OnPickCrane();
    void OnRotateGround_Unload();
    void OnPickGround_Unload();

  private:
    // The rules' `_OnRotateGround`, `_OnPickGround`, ... (a leading underscore before a capital
    // is reserved in C++).
    Sequence RotateGroundSequence();
    Sequence PickGroundSequence();
    Sequence RotateCraneSequence();
    Sequence DropCraneSequence();
    Sequence PickCraneSequence();
    Sequence RotateGroundUnloadSequence();
    Sequence PickGroundUnloadSequence();

    void Trigger(const char* name);
    /// Non-interactable, and every listener added at run time removed.
    static void DisableAndClear(const Handle<Button>& button);
    /// Interactable, with `operation` added as a run-time listener.
    void EnableWith(const Handle<Button>& button, void (CraneLoadSystem::*operation)());
    /// Switches a hint arrow only when it is assigned and the first level is played.
    static void ShowArrow(const Handle<SceneObject>& arrow, bool on);
};

}  // namespace hr
