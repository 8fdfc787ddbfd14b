#pragma once
// The scenes that screens switch between, named in data by the value's name ("MainMenu") or its
// number. A scene is loaded by the value's name; the start-up scene is not one of them. A scene
// file that names one missing from its build's list does not load.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace hr {

enum class Scenes { MainMenu = 0, PlayerSelection = 1, LevelSelection = 2, Gameplay = 3 };

template <>
struct EnumNames<Scenes> {
    static constexpr std::array<std::string_view, 4> names{"MainMenu", "PlayerSelection", "LevelSelection",
                                                           "Gameplay"};
    static constexpr bool namesScenes = true;  // so a value missing from the build is a load error
};

/// The scene name of `scene`; a number outside the catalogue gives its digits (no such scene).
std::string SceneName(Scenes scene);

}  // namespace hr
