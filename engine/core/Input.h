#pragma once
// The input map: keys and pad axes become the game's controls (throttle, steer, brake,
// interact), so game code never sees a device. Hosts and scripts feed it. Controls and keys are
// enumerations; their names (for scripts) are the lower-case words below.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

enum class Key { Up, Down, Left, Right, W, A, S, D, Space, E, Escape, Count };

/// throttle: forward +1, reverse -1; steer: right +1, left -1; brake and interact: 0 or 1.
enum class Control { Throttle, Steer, Brake, Interact, Count };

/// The key named `name` in any case ("space", "E"); nothing for another word.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key k);
/// Every key's name, comma separated, for messages.
std::string KeyNames();

/// The control named `name` in any case ("throttle"); nothing for another word.
std::optional<Control> ControlFromName(std::string_view name);
const char* ControlName(Control c);
/// Every control's name, comma separated, for messages.
std::string ControlNames();

class Input {
  public:
    void SetKey(Key k, bool down) { keys_[static_cast<std::size_t>(k)] = down; }
    bool KeyDown(Key k) const { return keys_[static_cast<std::size_t>(k)]; }
    /// A game controller's stick or trigger for a control, -1..1 (0 when released).
    void SetPadAxis(Control c, float value);
    void ReleaseAll();

    /// The keys and the pad together, -1..1.
    float Axis(Control c) const;
    bool Pressed(Control c) const { return Axis(c) > 0.5f; }

  private:
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<float, static_cast<std::size_t>(Control::Count)> pad_{};
};

}  // namespace hr
