/*
 * Registers the image's settings and operations by name, and keeps its fill amount in range.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Registration.h"

namespace hr {

void Image::SetFillAmount(float v) {
    // Limits what callers pass, so 1.3 is stored as 1 and -0.2 as 0; registration uses this setter
    // too.
    fillAmount_ = std::clamp(v, 0.0f, 1.0f);
}

void Image::Register(Registry& r) {
    r.Component<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Picture()
        .Field("color", &Image::color)
        .Field("fillMethod", &Image::fillMethod)
        .Field("raycastTarget", &Image::raycastTarget)
        .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Range(0, 1)
        .Operation("SetFillAmount", &Image::SetFillAmount)
        .Range(0, 1)
        .Operation("SetSprite", &Image::SetSprite);
}

}  // namespace hr
