/*
 * Plays clips through AudioSource components and checks what reaches AudioOutput, either in the
 * list from Heard() when no backend is set or as voices in a fake mixer. Volumes set on the source
 * and on AudioListener meet in the played sound, so the tests change them and read the result at
 * the output. Play state is driven by engine frames, by Stop and by switching the object off. The
 * last test reaches the same component through scene text and the registry.
 */
#include "engine/media/AudioSource.h"

#include <map>

#include "engine/media/AudioListener.h"
#include "tests/engine/media/MediaFixture.h"

namespace hr {
namespace {

using AudioSourceTest = MediaFixture;

struct VolumeCase {
    float source, master, heard;
};

// Each factor is limited to 0..1 before the two are multiplied. The case source 0.8, master 2
// shows the order: clamping first gives 0.8 * 1 = 0.8, while clamping the product 1.6 would give
// 1.
TEST_F(AudioSourceTest, HeardVolumeIsSourceTimesMasterEachClamped) {
    const VolumeCase cases[] = {
        {1, 1, 1},    {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.25f}, {1, 0, 0},     {0, 1, 0},
        {1.5f, 1, 1}, {-1, 1, 0},      {0.8f, 2, 0.8f},     {0.8f, -3, 0},
    };
    SceneObject& o = Add("Speaker");
    auto& src = o.AddComponent<AudioSource>();
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " master " << c.master);
        src.volume = c.source;
        AudioListener::SetVolume(c.master);
        src.PlayOneShot("door_open");
        // back() on an empty list is undefined, so the test ends here if nothing was recorded. The
        // list grows with each case, and its last entry belongs to the current one.
        ASSERT_FALSE(AudioOutput::Heard().empty());
        EXPECT_FLOAT_EQ(AudioOutput::Heard().back().volume, c.heard);
        EXPECT_FLOAT_EQ(src.EffectiveVolume(), c.heard);
    }
}

TEST_F(AudioSourceTest, HeadlessRecordsWhatWasPlayedAndWhen) {
    SceneObject& o = Add("Truck");
    auto& src = o.AddComponent<AudioSource>();
    src.clip = "engine_idle";
    src.loop = true;
    // Thirty frames of 0.1 s put the game clock at 3.0 before anything plays; the tolerance below
    // absorbs the rounding of repeated addition.
    engine.Frames(30, 0.1);
    src.Play();
    src.PlayOneShot("horn");

    const auto& heard = AudioOutput::Heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].source, "/Truck");
    EXPECT_EQ(heard[0].clip, "engine_idle");
    EXPECT_TRUE(heard[0].loop);
    EXPECT_FALSE(heard[0].oneShot);
    EXPECT_NEAR(heard[0].time, 3.0, 1e-9);
    EXPECT_EQ(heard[1].clip, "horn");
    EXPECT_TRUE(heard[1].oneShot);
    EXPECT_FALSE(heard[1].loop);
}

TEST_F(AudioSourceTest, HeadlessPlayStateFollowsLoopStopAndDisable) {
    SceneObject& o = Add("Music");
    auto& src = o.AddComponent<AudioSource>();
    src.clip = "theme";

    src.loop = false;
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    engine.Frame(0.1);
    EXPECT_FALSE(src.IsPlaying()) << "a clip of unknown length is over after its frame";

    src.loop = true;
    src.Play();
    engine.Frames(100);
    EXPECT_TRUE(src.IsPlaying());
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());

    src.Play();
    o.SetActive(false);
    EXPECT_FALSE(src.IsPlaying()) << "switching the object off stops it";
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    SceneObject& o = Add("Ambience");
    // Switched off first, so that adding the component does not enable it before clip and
    // playOnAwake are set.
    o.SetActive(false);
    auto& src = o.AddComponent<AudioSource>();
    src.clip = "birds";
    src.playOnAwake = true;
    EXPECT_TRUE(AudioOutput::Heard().empty());
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(AudioOutput::Heard().size(), 2u);
}

