/*
 * Hands the registry to the Register function of each media component type; a new media component
 * needs its own call here before scenes can use it.
 */
#include "engine/media/Media.h"

#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/TimelinePlayer.h"

namespace hr {

void RegisterMediaComponents(Registry& r) {
    AudioSource::Register(r);
    Camera::Register(r);
    Animator::Register(r);
    ParticleSystem::Register(r);
    SpriteRenderer::Register(r);
    TimelinePlayer::Register(r);
}

}  // namespace hr
