#include "engine/ui/Button.h"

#include "engine/core/Registration.h"
#include "engine/ui/RectTransform.h"

namespace hr {

void Button::Click() {
    onClick.Invoke();
    listeners_.Raise();  // the list as it stood: listeners may add or remove listeners
}

void Button::Register(Registry& r) {
    r.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .CheckObject([](const Button& b, LoadContext& ctx) {
            // Taps reach a button only through its rectangle: without one it could never be pressed.
            if (!b.Object().GetComponent<RectTransform>())
                ctx.Error("a Button needs a RectTransform on its object (under a Canvas) to be tapped");
        });
}

}  // namespace hr
