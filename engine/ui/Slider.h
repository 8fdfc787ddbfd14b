#pragma once
// A horizontal slider between minValue and maxValue.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace hr {

class Registry;

class Slider : public Component {
  public:
    static void Register(Registry& r);

    float minValue = 0, maxValue = 1;
    bool interactable = true;
    EventList onValueChanged;

    float Value() const { return value_; }
    /// Clamps to the range; runs the lists and listeners when the value changes.
    void SetValue(float v);
    void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }

  private:
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace hr
