#include "app/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace hr {
namespace {
constexpr int kChannels = 32;

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudio::MixerAudio(std::string contentDir) : contentDir_(std::move(contentDir)) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Error(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
            return;
        }
        ownsAudioSubsystem_ = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("audio: no sound device (") + Mix_GetError() + "); the game runs silent");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    namespace fs = std::filesystem;
    const fs::path base = fs::path(contentDir_) / "audio" / clip;
    Mix_Chunk* chunk = nullptr;
    // Clip names come from scene data: plain names only, never a way out of the audio folder.
    if (clip.find("..") == std::string::npos) {
        std::vector<fs::path> tries{base};
        if (!base.has_extension())
            for (const char* ext : {".wav", ".ogg", ".mp3"}) tries.push_back(fs::path(base).concat(ext));
        for (const fs::path& p : tries)
            if (fs::is_regular_file(p))
                if (SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb")) {
                    // Closed here: SDL_mixer leaks the stream on some unreadable files.
                    chunk = Mix_LoadWAV_RW(rw, 0);
                    SDL_RWclose(rw);
                    if (chunk) break;
                }
    }
    if (!chunk) Log::Error("audio: clip '" + clip + "' cannot be read from " + base.string());
    chunks_[clip] = chunk;
    return chunk;
}

int MixerAudio::ChannelOf(std::uint64_t voice) const {
    if (!voice) return -1;
    for (std::size_t i = 0; i < channelVoice_.size(); ++i)
        if (channelVoice_[i] == voice) return static_cast<int>(i);
    return -1;
}

std::uint64_t MixerAudio::Start(const std::string& clip, float volume, bool loop) {
    if (!open_) return nextVoice_++;  // silent: a voice that is never heard
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) return 0;
    Mix_Volume(channel, MixVolume(volume));
    const std::uint64_t voice = nextVoice_++;
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void MixerAudio::Stop(std::uint64_t voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

void MixerAudio::SetVolume(std::uint64_t voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudio::IsPlaying(std::uint64_t voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace hr
