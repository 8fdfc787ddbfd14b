#pragma once
// One action's row in the key bindings list: its name and its two keys, whose buttons call
// ChangePrimary / ChangeSecondary here. The row belongs to the KeyBindingsPanel it stands
// under (a load error otherwise), so a row prefab needs no path to it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"

namespace hr {

class Registry;

class Text;
class LoadContext;
class KeyBindingsPanel;

class KeyBindingRow : public Component {
  public:
    static void Register(Registry& r);

    Action action = Action::Forward;
    Handle<Text> label;      // the action's name
    Handle<Text> primary;    // its first key
    Handle<Text> secondary;  // its second key

    /// The first key's button: the panel waits for a new key for it.
    void ChangePrimary();
    void ChangeSecondary();

    /// Shows the action's name and keys; `waitingSlot` (0 or 1) is the slot waiting for a key.
    void Show(const KeyBindings& bindings, std::optional<int> waitingSlot);
    /// The panel this row stands under, if any.
    KeyBindingsPanel* Panel() const;

  private:
    static void CheckPanel(const KeyBindingRow& row, LoadContext& ctx);
};

}  // namespace hr
