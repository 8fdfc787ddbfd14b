/*
 * Lets the player rebind keys and keeps the live input map, the stored overrides and the rows'
 * texts in step. A row's button leads to Listen, which opens a wait; OnUpdate looks for a fresh
 * press and hands it to Bind, which refuses it or applies, stores and shows it. The shared state
 * is waiting_: while it is empty, key presses are ignored, and Bind must run only while it is set.
 */
#include "game/menus/KeyBindingsPanel.h"

#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"

namespace hr {
namespace {

constexpr int kActions = static_cast<int>(Action::Count);
// StoreKey indexes these tables by action and slot, so an action added without its word has to
// fail at compile time.
static_assert(std::size(KeyBindingsPanel::kActionWords) == static_cast<std::size_t>(kActions));
static_assert(std::size(KeyBindingsPanel::kSlotWords) == static_cast<std::size_t>(KeyBindings::kSlots));

}  // namespace

void KeyBindingsPanel::Register(Registry& r) {
    r.Component<KeyBindingsPanel>("KeyBindingsPanel")
        .Field("message", &KeyBindingsPanel::message)
        .Operation("ChangePrimary", &KeyBindingsPanel::ChangePrimary)
        .Operation("ChangeSecondary", &KeyBindingsPanel::ChangeSecondary)
        .Operation("CancelChange", &KeyBindingsPanel::CancelChange)
        .Operation("ResetKeys", &KeyBindingsPanel::ResetKeys);
}

std::string KeyBindingsPanel::StoreKey(Action action, int slot) {
    const auto a = static_cast<std::size_t>(action), s = static_cast<std::size_t>(slot);
    // A negative action or slot becomes a huge unsigned number, so this one test catches both ends
    // of the range.
    if (a >= std::size(kActionWords) || s >= std::size(kSlotWords)) return {};
    return kKeys[0].Name({kActionWords[a], kSlotWords[s]});
}

KeyBindings KeyBindingsPanel::StoredBindings() {
    KeyValueStore& store = Store::Current();
    const KeyBindings defaults = KeyBindings::Defaults();
    KeyBindings b;
    for (int a = 0; a < kActions; ++a)
        for (int s = 0; s < KeyBindings::kSlots; ++s) {
            const auto action = static_cast<Action>(a);
            const std::string key = StoreKey(action, s);
            std::optional<Key> k = defaults.Get(action, s);
            if (store.HasKey(key)) {
                // The fallback of -1 lies below the key range, so it cannot pass for a key.
                const int v = store.GetInt(key, -1);
                if (kKeys[0].Holds(v))
                    k = static_cast<Key>(v);
                else
                    Log::Error("key bindings: " + key + " holds " + std::to_string(v) +
                               ", which is no key; the default stands");
            }
            // One key, one slot: a key an earlier slot holds is left out here.
            if (k && b.Find(*k)) {
                Log::Error(std::string("key bindings: ") + KeyLabel(*k) + " is bound twice; " + key +
                           " is left without a key");
                // This can also drop a default: if forward's first slot stores the key that brake
                // has by default, forward keeps it and brake's slot is left empty.
                k.reset();
            }
            b.Set(action, s, k);
        }
    return b;
}

void KeyBindingsPanel::ApplyStored(Input& input) {
    input.SetBindings(StoredBindings());
}

void KeyBindingsPanel::OnEnable() {
    waiting_.reset();
    Say("");
    ShowKeys();
}

void KeyBindingsPanel::OnDisable() {
    waiting_.reset();
}

void KeyBindingsPanel::ChangePrimary(Action action) {
    Listen(action, 0);
}

void KeyBindingsPanel::ChangeSecondary(Action action) {
    Listen(action, 1);
}

void KeyBindingsPanel::Listen(Action action, int slot) {
    if (static_cast<int>(action) < 0 || static_cast<int>(action) >= kActions) return;
    waiting_ = Slot{action, slot};
    const Input& in = Engine().input;
    // Records what is down at this moment, so a key used to press the button is not taken as the
    // new binding.
    for (std::size_t k = 0; k < held_.size(); ++k) held_[k] = in.KeyDown(static_cast<Key>(k));
    ShowKeys();
    Say(std::string("Press a key for ") + ActionLabel(action) + " (" + (slot == 0 ? "first" : "second") +
        " key), or Cancel.");
}

void KeyBindingsPanel::CancelChange() {
    if (!waiting_) return;
    waiting_.reset();
    Say("");
    ShowKeys();
}

void KeyBindingsPanel::OnUpdate() {
    if (!waiting_) return;
    const Input& in = Engine().input;
    for (std::size_t k = 0; k < held_.size(); ++k) {
        const bool down = in.KeyDown(static_cast<Key>(k));
        if (down && !held_[k]) {
            // Marked before Bind, so a refused key that stays down is not tried again on every
            // update.
            held_[k] = true;
            Bind(static_cast<Key>(k));
            // One key is tried per update. If two go down together, the lower number goes first,
            // and the other gets its turn on the next update if the first was refused.
            return;
        }
        if (!down) held_[k] = false;
    }
}

void KeyBindingsPanel::Bind(Key key) {
    // A copy, because waiting_ is cleared below while the slot is still needed for the store and
    // the message.
    const Slot w = *waiting_;
    Input& input = Engine().input;
    KeyBindings b = input.Bindings();
    if (const auto taken = b.Conflict(w.action, w.slot, key)) {
        // Refused; the wait goes on for another key.
        Say(std::string(KeyLabel(key)) + " is already used for " + ActionLabel(taken->action) +
            ". Press another key, or Cancel.");
        return;
    }
    waiting_.reset();
    // Pressing the key the slot already has ends the wait without a write, so an untouched default
    // stays out of the store.
    if (b.Get(w.action, w.slot) != key) {
        b.Set(w.action, w.slot, key);
        input.SetBindings(b);
        Store::Current().SetInt(StoreKey(w.action, w.slot), static_cast<int>(key));
    }
    ShowKeys();
    Say(std::string(ActionLabel(w.action)) + ": " + KeyLabel(key) + ".");
}

void KeyBindingsPanel::ResetKeys() {
    waiting_.reset();
    {
        // The inner block ends the batch once the deletions are made, before the input map and the
        // rows change.
        StoreBatch batch(Store::Current());
        KeyValueStore& store = Store::Current();
        for (int a = 0; a < kActions; ++a)
            for (int s = 0; s < KeyBindings::kSlots; ++s) {
                const std::string key = StoreKey(static_cast<Action>(a), s);
                if (store.HasKey(key)) store.DeleteKey(key);
            }
    }
    Engine().input.SetBindings(KeyBindings::Defaults());
    ShowKeys();
    Say("Every key is back to its default.");
}

void KeyBindingsPanel::ShowKeys() {
    // Reads the live input map and not the store, so a caller that changes bindings has to call
    // SetBindings first.
    const KeyBindings& b = Engine().input.Bindings();
    // Every row under the panel, however deep its prefab put it.
    auto show = [&](auto& self, const SceneObject& o) -> void {
        for (const auto& c : o.Components())
            if (auto* row = dynamic_cast<KeyBindingRow*>(c.get()))
                row->Show(b, waiting_ && waiting_->action == row->action ? std::optional<int>(waiting_->slot)
                                                                         : std::nullopt);
        for (const auto& child : o.Children()) self(self, *child);
    };
    // The lambda receives itself as an argument because it cannot refer to its own name inside its
    // body.
    show(show, Object());
}

void KeyBindingsPanel::Say(const std::string& text) {
    if (Text* t = message.Get()) t->text = text;
}

}  // namespace hr
