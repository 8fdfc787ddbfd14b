#pragma once
// A horizontal slider between minValue and maxValue. Run-time listeners hear the new value and
// are bound to their owner's handle like a button's.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Events.h"

namespace hr {

class Registry;

class Slider : public Component {
  public:
    static void Register(Registry& r);

    float minValue = 0, maxValue = 1;
    bool interactable = true;
    EventList onValueChanged;

    float Value() const { return value_; }
    /// Clamps to the range; runs the list, then the listeners, when the value changes.
    void SetValue(float v);

    template <class T, class C>
    void AddListener(T* owner, void (C::*method)(float)) {
        listeners_.Subscribe(owner, method);
    }
    template <class T>
    void AddListener(T* owner, std::type_identity_t<void (*)(T&, float)> fn) {
        listeners_.Subscribe(owner, fn);
    }
    template <class T, class C>
    void RemoveListener(T* owner, void (C::*method)(float)) {
        listeners_.Unsubscribe(owner, method);
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

  private:
    float value_ = 0;
    MulticastEvent<float> listeners_;
};

}  // namespace hr
