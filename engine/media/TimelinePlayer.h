#pragma once
// Plays a cut-scene of `duration` seconds in game time. When playback stops (it reached the
// end, or Stop was called) it tells its subscribers, passing itself. Switching the player off
// ends playback without telling anyone.
#include "engine/core/Component.h"
#include "engine/core/Events.h"

namespace hr {

class Registry;

class TimelinePlayer : public Component {
  public:
    static void Register(Registry& r);

    float duration = 1;       // seconds of game time
    bool playOnAwake = true;  // plays each time the player becomes enabled

    /// Raised when playback stops by reaching its end or by Stop, with the player that stopped.
    MulticastEvent<TimelinePlayer&> stopped;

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
