/*
 * Links one action's row to the panel above it. Button presses go up to the panel found through
 * the parent chain, and the panel calls Show back down with the current bindings and the slot that
 * is waiting, if any. The row keeps no bindings of its own, so its texts are as fresh as the last
 * Show.
 */
#include "game/menus/KeyBindingRow.h"

#include "engine/core/LoadContext.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/menus/KeyBindingsPanel.h"

namespace hr {
namespace {

// The search starts at the given object itself and goes upwards, so the nearest panel wins when
// panels are nested.
KeyBindingsPanel* PanelAbove(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (auto* p = o->GetComponent<KeyBindingsPanel>()) return p;
    return nullptr;
}

// Each action has one row under its panel: a second one would show the same keys twice. The
// later row in the panel's order is the one reported.
bool CheckOneRowPerAction(const KeyBindingRow& row, LoadContext& ctx) {
    KeyBindingsPanel* panel = PanelAbove(&row.Object());
    if (!panel) return true;  // CheckPanel says so
    const KeyBindingRow* first = nullptr;
    // Keeps the first matching row the walk meets. A row whose nearest panel is another, nested
    // one is not a duplicate here.
    panel->Object().ForEachDescendant([&](SceneObject& o) {
        for (const auto& c : o.Components())
            if (const auto* other = dynamic_cast<const KeyBindingRow*>(c.get());
                !first && other && other->action == row.action && other->Panel() == panel)
                first = other;
    });
    if (!first || first == &row) return true;
    return ctx.Error("the row " + first->Object().Path() + " already shows " + ActionLabel(row.action) +
                     ": each action has one row under its KeyBindingsPanel");
}

}  // namespace

void KeyBindingRow::Register(Registry& r) {
    r.Component<KeyBindingRow>("KeyBindingRow")
        .Field("action", &KeyBindingRow::action)
        .CheckInScene(&CheckOneRowPerAction, "one row per action under its panel")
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
        // Each text is optional on its own: a row without a secondary text still shows its first
        // key.
        Text* t = (s == 0 ? primary : secondary).Get();
        if (!t) continue;
        const std::optional<Key> k = bindings.Get(action, s);
        // An empty waitingSlot equals no slot number, so no prompt appears while nothing waits.
        // The prompt takes precedence over a bound key: with waitingSlot 1, primary keeps its
        // key's label and secondary shows the prompt.
        t->text = waitingSlot == s ? "Press a key\xe2\x80\xa6"  // an ellipsis
                  : k              ? KeyLabel(*k)
                                   : "\xe2\x80\x94";  // an em dash: no key
    }
}

}  // namespace hr
