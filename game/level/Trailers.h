#pragma once
// A trailer the level can bring into play: an existing, inactive scene object and a label for
// the level designer.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace hr {

class Registry;

struct Trailers {
    static void Register(Registry& r);

    std::string name;
    Handle<SceneObject> trailer;
};

}  // namespace hr
