#pragma once
// A tappable widget: the editor's onClick list runs first, then the listeners added at run time.
// A run-time listener is bound to its owner's handle (see engine/core/Events.h): one whose
// owner has gone is skipped and dropped.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Events.h"

namespace hr {

class Registry;

class Button : public Component {
  public:
    static void Register(Registry& r);

    bool interactable = true;
    EventList onClick;

    /// `owner->*method()` on each click while the owner lives; adding twice calls twice.
    template <class T, class C>
    void AddListener(T* owner, void (C::*method)()) {
        listeners_.Subscribe(owner, method);
    }
    /// `fn(*owner)` on each click while the owner lives; `fn` captures nothing.
    template <class T>
    void AddListener(T* owner, std::type_identity_t<void (*)(T&)> fn) {
        listeners_.Subscribe(owner, fn);
    }
    /// Removes the last listener added with this owner and member.
    template <class T, class C>
    void RemoveListener(T* owner, void (C::*method)()) {
        listeners_.Unsubscribe(owner, method);
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }
    /// What a tap does once it reaches the button (ui::TapAt checks it may be tapped).
    void Click();

  private:
    MulticastEvent<> listeners_;
};

}  // namespace hr
