#include "engine/ui/Button.h"

#include "engine/core/Registry.h"

namespace hr {

void Button::Click() {
    onClick.Invoke();
    listeners_.Raise();  // the list as it stood: listeners may add or remove listeners
}

void Button::Register(Registry& r) {
    r.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
}

}  // namespace hr
