#pragma once
// A tappable widget: the editor's onClick list runs first, then the listeners added at run time.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace hr {

class Registry;

class Button : public Component {
  public:
    static void Register(Registry& r);

    bool interactable = true;
    EventList onClick;

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    /// What a tap does once it reaches the button (the input layer checks it may be tapped).
    void Click();

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace hr
