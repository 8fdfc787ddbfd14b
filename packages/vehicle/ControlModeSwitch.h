#pragma once
// Shows the on-screen steering controls of the shared control mode: `buttons` (the arrow
// buttons) or `steeringWheel`, never both. It follows every change of mode while enabled.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

class Registry;
class SceneObject;

class ControlModeSwitch : public Component {
  public:
    Handle<SceneObject> buttons;
    Handle<SceneObject> steeringWheel;

    static void Register(Registry& r);
    void Apply();

    void OnEnable() override;
    void OnUpdate() override;

  private:
    std::uint64_t applied_ = 0;
};

}  // namespace hr
