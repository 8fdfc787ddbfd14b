#pragma once
// A hold-to-repair control: while the player holds its screen element, the screw turns at
// 50 degrees a second, the wrench sound object is on, the hint text is hidden and the bar gains
// 0.002 of its length every frame (501 held frames from empty, about 8.4 s at 60 fps). Letting
// go keeps the progress; the bar never drains. The progress lives only in the bar's fill.
//
// `onComplete` runs once, on the frame the bar first becomes full (a bar the scene starts full:
// the first held frame); holding on does nothing more, since the list typically wins the level
// or moves the objective on. Filled again after the scene lowers the bar, it completes again.
// While the game's time stands still (time scale 0: paused, or the countdown has run out) a
// held control neither turns nor fills. A control switched off while held lets go, as a pointer
// up would: a hidden control cannot hear the finger leave.
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"

namespace hr {

class Image;
class Registry;
class SceneObject;
class Text;

class CraneRepair : public Component {
  public:
    static void Register(Registry& r);

    static constexpr float kFillPerFrame = 0.002f;
    static constexpr float kScrewDegreesPerSecond = 50;

    bool IsPressed = false;  // between pointer down and pointer up
    Handle<SceneObject> screw;
    Handle<Image> loadingBar;  // its fill amount is the progress
    Handle<Text> tapText;      // the hint, shown while the control is not held
    Handle<SceneObject> ranchSound;
    EventList onComplete;

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnUpdate() override;
    void OnDisable() override;

    /// Adds `amount` to the bar's fill (kept within 0..1); the first time it is full, onComplete.
    void LoadingBarFill(float amount);

  private:
    void LetGo();
    bool completed_ = false;  // onComplete ran for the bar's present filling
};

}  // namespace hr