TEST_F(AudioSourceTest, DisabledSourceOrMissingClipIsLoggedAndSilent) {
    SceneObject& o = Add("Door");
    auto& src = o.AddComponent<AudioSource>();
    src.PlayOneShot("");
    EXPECT_TRUE(log.Contains("AudioSource /Door: PlayOneShot without a clip"));
    src.Play();  // no clip assigned: an empty slot, nothing to say
    src.SetEnabled(false);
    src.clip = "creak";
    src.Play();
    src.PlayOneShot("slam");
    // One line each for Play and PlayOneShot while disabled; the earlier calls without a clip do
    // not count here.
    EXPECT_EQ(log.Count("ignored, the source is disabled"), 2);
    EXPECT_TRUE(AudioOutput::Heard().empty());
}

/// A mixer that keeps its voices in a table.
class FakeMixer : public AudioBackend {
  public:
    struct Voice {
        std::string clip;
        float volume;
        bool loop;
        bool playing;
    };
    std::uint64_t Start(const std::string& clip, float volume, bool loop) override {
        // Zero reports failure. It can't be mistaken for a voice, since next starts at 1 and only
        // grows.
        if (clip == "missing") return 0;
        voices[next] = {clip, volume, loop, true};
        return next++;
    }
    // at() throws on an id that Start never gave out, so a wrong id fails the test instead of
    // adding a voice.
    void Stop(std::uint64_t v) override { voices.at(v).playing = false; }
    void SetVolume(std::uint64_t v, float volume) override { voices.at(v).volume = volume; }
    bool IsPlaying(std::uint64_t v) const override { return voices.at(v).playing; }

    std::map<std::uint64_t, Voice> voices;
    std::uint64_t next = 1;
};

TEST_F(AudioSourceTest, BackendVoicesFollowVolumeChangesAndStop) {
    FakeMixer mixer;
    AudioOutput::SetBackend(&mixer);
    SceneObject& o = Add("Radio");
    auto& src = o.AddComponent<AudioSource>();
    src.clip = "song";
    src.loop = true;
    src.volume = 0.5f;
    engine.Frame(1.0 / 60);
    src.Play();
    src.PlayOneShot("beep");
    ASSERT_EQ(mixer.voices.size(), 2u);
    // Ids follow the order of the calls: 1 is the looping song, 2 the beep.
    EXPECT_FLOAT_EQ(mixer.voices[1].volume, 0.5f);
    EXPECT_TRUE(mixer.voices[1].loop);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_TRUE(AudioOutput::Heard().empty()) << "with a mixer nothing is recorded";

    AudioListener::SetVolume(0.5f);  // the settings screen turning the sound down
    // The running voices are read after a frame: 0.5 from the source times 0.5 master gives 0.25,
    // for the one-shot as well.
    engine.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(mixer.voices[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(mixer.voices[2].volume, 0.25f);

    src.Stop();
    EXPECT_FALSE(mixer.voices[1].playing);
    EXPECT_FALSE(mixer.voices[2].playing);
    EXPECT_FALSE(src.IsPlaying());

    src.PlayOneShot("missing");
    EXPECT_TRUE(log.Contains("AudioSource /Radio: cannot play 'missing'"));
}

TEST_F(AudioSourceTest, LoadsFromSceneDataAndPlaysThroughItsOperation) {
    ASSERT_TRUE(LoadScene(R"({ "objects": [
        { "name": "Gate", "components": [
            { "type": "AudioSource", "clip": "gate_open", "volume": 0.4, "loop": false, "playOnAwake": true } ] },
        { "name": "Caller", "components": [] } ] })"))
        << Errors();
    ASSERT_EQ(AudioOutput::Heard().size(), 1u);
    EXPECT_EQ(AudioOutput::Heard()[0].clip, "gate_open");
    EXPECT_FLOAT_EQ(AudioOutput::Heard()[0].volume, 0.4f);

    const ComponentType* t = engine.registry.Find("AudioSource");
    ASSERT_NE(t, nullptr);
    const OperationInfo* op = t->FindOperation("PlayOneShot");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->kind, ArgKind::String);
    // Reaches by registered name what the other tests call directly; the argument is a std::string
    // to match ArgKind::String.
    op->invoke(*Live().Find("/Gate")->GetComponent<AudioSource>(), std::string("gate_close"));
    EXPECT_EQ(AudioOutput::Heard().back().clip, "gate_close");
}

}  // namespace
}  // namespace hr
