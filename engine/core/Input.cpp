/*
 * Turns raw key and pad state into control values and held actions. Hosts store keys and pad axes;
 * a query goes from a control to its actions, from each action through the bindings to its keys,
 * and from those to the stored key state, with the pad's share added last. Nothing is cached, so a
 * rebinding or a release shows in the next query. Set accepts a key that another slot already
 * holds, so a caller has to ask Conflict first to keep keys unique.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hr {
namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
// Indexed by the value of Key, so the order must match the enumeration exactly. A key added there
// without an entry here leaves a null pointer at the end, which FromName would then compare with a
// string.
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "up",        "down",   "left",   "right", "w",     "a",    "s",   "d", "space", "e",     "escape",
    "b",         "c",      "f",      "g",     "h",     "i",    "j",   "k", "l",     "m",     "n",
    "o",         "p",      "q",      "r",     "t",     "u",    "v",   "x", "y",     "z",     "0",
    "1",         "2",      "3",      "4",     "5",     "6",    "7",   "8", "9",     "enter", "tab",
    "backspace", "lshift", "rshift", "lctrl", "rctrl", "lalt", "ralt"};
constexpr std::array<const char*, kKeyCount> kKeyLabels = {
    "Up arrow", "Down arrow", "Left arrow", "Right arrow", "W",           "A",         "S",
    "D",        "Space",      "E",          "Esc",         "B",           "C",         "F",
    "G",        "H",          "I",          "J",           "K",           "L",         "M",
    "N",        "O",          "P",          "Q",           "R",           "T",         "U",
    "V",        "X",          "Y",          "Z",           "0",           "1",         "2",
    "3",        "4",          "5",          "6",           "7",           "8",         "9",
    "Enter",    "Tab",        "Backspace",  "Left Shift",  "Right Shift", "Left Ctrl", "Right Ctrl",
    "Left Alt", "Right Alt"};
constexpr std::array<const char*, static_cast<std::size_t>(Control::Count)> kControlNames = {
    "throttle", "steer", "brake", "interact"};
constexpr std::array<const char*, static_cast<std::size_t>(Action::Count)> kActionNames = {
    "forward", "reverse", "left", "right", "brake", "interact", "pause"};
constexpr std::array<const char*, static_cast<std::size_t>(Action::Count)> kActionLabels = {
    "Forward", "Reverse", "Left", "Right", "Brake", "Interact", "Pause"};

// Only the input is lowered, so the table entries themselves must be lower case: "LShift" becomes
// "lshift" and matches. The position of the match is the enumeration value.
template <class E, std::size_t N>
std::optional<E> FromName(const std::array<const char*, N>& names, std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::size_t i = 0; i < N; ++i)
        if (lower == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

template <std::size_t N>
std::string Joined(const std::array<const char*, N>& names) {
    std::string all;
    for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
    return all;
}

std::size_t Index(Action a) {
    return static_cast<std::size_t>(a);
}

// Count is refused as an action because it is one past the last row of the table.
bool ValidSlot(Action a, int slot) {
    return Index(a) < Index(Action::Count) && slot >= 0 && slot < KeyBindings::kSlots;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    return FromName<Key>(kKeyNames, name);
}

const char* KeyName(Key k) {
    return kKeyNames[static_cast<std::size_t>(k)];
}

const char* KeyLabel(Key k) {
    return kKeyLabels[static_cast<std::size_t>(k)];
}

std::string KeyNames() {
    return Joined(kKeyNames);
}

std::optional<Control> ControlFromName(std::string_view name) {
    return FromName<Control>(kControlNames, name);
}

const char* ControlName(Control c) {
    return kControlNames[static_cast<std::size_t>(c)];
}

std::string ControlNames() {
    return Joined(kControlNames);
}

const char* ActionName(Action a) {
    return kActionNames[Index(a)];
}

const char* ActionLabel(Action a) {
    return kActionLabels[Index(a)];
}

KeyBindings KeyBindings::Defaults() {
    KeyBindings b;
    b.Set(Action::Forward, 0, Key::Up);
    b.Set(Action::Forward, 1, Key::W);
    b.Set(Action::Reverse, 0, Key::Down);
    b.Set(Action::Reverse, 1, Key::S);
    b.Set(Action::Left, 0, Key::Left);
    b.Set(Action::Left, 1, Key::A);
    b.Set(Action::Right, 0, Key::Right);
    b.Set(Action::Right, 1, Key::D);
    // Brake, interact and pause get one key each; their second slot stays empty for the player to
    // fill.
    b.Set(Action::Brake, 0, Key::Space);
    b.Set(Action::Interact, 0, Key::E);
    b.Set(Action::Pause, 0, Key::Escape);
    return b;
}

std::optional<Key> KeyBindings::Get(Action a, int slot) const {
    if (!ValidSlot(a, slot)) return std::nullopt;
    return keys_[Index(a)][static_cast<std::size_t>(slot)];
}

void KeyBindings::Set(Action a, int slot, std::optional<Key> key) {
    // A bad action, slot or key leaves the bindings as they were, without a report. An empty key
    // passes and clears the slot.
    if (!ValidSlot(a, slot) || (key && static_cast<std::size_t>(*key) >= kKeyCount)) return;
    keys_[Index(a)][static_cast<std::size_t>(slot)] = key;
}

std::optional<KeyBindings::Place> KeyBindings::Find(Key key) const {
    for (std::size_t a = 0; a < keys_.size(); ++a)
        for (int s = 0; s < kSlots; ++s)
            if (keys_[a][static_cast<std::size_t>(s)] == key) return Place{static_cast<Action>(a), s};
    return std::nullopt;
}

std::optional<KeyBindings::Place> KeyBindings::Conflict(Action a, int slot, Key key) const {
    // Skips the asked slot and keeps looking, where Find would stop at it. With the defaults, W
    // asked for (Forward, 1) gives nothing, while W asked for (Forward, 0) gives (Forward, 1).
    for (std::size_t i = 0; i < keys_.size(); ++i)
        for (int s = 0; s < kSlots; ++s)
            if (keys_[i][static_cast<std::size_t>(s)] == key && !(static_cast<Action>(i) == a && s == slot))
                return Place{static_cast<Action>(i), s};
    return std::nullopt;
}

bool KeyBindings::Binds(Action a, Key key) const {
    if (Index(a) >= keys_.size()) return false;
    for (const auto& k : keys_[Index(a)])
        if (k == key) return true;
    return false;
}

void Input::SetPadAxis(Control c, float value) {
    if (c == Control::Count) return;
    // NaN would pass through the clamp and spoil every later sum, so a value that isn't finite
    // counts as a released stick.
    pad_[static_cast<std::size_t>(c)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

// Bindings survive this; only what is held is forgotten.
void Input::ReleaseAll() {
    keys_.fill(false);
    pad_.fill(0);
    padPause_ = false;
}

bool Input::ActionHeld(Action a) const {
    if (a == Action::Pause && padPause_) return true;
    // An empty slot yields no key and is passed over, so an action with both slots empty is never
    // held by keys.
    for (int s = 0; s < KeyBindings::kSlots; ++s)
        if (const std::optional<Key> k = bindings_.Get(a, s); k && KeyDown(*k)) return true;
    return false;
}

float Input::Axis(Control c) const {
    auto held = [this](Action a) { return ActionHeld(a) ? 1.0f : 0.0f; };
    float v = 0;
    switch (c) {
        case Control::Throttle:
            // Opposite directions cancel to 0. Up and W together still count as 1, since
            // ActionHeld answers yes or no for the whole action.
            v = held(Action::Forward) - held(Action::Reverse);
            break;
        case Control::Steer:
            v = held(Action::Right) - held(Action::Left);
            break;
        case Control::Brake:
            v = held(Action::Brake);
            break;
        case Control::Interact:
            v = held(Action::Interact);
            break;
        case Control::Count:
            return 0;
    }
    // Keys and pad add up before the clamp: forward key 1 with stick 0.5 gives 1.5, cut to 1,
    // while the same key with stick -0.4 gives 0.6.
    return std::clamp(v + pad_[static_cast<std::size_t>(c)], -1.0f, 1.0f);
}

}  // namespace hr
