#pragma once
// Game time: frame time scaled by the time scale (0 stops scaled time), unscaled time and the
// frame count. Hosts advance it once a frame; tests and the headless runner use a fixed step.
#include <cstdint>

namespace hr {

class Clock {
  public:
    /// Starts a new frame that lasted `realSeconds` of wall time.
    void Advance(double realSeconds) {
        unscaledDeltaTime = realSeconds;
        deltaTime = realSeconds * timeScale;
        unscaledTime += unscaledDeltaTime;
        time += deltaTime;
        ++frameCount;
    }
    void SetTimeScale(double s) { timeScale = s < 0 ? 0 : s; }

    double time = 0;          // game time at the start of this frame, seconds
    double unscaledTime = 0;  // wall time the game has run, seconds
    double deltaTime = 0;     // scaled length of this frame
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    std::uint64_t frameCount = 0;
};

}  // namespace hr
