/*
 * Holds one master volume per session, kept as set: after SetVolume(1.5), Volume() gives 1.5 and
 * Master() gives 1.
 */
#include "engine/media/AudioListener.h"

#include <algorithm>

#include "engine/core/SessionContext.h"

namespace hr {
namespace {
struct MasterVolume {
    float volume = 1.0f;
};
float& Slot() {
    return SessionContext::Current().GetOrCreate<MasterVolume>().volume;
}
}  // namespace

float AudioListener::Volume() {
    return Slot();
}
void AudioListener::SetVolume(float volume) {
    Slot() = volume;
}
float AudioListener::Master() {
    return std::clamp(Slot(), 0.0f, 1.0f);
}

}  // namespace hr
