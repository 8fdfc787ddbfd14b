#pragma once
// A particle effect. Only its play state is modelled here; the presenter draws a playing one.
// A looping effect plays until stopped, another for `duration` seconds of game time.
#include <cstdint>

#include "engine/core/Component.h"

namespace hr {

class Registry;

class ParticleSystem : public Component {
  public:
    static void Register(Registry& r);

    bool playOnAwake = true;  // plays each time the effect becomes enabled
    float duration = 5;       // seconds
    bool loop = true;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Seconds since the current play started (0 when stopped).
    double Time() const { return playing_ ? time_ : 0.0; }
    /// How often Play and Stop were called, whether or not they changed anything (for tests of
    /// components that must not repeat them).
    int PlayCalls() const { return plays_; }
    int StopCalls() const { return stops_; }

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
    double time_ = 0;
    int plays_ = 0;
    int stops_ = 0;
};

}  // namespace hr
