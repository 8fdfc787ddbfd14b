/*
 * Each press adds one to the shared counter of its control and the release takes it off, so with
 * two buttons on one control, letting go of one leaves the other counted.
 */
#include "packages/vehicle/DriveButton.h"

#include "engine/core/Registration.h"
#include "packages/vehicle/VehicleSettings.h"

namespace hr {

void DriveButton::Register(Registry& r) {
    r.Component<DriveButton>("DriveButton").Field("control", &DriveButton::control);
}

int& DriveButton::Counter() const {
    TouchControls& t = VehicleSettings::Touch();
    switch (control) {
        case DriveControl::Brake:
            return t.brake;
        case DriveControl::Left:
            return t.left;
        case DriveControl::Right:
            return t.right;
        case DriveControl::Handbrake:
            return t.handbrake;
        case DriveControl::Gas:
            break;
    }
    return t.gas;
}

void DriveButton::OnPointerDown() {
    // A repeated pointer down must not count twice, as only one release follows.
    if (held_) return;
    held_ = true;
    ++Counter();
}

void DriveButton::OnPointerUp() {
    if (!held_) return;
    held_ = false;
    int& n = Counter();
    // Keeps the counter from going below 0 if it was cleared during the press.
    if (n > 0) --n;
}

void DriveButton::OnDisable() {
    OnPointerUp();
}

}  // namespace hr
