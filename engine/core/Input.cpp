#include "engine/core/Input.h"

#include <algorithm>

namespace hr {
namespace {
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kNames = {
    "up", "down", "left", "right", "w", "a", "s", "d", "space", "e", "escape"};
}

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (lower == kNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* KeyName(Key k) {
    return kNames[static_cast<std::size_t>(k)];
}

void Input::SetPadAxis(std::string_view control, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (control == "throttle")
        padThrottle_ = value;
    else if (control == "steer")
        padSteer_ = value;
    else if (control == "brake")
        padBrake_ = value;
    else if (control == "interact")
        padInteract_ = value;
}

void Input::ReleaseAll() {
    keys_.fill(false);
    padThrottle_ = padSteer_ = padBrake_ = padInteract_ = 0;
}

float Input::Axis(std::string_view control) const {
    auto k = [this](Key key) { return KeyDown(key) ? 1.0f : 0.0f; };
    float v = 0;
    if (control == "throttle")
        v = k(Key::Up) + k(Key::W) - k(Key::Down) - k(Key::S) + padThrottle_;
    else if (control == "steer")
        v = k(Key::Right) + k(Key::D) - k(Key::Left) - k(Key::A) + padSteer_;
    else if (control == "brake")
        v = k(Key::Space) + padBrake_;
    else if (control == "interact")
        v = k(Key::E) + padInteract_;
    return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace hr
