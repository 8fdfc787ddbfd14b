#pragma once
// The game's sounds through SDL_mixer. Clips are read lazily from contentDir/audio/NAME
// (.wav, .ogg or .mp3 when the name has no extension). With no sound device the game runs
// silent: the failure is logged once and every start gives a voice that is never heard.
#include <cstdint>
#include <map>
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

  private:
    Mix_Chunk* Chunk(const std::string& clip);
    int ChannelOf(std::uint64_t voice) const;

    std::string contentDir_;
    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    std::uint64_t nextVoice_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: unreadable, already logged
    std::vector<std::uint64_t> channelVoice_;   // which voice each mixer channel plays
};

}  // namespace hr
