#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence runs its first step inside
// the call that starts it, then waits in game time (`co_await WaitSeconds(s)`) or for the next
// frame (`co_await NextFrame()`). The scheduler resumes it; the owner's deactivation destroys it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

namespace hr {

class Sequence {
  public:
    struct promise_type {
        double wait = 0;                  // seconds asked for at the last suspension
        double wakeTime = 0;              // game time to resume at: set by the scheduler
        std::uint64_t earliestFrame = 0;  // never resumed before this frame
        std::uint32_t slot = UINT32_MAX;  // index in the scheduler, once registered

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(HandleType h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    ~Sequence() {
        if (h_) h_.destroy();
    }
    HandleType Release() {
        HandleType h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    HandleType h_;
};

/// Resumes sequences in game time. One per engine; main thread only. A wait is counted from the
/// scheduler's `now` when the sequence suspends (adopted or resumed), so the awaiters need no
/// scheduler of their own.
class Scheduler {
  public:
    ~Scheduler() { Clear(); }
    /// Takes ownership of a started sequence (already run to its first wait). Returns its id,
    /// or 0 when the sequence had already finished.
    std::uint64_t Adopt(Sequence seq);
    /// Destroys the sequence without running the rest of it. Safe from inside the sequence itself.
    void Cancel(std::uint64_t id);
    bool IsRunning(std::uint64_t id) const;
    /// Resumes every sequence whose wait has ended at `time` in `frame`.
    void Resume(double time, std::uint64_t frame);
    void Clear();
    std::size_t Count() const;

    // Read by the awaiters while a sequence suspends.
    double now = 0;
    std::uint64_t frame = 0;

  private:
    struct Entry {
        Sequence::HandleType h;
        std::uint64_t id;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t running_ = 0;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::HandleType h) const noexcept { h.promise().wait = seconds; }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::HandleType h) const noexcept { h.promise().wait = 0; }
    void await_resume() const noexcept {}
};

}  // namespace hr
