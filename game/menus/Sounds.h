#pragma once
// An audio source that follows the settings panel's sound switch, with the volume it plays at
// while sound is on (an element of Setting.audioSources).
#include "engine/core/Handle.h"

namespace hr {

class Registry;
class AudioSource;

struct Sounds {
    static void Register(Registry& r);

    Handle<AudioSource> audioSource;
    float _volume = 1;  // 0..1, as the source's own volume
};

}  // namespace hr
