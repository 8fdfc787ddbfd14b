#include "app/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <filesystem>

#include "engine/core/Log.h"

namespace hr {
namespace {
constexpr int kChannels = 32;

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// ALSA writes its own errors to the console ("ALSA lib pcm.c: ... Unknown PCM default") when
// there is no sound card. SDL loads the library itself, so its handler is set the same way:
// through the loaded library, if there is one. What it would say, our log says in one line.
#ifdef __linux__  // ALSA is Linux's; elsewhere (the browser) there is nothing to quieten
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif
void KeepAlsaOffTheConsole() {
#ifdef __linux__
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsa);
        // The library stays loaded: SDL uses it, and its handler must outlive every call.
#endif
}

// Writes the clip at the resampler's pitch over what the channel would have played.
void PlayAtPitch(int, void* stream, int len, void* udata) {
    auto& r = *static_cast<MixerAudio::Resampler*>(udata);
    const std::size_t frames =
        static_cast<std::size_t>(len) / sizeof(std::int16_t) / static_cast<std::size_t>(r.channels);
    MixerAudio::Resample(r, static_cast<std::int16_t*>(stream), frames);
}
}  // namespace

void MixerAudio::Resample(Resampler& r, std::int16_t* out, std::size_t frames) {
    if (!r.samples || r.frames < 2 || r.channels < 1) return;
    const auto ch = static_cast<std::size_t>(r.channels);
    const double step = r.pitch.load(std::memory_order_relaxed);
    const double length = static_cast<double>(r.frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto a = static_cast<std::size_t>(r.position);
        const std::size_t b = (a + 1) % r.frames;
        const double t = r.position - static_cast<double>(a);
        for (std::size_t c = 0; c < ch; ++c) {
            const double v = r.samples[a * ch + c] * (1 - t) + r.samples[b * ch + c] * t;
            out[i * ch + c] = static_cast<std::int16_t>(std::lround(v));
        }
        r.position += step;
        if (r.position >= length) r.position = std::fmod(r.position, length);
    }
}

MixerAudio::MixerAudio(std::string contentDir) : contentDir_(std::move(contentDir)) {
    KeepAlsaOffTheConsole();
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
    channelChunk_.assign(kChannels, nullptr);
    resamplers_.resize(kChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        sixteenBit_ = format == AUDIO_S16SYS;
        deviceChannels_ = channels;
    }
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (int c = 0; c < kChannels; ++c) ClearPitch(c);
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
    const fs::path base = fs::path(contentDir_) / "sounds" / clip;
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
    ClearPitch(channel);  // a channel reused after a voice that played at a pitch
    Mix_Volume(channel, MixVolume(volume));
    const std::uint64_t voice = nextVoice_++;
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    channelChunk_[static_cast<std::size_t>(channel)] = chunk;
    return voice;
}

void MixerAudio::Stop(std::uint64_t voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    ClearPitch(channel);
    channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

void MixerAudio::ClearPitch(int channel) {
    auto& r = resamplers_[static_cast<std::size_t>(channel)];
    if (!r) return;
    Mix_UnregisterEffect(channel, PlayAtPitch);  // waits for the mixer thread to let go of it
    r.reset();
}

void MixerAudio::SetPitch(std::uint64_t voice, float pitch) {
    const int channel = ChannelOf(voice);
    if (channel < 0 || !sixteenBit_ || deviceChannels_ < 1) return;
    auto& r = resamplers_[static_cast<std::size_t>(channel)];
    if (r) {
        r->pitch.store(pitch, std::memory_order_relaxed);
        return;
    }
    const Mix_Chunk* chunk = channelChunk_[static_cast<std::size_t>(channel)];
    if (!chunk || pitch == 1) return;
    r = std::make_unique<Resampler>();
    r->samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    r->channels = deviceChannels_;
    r->frames = chunk->alen / sizeof(std::int16_t) / static_cast<std::size_t>(deviceChannels_);
    r->pitch.store(pitch, std::memory_order_relaxed);
    if (Mix_RegisterEffect(channel, PlayAtPitch, nullptr, r.get()) == 0) r.reset();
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
