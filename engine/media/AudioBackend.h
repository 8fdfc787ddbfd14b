#pragma once
// Where audio sources send their sounds. The desktop host installs a backend that mixes them;
// with none installed (headless) every start is recorded instead, so tests and scripts can see
// what was heard and how loud.
#include <cstdint>
#include <string>
#include <vector>

namespace hr {

/// A mixer. Volumes are final (source volume times master volume), 0..1.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Starts `clip`; returns a voice id, or 0 when it cannot be played.
    virtual std::uint64_t Start(const std::string& clip, float volume, bool loop) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
    virtual void SetVolume(std::uint64_t voice, float volume) = 0;
    virtual bool IsPlaying(std::uint64_t voice) const = 0;
    /// Plays a looping voice faster and higher (2: an octave up) or slower; 1 is as recorded.
    /// A mixer that cannot leaves it as recorded.
    virtual void SetPitch(std::uint64_t /*voice*/, float /*pitch*/) {}
};

/// One sound as it was heard.
struct HeardSound {
    std::string source;  // path of the object that played it
    std::string clip;
    float volume = 0;  // effective: source volume times master volume
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    double time = 0;  // game time when it started
};

/// The session's audio: the mixer, what was heard without one, the master volume. A new
/// session context starts headless, with nothing heard and the master volume at 1.
class AudioOutput {
  public:
    /// Installs the host's mixer (not owned; nullptr for headless).
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* Backend();
    /// Sounds started while no backend was installed, oldest first.
    static const std::vector<HeardSound>& Heard();
    static void Record(HeardSound s);
};

}  // namespace hr
