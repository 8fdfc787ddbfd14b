/*
 * Keeps the control mode and the held touch controls in one object per session context, made on
 * first use, so both start from their defaults in a new session.
 */
#include "packages/vehicle/VehicleSettings.h"

#include <algorithm>

#include "engine/core/SessionContext.h"

namespace hr {
namespace {
struct Shared {
    ControlMode mode = ControlMode::Buttons;
    std::uint64_t version = 0;
    TouchControls touch;
};
Shared& State() {
    return SessionContext::Current().GetOrCreate<Shared>();
}
}  // namespace

float TouchControls::Steer(ControlMode mode) const {
    if (mode == ControlMode::SteeringWheel) return std::clamp(wheel, -1.0f, 1.0f);
    // Both arrows together cancel to 0, and two fingers on one arrow still count as 1.
    return (right > 0 ? 1.0f : 0.0f) - (left > 0 ? 1.0f : 0.0f);
}

ControlMode VehicleSettings::GetControlMode() {
    return State().mode;
}

void VehicleSettings::SetControlMode(ControlMode mode) {
    // An unknown value becomes Buttons before the comparison, so it raises the version only if the
    // wheel was set.
    if (mode != ControlMode::Buttons && mode != ControlMode::SteeringWheel) mode = ControlMode::Buttons;
    if (State().mode == mode) return;
    State().mode = mode;
    ++State().version;
}

std::uint64_t VehicleSettings::ModeVersion() {
    return State().version;
}

TouchControls& VehicleSettings::Touch() {
    return State().touch;
}

}  // namespace hr
