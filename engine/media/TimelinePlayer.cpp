/*
 * Times a cut-scene with a sequence that waits out the duration and then calls Finish, the one
 * place that raises `stopped`. Stop ends that waiting sequence before calling Finish itself, so
 * one playback is not announced twice. Replaying and disabling end the sequence without raising
 * anything.
 */
#include "engine/media/TimelinePlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"

namespace hr {

void TimelinePlayer::Register(Registry& r) {
    r.Component<TimelinePlayer>("TimelinePlayer")
        .Field("duration", &TimelinePlayer::duration)
        .Field("playOnAwake", &TimelinePlayer::playOnAwake)
        .Operation("Play", &TimelinePlayer::Play)
        .Operation("Stop", &TimelinePlayer::Stop);
}

Sequence TimelinePlayer::Run(double seconds) {
    co_await WaitSeconds{seconds};
    Finish();
}

void TimelinePlayer::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Error("TimelinePlayer " + Object().Path() + ": Play ignored, the player is switched off");
        return;
    }
    StopAllSequences();  // an earlier run still waiting ends here
    playing_ = true;
    startTime_ = Engine().clock.time;
    // A negative duration counts as 0.
    StartSequence(Run(duration > 0 ? duration : 0));
}

void TimelinePlayer::Stop() {
    if (!playing_) return;
    StopAllSequences();
    Finish();
}

void TimelinePlayer::Finish() {
    // Cleared before the event, so a subscriber sees the player as stopped and can call Play
    // without having it undone here.
    playing_ = false;
    stopped.Raise(*this);
}

double TimelinePlayer::Time() const {
    const hr::Engine* e = FindEngine();
    return playing_ && e ? e->clock.time - startTime_ : 0.0;
}

void TimelinePlayer::OnEnable() {
    if (playOnAwake) Play();
}

void TimelinePlayer::OnDisable() {
    // Switched off mid-scene: the cut-scene just ends, nobody is told.
    StopAllSequences();
    playing_ = false;
}

}  // namespace hr
