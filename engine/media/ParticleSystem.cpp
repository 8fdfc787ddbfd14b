/*
 * Tracks whether an effect plays and for how long. Play and Stop count each call, even one that
 * changes nothing, while running out or being disabled ends play without adding to the stops.
 */
#include "engine/media/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"

namespace hr {

void ParticleSystem::Register(Registry& r) {
    r.Component<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    ++plays_;
    if (playing_) return;  // an effect already playing carries on
    playing_ = true;
    time_ = 0;
}

void ParticleSystem::Stop() {
    ++stops_;
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() {
    if (!playing_) return;
    time_ += Engine().clock.deltaTime;
    // Ends in the first frame whose summed time reaches `duration`, so it may overrun by part of a
    // frame.
    if (!loop && time_ >= duration) playing_ = false;
}

void ParticleSystem::OnDisable() {
    playing_ = false;
}

}  // namespace hr
