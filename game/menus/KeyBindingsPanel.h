#pragma once
// The key bindings section of the settings panel (desktop keyboards): the rows under it
// (KeyBindingRow) show the two keys of each action of the input map (forward, reverse, left,
// right, brake, interact, pause). A row's button makes the panel wait for the next key pressed
// for that slot; a key that another slot already holds is refused with a message saying which
// action has it, and the wait goes on; Cancel ends it. A reset puts every key back to its
// default. A game controller keeps its own fixed layout whatever the keys are.
//
// A slot changed by the player is stored under "key" + action + slot number ("keybrake1",
// "keyforward2") as the key's number (engine/core/Input.h), declared once in kKeys; a rebind
// writes its one key, a reset deletes them all in one batch. The game applies what is stored when it starts
// (ApplyStored), so the keys hold across restarts on the same save.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/store/SavedKey.h"
#include "game/menus/KeyBindingRow.h"

namespace hr {

class Registry;
class Text;

class KeyBindingsPanel : public Component {
  public:
    static void Register(Registry& r);

    Handle<Text> message;  // prompts, refusals and confirmations

    /// Waits for the next key pressed, for the first or the second slot of `action`.
    void ChangePrimary(Action action);
    void ChangeSecondary(Action action);
    /// Stops waiting; the slot keeps its key.
    void CancelChange();
    /// Every key back to its default; the stored bindings are deleted.
    void ResetKeys();
    bool Waiting() const { return waiting_.has_value(); }

    /// How the stored keys spell each action, in the order of Action. These are stored data:
    /// they stay as they are even if the actions' names in scripts and scenes change.
    static constexpr std::string_view kActionWords[] = {"forward", "reverse",  "left", "right",
                                                        "brake",   "interact", "pause"};
    static constexpr std::string_view kSlotWords[] = {"1", "2"};
    static constexpr SavedKeyPart kParts[] = {{.name = "action", .words = kActionWords},
                                              {.name = "slot", .words = kSlotWords}};
    static constexpr SavedKey kKeys[] = {
        {.name = "key<action><slot>",
         .defaultValue = std::nullopt,
         .lo = 0,
         .hi = static_cast<int>(Key::Count) - 1,
         .meaning = "the key the player bound to that slot of the action, by its number in "
                    "engine/core/Input.h; absent: the slot keeps its default key (the arrows and W A S D "
                    "drive, Space brakes, E interacts, Escape pauses). A number that is no key, or a key "
                    "an earlier slot holds, is logged and left out",
         .parts = kParts}};

    /// The store's key of a slot: "keyforward1".
    static std::string StoreKey(Action action, int slot);
    /// The defaults with what this save stores over them. A stored number that is no key, or a
    /// key that an earlier slot already holds (an edited save), is left out and logged.
    static KeyBindings StoredBindings();
    /// Puts the stored bindings into `input` (the game's start).
    static void ApplyStored(Input& input);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    struct Slot {
        Action action;
        int slot;
    };
    void Listen(Action action, int slot);
    void Bind(Key key);
    void ShowKeys();
    void Say(const std::string& text);

    std::optional<Slot> waiting_;
    // Keys already down when the wait began (or refused since): they count once let go.
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
};

}  // namespace hr
