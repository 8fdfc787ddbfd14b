#pragma once
// Plays a cut-scene of `duration` seconds in game time. When playback stops (it reached the
// end, or Stop was called) it tells its subscribers, passing itself. Switching the player off
// ends playback without telling anyone.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace hr {

class Registry;
class TimelinePlayer;

/// Subscribers bound to an owner's handle: one whose owner was destroyed is skipped and dropped.
/// Subscribe appends (duplicates allowed); Unsubscribe removes the last equal entry; a raise
/// calls the list as it stood when the raise began.
class TimelineStoppedEvent {
  public:
    template <class T>
    void Subscribe(T* owner, void (T::*method)(TimelinePlayer&)) {
        subscribers_.push_back(
            {KeyOf(owner, method), [owner, method](TimelinePlayer& p) { (owner->*method)(p); }});
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(TimelinePlayer&)) {
        const Key k = KeyOf(owner, method);
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it)
            if (it->key == k) {
                subscribers_.erase(std::next(it).base());
                return;
            }
    }
    void Raise(TimelinePlayer& player);
    std::size_t Count() const { return subscribers_.size(); }

  private:
    struct Key {
        HandleId owner;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Key&) const = default;
    };
    template <class T>
    static Key KeyOf(T* owner, void (T::*method)(TimelinePlayer&)) {
        static_assert(sizeof(method) <= sizeof(Key::method));
        Key k;
        k.owner = static_cast<const Trackable*>(owner)->Id();
        std::memcpy(k.method.data(), &method, sizeof(method));
        return k;
    }
    struct Subscriber {
        Key key;
        std::function<void(TimelinePlayer&)> call;
    };
    std::vector<Subscriber> subscribers_;
};

class TimelinePlayer : public Component {
  public:
    static void Register(Registry& r);

    float duration = 1;       // seconds of game time
    bool playOnAwake = true;  // plays each time the player becomes enabled

    /// Raised when playback stops by reaching its end or by Stop.
    TimelineStoppedEvent stopped;

    /// Starts from the beginning (over again when already playing). Ignored while switched off.
    void Play();
    /// Stops playback and raises `stopped`; nothing when not playing.
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Seconds of game time since playback started (0 when not playing).
    double Time() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    Sequence Run(double seconds);
    void Finish();

    bool playing_ = false;
    double startTime_ = 0;
};

}  // namespace hr
