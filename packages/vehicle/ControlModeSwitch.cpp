/*
 * Turns the control objects on or off to match the shared control mode, and compares a version
 * number on each update so that they are switched again only after a change.
 */
#include "packages/vehicle/ControlModeSwitch.h"

#include "engine/core/Registration.h"
#include "packages/vehicle/VehicleSettings.h"

namespace hr {

void ControlModeSwitch::Register(Registry& r) {
    r.Component<ControlModeSwitch>("ControlModeSwitch")
        .Field("buttons", &ControlModeSwitch::buttons)
        .Field("steeringWheel", &ControlModeSwitch::steeringWheel)
        .Operation("Apply", &ControlModeSwitch::Apply);
}

void ControlModeSwitch::Apply() {
    // Noted before the objects are switched, so a version change during SetActive is still picked
    // up on the next update.
    applied_ = VehicleSettings::ModeVersion();
    const ControlMode mode = VehicleSettings::GetControlMode();
    if (SceneObject* b = buttons.Get()) b->SetActive(mode == ControlMode::Buttons);
    if (SceneObject* w = steeringWheel.Get()) w->SetActive(mode == ControlMode::SteeringWheel);
}

void ControlModeSwitch::OnEnable() {
    Apply();
}

void ControlModeSwitch::OnUpdate() {
    if (applied_ != VehicleSettings::ModeVersion()) Apply();
}

}  // namespace hr
