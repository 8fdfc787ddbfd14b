#pragma once
// The input map: keys and pad axes become the game's named controls ("throttle", "steer",
// "brake", "interact"), so game code never sees a device. Hosts and scripts feed it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

enum class Key { Up, Down, Left, Right, W, A, S, D, Space, E, Escape, Count };

std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key k);

class Input {
  public:
    void SetKey(Key k, bool down) { keys_[static_cast<std::size_t>(k)] = down; }
    bool KeyDown(Key k) const { return keys_[static_cast<std::size_t>(k)]; }
    /// A game controller's stick or trigger for a control, -1..1 (0 when released).
    void SetPadAxis(std::string_view control, float value);
    void ReleaseAll();

    /// throttle: forward +1, reverse -1; steer: right +1, left -1; brake: 0 or 1.
    float Axis(std::string_view control) const;
    /// interact: E or the pad's interact button.
    bool Pressed(std::string_view control) const { return Axis(control) > 0.5f; }

  private:
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    float padThrottle_ = 0, padSteer_ = 0, padBrake_ = 0, padInteract_ = 0;
};

}  // namespace hr
