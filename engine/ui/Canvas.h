#pragma once
// The root of a UI tree; canvases draw in sorting order (higher on top) over the world view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hr {

class Registry;

class Canvas : public Component {
  public:
    static void Register(Registry& r);
    static constexpr float kWidth = 1280, kHeight = 720;

    int sortingOrder = 0;
};

}  // namespace hr
