#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hr {
namespace {

constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "up", "down", "left", "right", "w", "a", "s", "d", "space", "e", "escape"};
constexpr std::array<const char*, static_cast<std::size_t>(Control::Count)> kControlNames = {
    "throttle", "steer", "brake", "interact"};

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

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    return FromName<Key>(kKeyNames, name);
}

const char* KeyName(Key k) {
    return kKeyNames[static_cast<std::size_t>(k)];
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

void Input::SetPadAxis(Control c, float value) {
    if (c == Control::Count) return;
    pad_[static_cast<std::size_t>(c)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::ReleaseAll() {
    keys_.fill(false);
    pad_.fill(0);
}

float Input::Axis(Control c) const {
    auto k = [this](Key key) { return KeyDown(key) ? 1.0f : 0.0f; };
    float v = 0;
    switch (c) {
        case Control::Throttle:
            v = k(Key::Up) + k(Key::W) - k(Key::Down) - k(Key::S);
            break;
        case Control::Steer:
            v = k(Key::Right) + k(Key::D) - k(Key::Left) - k(Key::A);
            break;
        case Control::Brake:
            v = k(Key::Space);
            break;
        case Control::Interact:
            v = k(Key::E);
            break;
        case Control::Count:
            return 0;
    }
    return std::clamp(v + pad_[static_cast<std::size_t>(c)], -1.0f, 1.0f);
}

}  // namespace hr
