#include "engine/ui/Button.h"

#include "engine/core/Registry.h"

namespace hr {

void Button::Click() {
    onClick.Invoke();
    // Listeners may add or clear listeners: run the list as it stood.
    const auto snapshot = listeners_;
    for (const auto& fn : snapshot) fn();
}

void Button::Register(Registry& r) {
    r.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
}

}  // namespace hr
