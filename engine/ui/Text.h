#pragma once
// A text label. Its component enabled flag shows or hides it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hr {

class Registry;

class Text : public Component {
  public:
    static void Register(Registry& r);

    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 28;
    std::string alignment = "center";  // left | center | right

    void SetText(const std::string& s) { text = s; }
};

}  // namespace hr
