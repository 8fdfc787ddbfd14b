#pragma once
// A sound emitter on a scene object: one clip it plays (optionally looping) and one-shot sounds
// laid over it. What is heard is the source volume times the master volume.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace hr {

class Registry;

class AudioSource : public Component {
  public:
    static void Register(Registry& r);

    std::string clip;
    float volume = 1;  // 0..1, clamped where it is used
    bool loop = false;
    bool playOnAwake = false;  // plays `clip` each time the source becomes enabled

    /// Starts `clip` from the beginning (restarts it when already playing).
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Plays `oneShot` once over whatever this source is playing; `IsPlaying` does not follow it.
    void PlayOneShot(const std::string& oneShot);
    /// Whether `clip` is playing. Headless, a clip that does not loop is over after its frame.
    bool IsPlaying() const;
    /// Source volume times master volume, both clamped to 0..1.
    float EffectiveVolume() const;
    /// How fast `clip` plays, 0.25..4 (1 as recorded; an engine's note follows its speed).
    float Pitch() const { return pitch_; }
    void SetPitch(float p);

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    ~AudioSource() override;

  private:
    bool CanPlay(const char* what) const;
    std::uint64_t Start(const std::string& name, bool looping, bool oneShot);

    std::uint64_t voice_ = 0;  // backend voice of `clip`
    std::vector<std::uint64_t> oneShots_;
    float sentVolume_ = -1;
    float sentPitch_ = 1;
    float pitch_ = 1;
    bool playing_ = false;  // headless
    std::uint64_t startFrame_ = 0;
};

}  // namespace hr
