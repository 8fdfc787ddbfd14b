#pragma once
// A picture or a plain coloured rectangle; fillAmount (0..1) crops it for bars and dials.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hr {

class Registry;

class Image : public Component {
  public:
    static void Register(Registry& r);

    std::string sprite;  // picture name under content/pictures, or empty for a plain rectangle
    Color color{1, 1, 1, 1};
    std::string fillMethod = "none";  // none | horizontal | vertical | radial
    bool raycastTarget = true;        // blocks taps on what lies beneath

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    void SetSprite(const std::string& s) { sprite = s; }

  private:
    float fillAmount_ = 1;
};

}  // namespace hr
