#pragma once
// Settings shared by every vehicle: how the touch screen steers (arrow buttons or a steering
// wheel), and what the on-screen controls are holding right now. The settings panel sets the
// mode; each vehicle reads both every step. One set per session context.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace hr {

/// Stored as the "control" setting: 0 arrow buttons, 1 steering wheel.
enum class ControlMode { Buttons = 0, SteeringWheel = 1 };

template <>
struct EnumNames<ControlMode> {
    static constexpr std::array<std::string_view, 2> names{"Buttons", "SteeringWheel"};
};

/// The on-screen controls, as the player holds them.
struct TouchControls {
    int gas = 0, brake = 0, left = 0, right = 0, handbrake = 0;  // fingers on each button
    float wheel = 0;  // the wheel's turn, -1 (full left) to 1 (full right)

    /// Gas forward; the brake pedal brakes and, once stopped, reverses.
    float Throttle() const { return (gas > 0 ? 1.0f : 0.0f) - (brake > 0 ? 1.0f : 0.0f); }
    /// Steering in `mode`: the arrow buttons, or the wheel.
    float Steer(ControlMode mode) const;
    float Handbrake() const { return handbrake > 0 ? 1.0f : 0.0f; }
};

class VehicleSettings {
  public:
    static ControlMode GetControlMode();
    static void SetControlMode(ControlMode mode);
    /// Counts mode changes, so that on-screen layouts notice one.
    static std::uint64_t ModeVersion();
    static TouchControls& Touch();
};

}  // namespace hr
