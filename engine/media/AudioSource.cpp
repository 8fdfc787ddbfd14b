/*
 * Turns Play and PlayOneShot into voices of the installed backend, or into recorded entries when
 * there is none. Both go through Start, which notes the volume and pitch it used; OnUpdate
 * compares those with the current values once a frame and passes a difference on. The ids of
 * one-shots are kept so that Stop and volume changes reach them as well as the clip.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/AudioListener.h"

namespace hr {

void AudioSource::Register(Registry& r) {
    r.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Range(0, 1)
        .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Range(0.25, 4)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("PlayOneShot", &AudioSource::PlayOneShot)
        .Operation("SetPitch", &AudioSource::SetPitch)
        .Range(0.25, 4);
}

void AudioSource::SetPitch(float p) {
    // The finite test is needed because clamp lets NaN through, as it compares false with both
    // bounds. Infinity also becomes 1, not 4.
    pitch_ = std::clamp(std::isfinite(p) ? p : 1.0f, 0.25f, 4.0f);
}

float AudioSource::EffectiveVolume() const {
    // Each factor is clamped before the product, so a volume of 2 under a master of 0.5 gives 0.5,
    // not 1.
    return std::clamp(volume, 0.0f, 1.0f) * AudioListener::Master();
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Log::Error("AudioSource " + Object().Path() + ": " + what + " ignored, the source is disabled");
    return false;
}

std::uint64_t AudioSource::Start(const std::string& name, bool looping, bool oneShot) {
    const float v = EffectiveVolume();
    if (AudioBackend* b = AudioOutput::Backend()) {
        const std::uint64_t id = b->Start(name, v, looping);
        if (!id) Log::Error("AudioSource " + Object().Path() + ": cannot play '" + name + "'");
        sentVolume_ = v;
        // Pitch 1 is how a voice plays anyway, so only another value is sent. One-shots are left
        // as recorded, which is why the headless record below gives them 1.
        if (id && !oneShot && pitch_ != 1) b->SetPitch(id, pitch_);
        sentPitch_ = pitch_;
        return id;
    }
    const hr::Engine* e = FindEngine();
    AudioOutput::Record(
        {Object().Path(), name, v, oneShot ? 1.0f : pitch_, looping, oneShot, e ? e->clock.time : 0.0});
    return 0;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (clip.empty()) return;  // nothing assigned: silent, as an empty slot in the data means
    if (AudioBackend* b = AudioOutput::Backend()) {
        // Without this a restart would overwrite the only id of the old voice and leave it
        // sounding.
        if (voice_) b->Stop(voice_);
        // A failed start gives 0, which the rest of the class reads as no voice.
        voice_ = Start(clip, loop, false);
        return;
    }
    Start(clip, loop, false);
    playing_ = true;
    const hr::Engine* e = FindEngine();
    startFrame_ = e ? e->clock.frameCount : 0;
}

void AudioSource::PlayOneShot(const std::string& oneShot) {
    if (!CanPlay("PlayOneShot")) return;
    if (oneShot.empty()) {
        Log::Error("AudioSource " + Object().Path() + ": PlayOneShot without a clip");
        return;
    }
    // An id of 0 means a failed start or a sound that was only recorded; neither has a voice to
    // follow.
    if (const std::uint64_t id = Start(oneShot, false, true)) oneShots_.push_back(id);
}

// Also called by OnDisable and the destructor, so it may run twice in a row: the ids are cleared
// at the end and a second call has nothing to stop.
void AudioSource::Stop() {
    playing_ = false;
    AudioBackend* b = AudioOutput::Backend();
    if (b && voice_) b->Stop(voice_);
    if (b)
        for (std::uint64_t id : oneShots_) b->Stop(id);
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    if (AudioBackend* b = AudioOutput::Backend()) return voice_ && b->IsPlaying(voice_);
    if (!playing_) return false;
    if (loop) return true;
    const hr::Engine* e = FindEngine();
    // Without an engine there is no frame to compare, so a clip that does not loop counts as over.
    return e && e->clock.frameCount == startFrame_;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnUpdate() {
    AudioBackend* b = AudioOutput::Backend();
    if (!b) return;
    // Ended voices are dropped first, so the pitch and volume below go only to voices still
    // playing.
    std::erase_if(oneShots_, [b](std::uint64_t id) { return !b->IsPlaying(id); });
    if (voice_ && !b->IsPlaying(voice_)) voice_ = 0;
    if (voice_ && pitch_ != sentPitch_) b->SetPitch(voice_, pitch_);
    sentPitch_ = pitch_;
    // The master and source volumes are plain fields: follow them here, once a frame.
    const float v = EffectiveVolume();
    if (v == sentVolume_) return;
    sentVolume_ = v;
    if (voice_) b->SetVolume(voice_, v);
    for (std::uint64_t id : oneShots_) b->SetVolume(id, v);
}

void AudioSource::OnDisable() {
    Stop();
}

AudioSource::~AudioSource() {
    Stop();
}

}  // namespace hr
