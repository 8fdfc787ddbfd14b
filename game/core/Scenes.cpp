/*
 * Maps scene values to loadable names.
 */
#include "game/core/Scenes.h"

namespace hr {

std::string SceneName(Scenes scene) {
    // A negative number wraps to a huge index, so -1 yields "-1".
    const auto i = static_cast<std::size_t>(scene);
    const auto& names = EnumNames<Scenes>::names;
    if (i < names.size()) return std::string(names[i]);
    return std::to_string(static_cast<int>(scene));
}

}  // namespace hr
