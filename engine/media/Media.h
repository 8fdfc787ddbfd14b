#pragma once
// Registers the media components: AudioSource, Animator, ParticleSystem, SpriteRenderer and
// TimelinePlayer.
namespace hr {

class Registry;

void RegisterMediaComponents(Registry& r);

}  // namespace hr
