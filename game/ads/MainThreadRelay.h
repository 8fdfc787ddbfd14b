#pragma once
// Hands callbacks that a network raises on its own thread to the main thread. A component owns
// one and closes it when it goes away; anything raised after that is dropped, and anything
// already queued finds the component gone and does nothing.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/MainThreadQueue.h"

namespace hr {

class MainThreadRelay : public std::enable_shared_from_this<MainThreadRelay> {
  public:
    explicit MainThreadRelay(MainThreadQueue& queue) : queue_(&queue) {}

    /// Any thread.
    void Post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_) queue_->Post(std::move(fn));
    }
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_ = nullptr;
    }

    /// A callback for a network: whatever thread calls it, `fn(owner, args...)` runs on the main
    /// thread, and only while `owner` lives. Made on the main thread.
    template <class T, class F>
    auto To(T* owner, F fn) {
        return [relay = shared_from_this(), owner = Handle<T>(owner), fn](auto... args) {
            relay->Post([owner, fn, args...] {
                if (T* t = owner.Get()) fn(*t, args...);
            });
        };
    }

  private:
    std::mutex mutex_;
    MainThreadQueue* queue_;
};

}  // namespace hr
