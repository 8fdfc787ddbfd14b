#pragma once
// Lets a key press a button, the way a tap on it would. Placed on a Button's object: "interact"
// (E, a controller's A) presses the enter or exit button while it is shown; "back" (Escape, a
// controller's Start or Back) presses the pause button in play, a screen's back button in a
// menu, or the close button of a full-screen test ad, as a phone's back key would.
//
// One press presses one button: of the live bindings of that control, the one on top (highest
// canvas, then drawn last) whose button takes a tap at its centre through ui::Tap, the same
// check a finger or the runner's `tap` goes through. A button that is hidden, not interactable
// or covered is passed over, so Escape under a pause panel reaches the panel's own button.
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace hr {

class Registry;

enum class BindingControl { Interact, Back };

template <>
struct EnumNames<BindingControl> {
    static constexpr std::array<std::string_view, 2> names{"interact", "back"};
};

class InputBinding : public Component {
  public:
    static void Register(Registry& r);

    BindingControl control = BindingControl::Interact;

    void OnUpdate() override;
};

}  // namespace hr
