#include "game/menus/KeyBindingRow.h"

#include "engine/core/LoadContext.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/menus/KeyBindingsPanel.h"

namespace hr {
namespace {

KeyBindingsPanel* PanelAbove(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (auto* p = o->GetComponent<KeyBindingsPanel>()) return p;
    return nullptr;
}

}  // namespace

void KeyBindingRow::Register(Registry& r) {
    r.Component<KeyBindingRow>("KeyBindingRow")
        .Field("action", &KeyBindingRow::action)
        .Field("label", &KeyBindingRow::label)
        .Field("primary", &KeyBindingRow::primary)
        .Field("secondary", &KeyBindingRow::secondary)
        .Operation("ChangePrimary", &KeyBindingRow::ChangePrimary)
        .Operation("ChangeSecondary", &KeyBindingRow::ChangeSecondary)
        .Check(&KeyBindingRow::CheckPanel);
}

void KeyBindingRow::CheckPanel(const KeyBindingRow& row, LoadContext& ctx) {
    if (!PanelAbove(&row.Object()))
        ctx.Error("stands under no KeyBindingsPanel, so its buttons would do nothing");
}

KeyBindingsPanel* KeyBindingRow::Panel() const {
    return PanelAbove(&Object());
}

void KeyBindingRow::ChangePrimary() {
    if (KeyBindingsPanel* p = Panel()) p->ChangePrimary(action);
}

void KeyBindingRow::ChangeSecondary() {
    if (KeyBindingsPanel* p = Panel()) p->ChangeSecondary(action);
}

void KeyBindingRow::Show(const KeyBindings& bindings, std::optional<int> waitingSlot) {
    if (Text* t = label.Get()) t->text = ActionLabel(action);
    for (int s = 0; s < KeyBindings::kSlots; ++s) {
        Text* t = (s == 0 ? primary : secondary).Get();
        if (!t) continue;
        const std::optional<Key> k = bindings.Get(action, s);
        t->text = waitingSlot == s ? "Press a key\xe2\x80\xa6"  // an ellipsis
                  : k              ? KeyLabel(*k)
                                   : "\xe2\x80\x94";  // an em dash: no key
    }
}

}  // namespace hr
