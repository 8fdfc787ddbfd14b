#pragma once
// The one thread-safe piece of the engine: package threads post callbacks here and the frame
// runs them on the main thread, in the order they were posted.
#include <functional>
#include <mutex>
#include <vector>

namespace hr {

class MainThreadQueue {
  public:
    void Post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(fn));
    }
    /// Runs what was posted before the call; callbacks posted meanwhile wait for the next drain.
    std::size_t Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& fn : batch) fn();
        return batch.size();
    }
    std::size_t Pending() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace hr
