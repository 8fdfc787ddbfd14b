#pragma once
// The game's sounds through SDL_mixer. Clips are read lazily from contentDir/sounds/NAME
// (.wav, .ogg or .mp3 when the name has no extension). With no sound device the game runs
// silent: the failure is logged once and every start gives a voice that is never heard; the
// sound library's own complaints (ALSA's "ALSA lib ..." lines) are kept off the console.
//
// A looping voice can play at another pitch: the mixer's channel then reads the clip at that
// rate itself (a channel effect), so an engine's note rises with its speed without a click.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/AudioBackend.h"

struct Mix_Chunk;

namespace hr {

class MixerAudio : public AudioBackend {
  public:
    explicit MixerAudio(std::string contentDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    /// False when no sound device could be opened (silent mode).
    bool HasDevice() const { return open_; }

    std::uint64_t Start(const std::string& clip, float volume, bool loop) override;
    void Stop(std::uint64_t voice) override;
    void SetVolume(std::uint64_t voice, float volume) override;
    bool IsPlaying(std::uint64_t voice) const override;
    void SetPitch(std::uint64_t voice, float pitch) override;

    /// Reads a looping clip at a rate of its own (the mixer thread calls it).
    struct Resampler {
        const std::int16_t* samples = nullptr;  // the chunk's, interleaved in the device's layout
        std::size_t frames = 0;
        int channels = 2;
        double position = 0;
        std::atomic<float> pitch{1};
    };
    /// Fills `frames` frames of `out` from the clip at its pitch, looping, and moves on.
    static void Resample(Resampler& r, std::int16_t* out, std::size_t frames);

  private:
    Mix_Chunk* Chunk(const std::string& clip);
    int ChannelOf(std::uint64_t voice) const;
    void ClearPitch(int channel);

    std::string contentDir_;
    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    std::uint64_t nextVoice_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;            // nullptr: unreadable, already logged
    std::vector<std::uint64_t> channelVoice_;             // which voice each mixer channel plays
    std::vector<Mix_Chunk*> channelChunk_;                // and which clip
    std::vector<std::unique_ptr<Resampler>> resamplers_;  // per channel, while it plays at a pitch
    bool sixteenBit_ = false;
    int deviceChannels_ = 2;
};

}  // namespace hr
