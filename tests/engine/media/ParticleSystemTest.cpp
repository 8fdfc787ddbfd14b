/*
 * Runs particle effects for counted frames and checks when they play, from scene text as well as
 * from a component added directly. Starting on awake, the duration, looping, Stop and switching
 * the object off each affect what IsPlaying reports.
 */
#include "engine/media/ParticleSystem.h"

#include "tests/engine/media/MediaFixture.h"

namespace hr {
namespace {

using ParticleSystemTest = MediaFixture;

TEST_F(ParticleSystemTest, PlaysOnAwakeForItsDurationOrUntilStopped) {
    ASSERT_TRUE(LoadScene(R"({ "objects": [
        { "name": "Sparks", "components": [ { "type": "ParticleSystem", "duration": 0.5, "loop": false } ] },
        { "name": "Smoke", "components": [ { "type": "ParticleSystem", "playOnAwake": false } ] } ] })"))
        << Errors();
    auto* sparks = Live().Find("/Sparks")->GetComponent<ParticleSystem>();
    auto* smoke = Live().Find("/Smoke")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_FALSE(smoke->IsPlaying());
    // At 60 frames a second 0.5 s is 30 frames: after 29 the effect still runs, and after 31 it is
    // over.
    engine.Frames(29);
    EXPECT_TRUE(sparks->IsPlaying());
    engine.Frames(2);
    EXPECT_FALSE(sparks->IsPlaying());

    smoke->Play();
    engine.Frames(6000);
    EXPECT_TRUE(smoke->IsPlaying()) << "a looping effect plays on";
    smoke->Object().SetActive(false);
    EXPECT_FALSE(smoke->IsPlaying());
}

TEST_F(ParticleSystemTest, CountsEveryPlayAndStopAsked) {
    auto& fx = Add("Fx").AddComponent<ParticleSystem>();
    fx.Play();  // already playing on awake: carries on
    // The start on awake counts as the first play.
    EXPECT_EQ(fx.PlayCalls(), 2);
    fx.Stop();
    fx.Stop();
    EXPECT_EQ(fx.StopCalls(), 2);
    EXPECT_FALSE(fx.IsPlaying());
}

}  // namespace
}  // namespace hr
