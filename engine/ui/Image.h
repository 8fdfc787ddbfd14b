#pragma once
// A picture or a plain coloured rectangle; fillAmount (0..1) crops it for bars and dials.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace hr {

class Registry;

/// How fillAmount crops the image: not at all, from the left, from the bottom, or clockwise
/// from the top.
enum class FillMethod { None, Horizontal, Vertical, Radial };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 4> names{"none", "horizontal", "vertical", "radial"};
};

class Image : public Component {
  public:
    static void Register(Registry& r);

    std::string sprite;  // picture name under content/pictures, or empty for a plain rectangle
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;  // blocks taps on what lies beneath

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    void SetSprite(const std::string& s) { sprite = s; }

  private:
    float fillAmount_ = 1;
};

}  // namespace hr
