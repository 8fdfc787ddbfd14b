/*
 * Keeps a slider's value in range and tells its subscribers of each change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Registration.h"

namespace hr {

void Slider::SetValue(float v) {
    // std::clamp needs ordered bounds, so they are sorted first: in a range from 10 to 0, an input
    // of 12 becomes 10.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke();
    listeners_.Raise(v);
}

void Slider::Register(Registry& r) {
    r.Component<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Property("value", &Slider::Value, &Slider::SetValue)
        .Operation("SetValue", &Slider::SetValue);
}

}  // namespace hr
