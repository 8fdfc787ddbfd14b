/*
 * Turns a held pointer into repair progress. The pointer callbacks set the pressed flag and switch
 * sound and hint, while the frame update reads that flag to turn the screw and feed the bar.
 * Releasing and being disabled share one path back to the idle state.
 */
#include "game/level/CraneRepair.h"

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hr {

void CraneRepair::OnPointerDown() {
    IsPressed = true;
    if (SceneObject* s = ranchSound.Get()) s->SetActive(true);
    if (Text* t = tapText.Get()) t->SetEnabled(false);
}

void CraneRepair::OnPointerUp() {
    LetGo();
}

// The guard leaves sound and hint alone when the control was not being held.
void CraneRepair::OnDisable() {
    if (IsPressed) LetGo();
}

void CraneRepair::LetGo() {
    IsPressed = false;
    if (SceneObject* s = ranchSound.Get()) s->SetActive(false);
    if (Text* t = tapText.Get()) t->SetEnabled(true);
}

void CraneRepair::OnUpdate() {
    if (!IsPressed) return;
    const Clock& clock = Engine().clock;
    if (clock.timeScale == 0) return;  // a paused or timed-out level repairs nothing
    // The turn is scaled by frame time, about 0.83 degrees at 60 fps. A missing screw does not
    // stop the filling.
    if (SceneObject* s = screw.Get())
        s->transform.localRotation += kScrewDegreesPerSecond * static_cast<float>(clock.deltaTime);
    // Once per frame whatever its length: at a lower frame rate the repair takes longer.
    LoadingBarFill(kFillPerFrame);
}

void CraneRepair::LoadingBarFill(float amount) {
    Image* bar = loadingBar.Get();
    if (!bar) return;
    bar->SetFillAmount(bar->FillAmount() + amount);  // float arithmetic: 501 steps of 0.002 make 1
    // Any call that leaves the bar below full re-arms completion.
    if (bar->FillAmount() < 1) {
        completed_ = false;
        return;
    }
    if (completed_) return;
    // Set before the list runs, so a handler that calls back into LoadingBarFill with the bar
    // still full does not complete it twice.
    completed_ = true;
    onComplete.Invoke();
}

void CraneRepair::Register(Registry& r) {
    r.Component<CraneRepair>("CraneRepair")
        .Field("IsPressed", &CraneRepair::IsPressed)
        .ReadOnly()
        .Field("screw", &CraneRepair::screw)
        .Field("loadingBar", &CraneRepair::loadingBar)
        .Field("tapText", &CraneRepair::tapText)
        .Field("ranchSound", &CraneRepair::ranchSound)
        .Field("onComplete", &CraneRepair::onComplete)
        .Operation("LoadingBarFill", &CraneRepair::LoadingBarFill);
}

}  // namespace hr
