#include "engine/core/Sequence.h"

#include <algorithm>

namespace hr {
namespace {
// Waits end when game time reaches the wake time; the slack absorbs the rounding of summed frames.
constexpr double kSlack = 1e-9;

// A sequence has just suspended at `now` in `frame`: its wait counts from here.
void Arm(Sequence::HandleType h, double now, std::uint64_t frame) {
    auto& p = h.promise();
    p.wakeTime = now + p.wait;
    p.earliestFrame = frame + 1;
}
}  // namespace

std::uint64_t Scheduler::Adopt(Sequence seq) {
    Sequence::HandleType h = seq.Release();
    if (!h) return 0;
    if (h.done()) {
        h.destroy();
        return 0;
    }
    Arm(h, now, frame);
    const std::uint64_t id = nextId_++;
    entries_.push_back({h, id});
    return id;
}

void Scheduler::Cancel(std::uint64_t id) {
    for (Entry& e : entries_) {
        if (e.id != id || e.cancelled) continue;
        e.cancelled = true;
        // A sequence that cancels itself is destroyed after it suspends, never while it runs.
        if (id != running_ && e.h) {
            e.h.destroy();
            e.h = nullptr;
        }
        return;
    }
}

bool Scheduler::IsRunning(std::uint64_t id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return !e.cancelled;
    return false;
}

void Scheduler::Resume(double time, std::uint64_t frameNo) {
    now = time;
    frame = frameNo;
    // Sequences started while resuming are appended and wait at least until the next frame.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].cancelled) continue;
        Sequence::HandleType h = entries_[i].h;
        auto& p = h.promise();
        if (frameNo < p.earliestFrame || time + kSlack < p.wakeTime) continue;
        running_ = entries_[i].id;
        h.resume();
        running_ = 0;
        Entry& e = entries_[i];  // the vector may have grown
        if (e.cancelled || h.done()) {
            h.destroy();
            e.h = nullptr;
            e.cancelled = true;
        } else {
            Arm(h, time, frameNo);
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

void Scheduler::Clear() {
    for (Entry& e : entries_)
        if (e.h) e.h.destroy();
    entries_.clear();
}

std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

}  // namespace hr
