#pragma once
// Typed events whose subscribers are bound to an owner's handle. A subscriber is an owner (a
// scene object or a component) with a member function of it, or with a plain function that is
// handed the owner. Nothing is captured, so no callback can reach an owner that has gone: a
// subscriber whose owner was destroyed is skipped, never called, and dropped.
//
// One template, two policies:
// - OneShotEvent: subscribe appends; a raise calls the subscribers in order, then removes them
//   all. One added during the raise is not called by it and is removed with the rest.
// - MulticastEvent: subscribe appends (duplicates allowed); unsubscribe removes the last equal
//   entry; a raise calls the list as it stood when the raise began (one unsubscribed during the
//   raise is still called by it, one added is not).
// Main thread only. Raising with no subscribers does nothing.
#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace hr {

namespace events {
struct OneShot {};
struct Multicast {};
}  // namespace events

template <class Policy, class... Args>
class Event {
    static_assert(std::is_same_v<Policy, events::OneShot> || std::is_same_v<Policy, events::Multicast>);

  public:
    /// `owner->*method(args...)` on each raise while the owner lives.
    template <class T, class C>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<Trackable, T>
    void Subscribe(T* owner, void (C::*method)(Args...)) {
        subscribers_.push_back(Bind(owner, method, &CallMember<T, C>));
    }
    /// `fn(*owner, args...)` on each raise while the owner lives; `fn` captures nothing (a
    /// lambda without captures will do), so what it needs it reads from the owner.
    template <class T>
    requires std::is_base_of_v<Trackable, T>
    void Subscribe(T* owner, std::type_identity_t<void (*)(T&, Args...)> fn) {
        subscribers_.push_back(Bind(owner, fn, &CallFunction<T>));
    }

    /// Removes the last entry equal to this one (same owner, same member); nothing if none.
    template <class T, class C>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<Trackable, T>
    void Unsubscribe(T* owner, void (C::*method)(Args...)) {
        RemoveLast(Bind(owner, method, &CallMember<T, C>));
    }
    template <class T>
    requires std::is_base_of_v<Trackable, T>
    void Unsubscribe(T* owner, std::type_identity_t<void (*)(T&, Args...)> fn) {
        RemoveLast(Bind(owner, fn, &CallFunction<T>));
    }

    void Raise(Args... args) {
        if constexpr (std::is_same_v<Policy, events::OneShot>) {
            // Taken out first: what a subscriber adds, or a raise from inside this one, never
            // disturbs this list; what was added meanwhile is removed with the rest.
            std::vector<Subscriber> current;
            current.swap(subscribers_);
            for (const Subscriber& s : current)
                if (Trackable* t = HandleTable::Resolve(s.owner)) s.thunk(*t, s.target, args...);
            subscribers_.clear();
            if (subscribers_.capacity() < current.capacity()) {  // keep the storage for next time
                current.clear();
                subscribers_.swap(current);
            }
        } else {
            const std::vector<Subscriber> snapshot = subscribers_;
            bool sawDead = false;
            for (const Subscriber& s : snapshot) {
                if (Trackable* t = HandleTable::Resolve(s.owner))
                    s.thunk(*t, s.target, args...);
                else
                    sawDead = true;
            }
            if (sawDead)
                std::erase_if(subscribers_,
                              [](const Subscriber& s) { return !HandleTable::Resolve(s.owner); });
        }
    }

    /// Entries held, dead owners not yet dropped included.
    std::size_t Count() const { return subscribers_.size(); }
    bool Empty() const { return subscribers_.empty(); }
    void Clear() { subscribers_.clear(); }

  private:
    // A member pointer can be two words; a function pointer fits in one.
    using Target = std::array<unsigned char, 2 * sizeof(void*)>;
    using Thunk = void (*)(Trackable&, const Target&, Args...);

    struct Subscriber {
        HandleId owner;
        Thunk thunk = nullptr;
        Target target{};
        bool operator==(const Subscriber& o) const {
            return owner == o.owner && thunk == o.thunk && target == o.target;
        }
    };

    template <class T, class P>
    static Subscriber Bind(T* owner, P pointer, Thunk thunk) {
        static_assert(sizeof(P) <= sizeof(Target) && std::is_trivially_copyable_v<P>);
        Subscriber s;
        s.owner = owner ? static_cast<const Trackable*>(owner)->Id() : HandleId{};
        s.thunk = thunk;
        std::memcpy(s.target.data(), &pointer, sizeof(P));
        return s;
    }

    template <class T, class C>
    static void CallMember(Trackable& owner, const Target& target, Args... args) {
        void (C::*method)(Args...);
        std::memcpy(&method, target.data(), sizeof(method));
        (static_cast<T&>(owner).*method)(std::forward<Args>(args)...);
    }

    template <class T>
    static void CallFunction(Trackable& owner, const Target& target, Args... args) {
        void (*fn)(T&, Args...);
        std::memcpy(&fn, target.data(), sizeof(fn));
        fn(static_cast<T&>(owner), std::forward<Args>(args)...);
    }

    void RemoveLast(const Subscriber& key) {
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it)
            if (*it == key) {
                subscribers_.erase(std::next(it).base());
                return;
            }
    }

    std::vector<Subscriber> subscribers_;
};

template <class... Args>
using OneShotEvent = Event<events::OneShot, Args...>;
template <class... Args>
using MulticastEvent = Event<events::Multicast, Args...>;

}  // namespace hr
