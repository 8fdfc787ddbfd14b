#pragma once
// A text label. Its component enabled flag shows or hides it.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace hr {

class Registry;

/// Where the lines of a label sit across its rectangle.
enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 3> names{"left", "center", "right"};
};

class Text : public Component {
  public:
    static void Register(Registry& r);

    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 28;  // canvas units
    TextAlignment alignment = TextAlignment::Center;

    void SetText(const std::string& s) { text = s; }
};

}  // namespace hr
