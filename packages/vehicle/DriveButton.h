#pragma once
// An on-screen driving button (gas, brake, left, right, handbrake): held from pointer down to
// pointer up, it feeds the shared touch controls that the active vehicle reads. Switching the
// button off lets go of it, so a hidden control never stays held.
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace hr {

class Registry;

enum class DriveControl { Gas, Brake, Left, Right, Handbrake };

template <>
struct EnumNames<DriveControl> {
    static constexpr std::array<std::string_view, 5> names{"Gas", "Brake", "Left", "Right", "Handbrake"};
};

class DriveButton : public Component {
  public:
    DriveControl control = DriveControl::Gas;

    static void Register(Registry& r);
    bool Held() const { return held_; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnDisable() override;

  private:
    int& Counter() const;
    bool held_ = false;
};

}  // namespace hr
