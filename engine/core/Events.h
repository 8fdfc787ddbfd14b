#pragma once
// The two kinds of static event the game uses. Subscribers are bound to a component (or object)
// handle; a subscriber whose owner was destroyed is skipped, never called.
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"

namespace hr {

namespace detail {
/// What makes two subscriptions equal: the owner and the member function bound.
struct SubscriberKey {
    HandleId owner;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const SubscriberKey&) const = default;
};

template <class T>
SubscriberKey KeyOf(T* owner, void (T::*method)()) {
    static_assert(sizeof(method) <= sizeof(SubscriberKey::method));
    SubscriberKey k;
    k.owner = static_cast<const Trackable*>(owner)->Id();
    std::memcpy(k.method.data(), &method, sizeof(method));
    return k;
}

struct Subscriber {
    SubscriberKey key;
    std::function<void()> call;
};
}  // namespace detail

/// One-shot event: subscribe appends; a raise calls the subscribers in order and then removes
/// them all. One added during the raise is not called by it and is removed with the rest.
class OneShotEvent {
  public:
    template <class T>
    void Subscribe(T* owner, void (T::*method)()) {
        subscribers_.push_back({detail::KeyOf(owner, method), [owner, method] { (owner->*method)(); }});
    }
    void Raise() {
        // The list is taken out first, so a subscriber that raises again or subscribes during
        // the call never disturbs this raise; what it adds is removed with the rest.
        std::vector<detail::Subscriber> current;
        current.swap(subscribers_);
        for (const detail::Subscriber& s : current)
            if (HandleTable::Resolve(s.key.owner)) s.call();
        subscribers_.clear();
    }
    std::size_t Count() const { return subscribers_.size(); }
    void Clear() { subscribers_.clear(); }

  private:
    std::vector<detail::Subscriber> subscribers_;
};

/// Multicast event: subscribe appends (duplicates allowed); unsubscribe removes the last equal
/// entry; a raise calls the list as it stood when the raise began.
class MulticastEvent {
  public:
    template <class T>
    void Subscribe(T* owner, void (T::*method)()) {
        subscribers_.push_back({detail::KeyOf(owner, method), [owner, method] { (owner->*method)(); }});
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)()) {
        const detail::SubscriberKey k = detail::KeyOf(owner, method);
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
            if (it->key == k) {
                subscribers_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Raise() {
        const std::vector<detail::Subscriber> snapshot = subscribers_;
        for (const detail::Subscriber& s : snapshot)
            if (HandleTable::Resolve(s.key.owner)) s.call();
    }
    std::size_t Count() const { return subscribers_.size(); }
    bool Empty() const { return subscribers_.empty(); }
    void Clear() { subscribers_.clear(); }

  private:
    std::vector<detail::Subscriber> subscribers_;
};

}  // namespace hr
