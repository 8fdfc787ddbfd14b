/*
 * Finds the sibling audio source on creation and writes its volume on each enable, with a load
 * check that reports an object lacking one.
 */
#include "game/menus/SoundController.h"

#include "engine/core/Registration.h"
#include "engine/media/AudioSource.h"
#include "game/core/PlayerPrefsManager.h"

namespace hr {

void SoundController::Register(Registry& r) {
    r.Component<SoundController>("SoundController")
        .Field("source", &SoundController::source)
        .ReadOnly()
        .Field("_volume", &SoundController::_volume)
        .Range(0, 1)
        .Check(&SoundController::CheckSource);
}

void SoundController::CheckSource(const SoundController& s, LoadContext& ctx) {
    if (!s.GetComponent<AudioSource>()) ctx.Error("needs an AudioSource on its own object");
}

void SoundController::OnCreate() {
    source = GetComponent<AudioSource>();
}

void SoundController::OnEnable() {
    // A source that has gone leaves the handle empty, and enabling then does nothing.
    if (AudioSource* s = source.Get()) s->volume = PlayerPrefsManager::Sound() == 1 ? 0.0f : _volume;
}

}  // namespace hr
