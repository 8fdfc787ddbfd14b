#pragma once
// A static event as the game's rules name it (`GameController::OnAfterSitTruck`), whose list
// lives in the current session context: the proxy itself holds nothing, so a new session (or a
// new test) starts with no subscribers and nobody resets a list by hand.
//
//   struct LevelEvents { OneShotEvent<> afterSitTruck; };
//   static constexpr SessionEvent<LevelEvents, &LevelEvents::afterSitTruck> OnAfterSitTruck{};
#include <utility>

#include "engine/core/SessionContext.h"

namespace hr {

template <class Service, auto Member>
class SessionEvent {
  public:
    /// The session's event itself.
    auto& Get() const { return SessionContext::Current().GetOrCreate<Service>().*Member; }

    template <class... A>
    decltype(auto) Subscribe(A&&... a) const {
        return Get().Subscribe(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) Unsubscribe(A&&... a) const {
        return Get().Unsubscribe(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) Raise(A&&... a) const {
        return Get().Raise(std::forward<A>(a)...);
    }
    decltype(auto) Count() const { return Get().Count(); }
    decltype(auto) Empty() const { return Get().Empty(); }
    decltype(auto) Clear() const { return Get().Clear(); }
};

}  // namespace hr
