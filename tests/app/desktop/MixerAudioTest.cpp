/*
 * Checks sound playback without needing a sound card, using a tone file written for each test.
 * Each test sets the SDL audio driver before it constructs a MixerAudio, since that is when the
 * device is opened: dummy plays into nothing, and a driver that does not exist forces the silent
 * path. Start returns a voice number, which is passed back to change, query or stop the sound, and
 * 0 stands for a refused clip. The last test puts the mixer behind an AudioSource.
 */
#include "app/desktop/MixerAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit tone, `seconds` long, as a WAV file.
void WriteTone(const fs::path& path, double seconds) {
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream f(path, std::ios::binary);
    // Numbers are written in the machine's own byte order, which matches the little-endian WAV
    // format only on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // 36 is what follows this field before the samples: 4 bytes for WAVE, 24 for the fmt chunk and
    // 8 for the data header. Two seconds give 44100 samples, so 88200 data bytes and 88236 here.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    // Chunk size, PCM, one channel, rate, bytes per second, bytes per frame, bits per sample. The
    // comma operator runs the calls left to right, so the file keeps this order.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f.write("data", 4);
    u32(samples * 2);
    // A square wave with a period of 50 samples, 22050 / 50 = 441 Hz. The cast keeps the bits of
    // the negative value.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50 < 25) ? 6000 : -6000));
}

class MixerAudioTest : public ::testing::Test {
  protected:
    MixerAudioTest() {
        fs::create_directories(dir / "sounds");
        WriteTone(dir / "sounds" / "horn.wav", 2.0);
    }
    ~MixerAudioTest() override {
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
        fs::remove_all(dir);
    }
    const fs::path dir = fs::temp_directory_path() / ("hr_desktop_audio_" + std::to_string(::getpid()));
    LogCapture log;
};

TEST_F(MixerAudioTest, PlaysStopsAndFindsClipsByName) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio(dir.string());
    ASSERT_TRUE(audio.HasDevice());
    const std::uint64_t horn = audio.Start("horn", 0.5f, false);  // horn.wav, found by its name
    ASSERT_NE(horn, 0u);
    EXPECT_TRUE(audio.IsPlaying(horn));
    const std::uint64_t loop = audio.Start("horn.wav", 1.0f, true);
    EXPECT_NE(loop, horn);
    audio.SetVolume(loop, 0.2f);
    audio.Stop(horn);
    EXPECT_FALSE(audio.IsPlaying(horn));
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(horn);  // twice is harmless
    EXPECT_FALSE(audio.IsPlaying(0));
}

TEST_F(MixerAudioTest, AClipThatCannotBeReadIsRefusedAndLoggedOnce) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio(dir.string());
    ASSERT_TRUE(audio.HasDevice());
    std::ofstream(dir / "sounds" / "broken.wav") << "not a sound";
    // engine_idle has no file and is asked for twice but logged once; broken has a file that does
    // not decode. The last name would lead back to the real horn.wav, so a missing file cannot be
    // why it is refused.
    for (const char* clip : {"engine_idle", "engine_idle", "broken", "../sounds/horn"})
        EXPECT_EQ(audio.Start(clip, 1, false), 0u) << clip;
    EXPECT_EQ(log.Count("clip 'engine_idle'"), 1);
    EXPECT_EQ(log.Count("clip 'broken'"), 1);
    EXPECT_EQ(log.Count("clip '../sounds/horn'"), 1);
}

TEST_F(MixerAudioTest, ALoopPlaysAtItsPitchAndWrapsAround) {
    // A mono clip of four samples, read at twice and at half its rate.
    const std::int16_t clip[] = {0, 100, 200, 300};
    std::int16_t out[6] = {};
    // At pitch 2 the reading positions go 0, 2, 4, and 4 wraps to 0 in a clip of four frames, so 0
    // and 200 alternate. At half pitch they go 0, 0.5, 1, and the halves are interpolated: 50 lies
    // midway between 0 and 100.
    MixerAudio::Resampler fast;
    fast.samples = clip;
    fast.frames = 4;
    fast.channels = 1;
    fast.pitch = 2;
    MixerAudio::Resample(fast, out, 6);
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 6), (std::vector<std::int16_t>{0, 200, 0, 200, 0, 200}));
    MixerAudio::Resampler slow;
    slow.samples = clip;
    slow.frames = 4;
    slow.channels = 1;
    slow.pitch = 0.5f;
    MixerAudio::Resample(slow, out, 6);
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 6),
              (std::vector<std::int16_t>{0, 50, 100, 150, 200, 250}));

    // Through the mixer: a looping voice keeps playing while its pitch changes, and stops clean.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio(dir.string());
    ASSERT_TRUE(audio.HasDevice());
    const std::uint64_t engineNote = audio.Start("horn", 0.5f, true);
    for (float p : {1.5f, 0.7f, 1.0f, 2.0f}) {
        audio.SetPitch(engineNote, p);
        SDL_Delay(5);
        EXPECT_TRUE(audio.IsPlaying(engineNote)) << p;
    }
    audio.Stop(engineNote);
    EXPECT_FALSE(audio.IsPlaying(engineNote));
}

TEST_F(MixerAudioTest, WithNoSoundDeviceTheGameRunsSilentAndSaysSoOnce) {
    SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    MixerAudio audio(dir.string());
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(log.Count("no sound device"), 1);
    const std::uint64_t a = audio.Start("horn", 1, true), b = audio.Start("horn", 1, false);
    // Voices are handed out so sources carry on, but nothing is ever heard.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_FALSE(audio.IsPlaying(a));
    audio.SetVolume(a, 0.5f);
    audio.Stop(a);
    // Counted again to show that the Start calls did not repeat the message.
    EXPECT_EQ(log.Count("no sound device"), 1);
    EXPECT_EQ(log.Count("cannot play"), 0);
}

TEST_F(MixerAudioTest, TheSoundLibrarysOwnComplaintsStayOffTheConsole) {
    // ALSA on a machine without a sound card prints "ALSA lib ..." lines of its own.
    SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
    SDL_setenv("ALSA_CONFIG_PATH", (dir / "no_such_alsa.conf").c_str(), 1);
    // The capture replaces the standard error descriptor, so it also catches what a C library
    // prints. The inner scope puts the mixer's destruction under the capture too.
    testing::internal::CaptureStderr();
    { MixerAudio audio(dir.string()); }
    const std::string said = testing::internal::GetCapturedStderr();
    SDL_setenv("ALSA_CONFIG_PATH", "", 1);
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
}

TEST_F(MixerAudioTest, SourcesPlayThroughTheMixerAtTheirVolumeTimesTheMaster) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio(dir.string());
    ASSERT_TRUE(audio.HasDevice());
    AudioOutput::SetBackend(&audio);
    Engine engine;
    engine.scenes.Replace(std::make_unique<Scene>("Test"));
    auto& src = engine.scenes.Active()->AddRoot("Truck").AddComponent<AudioSource>();
    src.clip = "horn";
    src.loop = true;
    src.volume = 0.5f;
    AudioListener::SetVolume(0.5f);
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_FLOAT_EQ(src.EffectiveVolume(), 0.25f);
    engine.Frames(2);
    EXPECT_TRUE(src.IsPlaying());
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
    // The backend was given as a plain pointer to a local, so it is cleared before audio is
    // destroyed. engine, declared later, is destroyed first.
    AudioOutput::SetBackend(nullptr);
}

}  // namespace
}  // namespace hr
