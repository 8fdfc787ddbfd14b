#pragma once
// The input map: keys and pad axes become the game's controls (throttle, steer, brake,
// interact) and the pause action, so game code never sees a device. Hosts and scripts feed it.
// Which key does what is the map's key bindings: each action has two slots, a player may rebind
// them (the settings panel) and a game controller keeps its fixed layout. Controls, actions and
// keys are enumerations; their names (for scripts) are the lower-case words below.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace hr {

// The numbers of the keys are stored with the key bindings: append new keys before Count only.
// clang-format off
enum class Key {
    Up, Down, Left, Right, W, A, S, D, Space, E, Escape,
    B, C, F, G, H, I, J, K, L, M, N, O, P, Q, R, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Enter, Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Count
};
// clang-format on

/// throttle: forward +1, reverse -1; steer: right +1, left -1; brake and interact: 0 or 1.
enum class Control { Throttle, Steer, Brake, Interact, Count };

/// What a key can be bound to: the four directions of walking and driving, the brake, the
/// interact key and pause (also "back" in menus).
enum class Action { Forward, Reverse, Left, Right, Brake, Interact, Pause, Count };

/// Actions as scene data names them (a key bindings row, an operation's argument).
template <>
struct EnumNames<Action> {
    static constexpr std::array<std::string_view, 7> names{"Forward", "Reverse",  "Left", "Right",
                                                           "Brake",   "Interact", "Pause"};
};

/// The key named `name` in any case ("space", "E", "lshift"); nothing for another word.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key k);
/// How a player reads the key: "Up arrow", "W", "Left Shift".
const char* KeyLabel(Key k);
/// Every key's name, comma separated, for messages.
std::string KeyNames();

/// The control named `name` in any case ("throttle"); nothing for another word.
std::optional<Control> ControlFromName(std::string_view name);
const char* ControlName(Control c);
/// Every control's name, comma separated, for messages.
std::string ControlNames();

const char* ActionName(Action a);   // "forward"
const char* ActionLabel(Action a);  // "Forward"

/// Two key slots per action. A key stands in one slot at most, so no key does two things.
class KeyBindings {
  public:
    static constexpr int kSlots = 2;

    /// Up/W forward, Down/S reverse, Left/A and Right/D steer, Space brakes, E interacts,
    /// Escape pauses.
    static KeyBindings Defaults();

    std::optional<Key> Get(Action a, int slot) const;
    /// Puts `key` (or nothing) in the slot. No check here: see Conflict.
    void Set(Action a, int slot, std::optional<Key> key);
    /// The action and slot that hold `key`, when one does.
    struct Place {
        Action action;
        int slot;
    };
    std::optional<Place> Find(Key key) const;
    /// The place that already holds `key`, other than (a, slot) itself: why the key may not go
    /// there. Nothing when it is free or already in that very slot.
    std::optional<Place> Conflict(Action a, int slot, Key key) const;
    /// Whether `key` is bound to `a` (in either slot).
    bool Binds(Action a, Key key) const;

    bool operator==(const KeyBindings&) const = default;

  private:
    std::array<std::array<std::optional<Key>, kSlots>, static_cast<std::size_t>(Action::Count)> keys_{};
};

class Input {
  public:
    void SetKey(Key k, bool down) { keys_[static_cast<std::size_t>(k)] = down; }
    bool KeyDown(Key k) const { return keys_[static_cast<std::size_t>(k)]; }
    /// A game controller's stick or trigger for a control, -1..1 (0 when released).
    void SetPadAxis(Control c, float value);
    /// A game controller's pause button (Start or Back), whatever the keys are bound to.
    void SetPadPause(bool held) { padPause_ = held; }
    void ReleaseAll();

    /// The keys (through the bindings) and the pad together, -1..1.
    float Axis(Control c) const;
    bool Pressed(Control c) const { return Axis(c) > 0.5f; }
    /// Whether a key bound to `a` is held (for Pause, or the pad's pause button).
    bool ActionHeld(Action a) const;

    const KeyBindings& Bindings() const { return bindings_; }
    void SetBindings(const KeyBindings& b) { bindings_ = b; }

  private:
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<float, static_cast<std::size_t>(Control::Count)> pad_{};
    bool padPause_ = false;
    KeyBindings bindings_ = KeyBindings::Defaults();
};

}  // namespace hr
