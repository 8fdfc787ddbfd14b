#include "packages/vehicle/VehicleSettings.h"

#include <algorithm>

namespace hr {
namespace {
struct Shared {
    ControlMode mode = ControlMode::Buttons;
    std::uint64_t version = 0;
    TouchControls touch;
};
Shared& State() {
    static Shared s;
    return s;
}
}  // namespace

float TouchControls::Steer(ControlMode mode) const {
    if (mode == ControlMode::SteeringWheel) return std::clamp(wheel, -1.0f, 1.0f);
    return (right > 0 ? 1.0f : 0.0f) - (left > 0 ? 1.0f : 0.0f);
}

ControlMode VehicleSettings::GetControlMode() {
    return State().mode;
}

void VehicleSettings::SetControlMode(ControlMode mode) {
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

void VehicleSettings::Reset() {
    const std::uint64_t version = State().version + 1;  // layouts still look again
    State() = Shared{};
    State().version = version;
}

}  // namespace hr
