/*
 * Sets the engine clip's pitch from the truck's speed on each update, and starts or stops the clip
 * as the truck becomes driven or not.
 */
#include "packages/vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registration.h"
#include "engine/media/AudioSource.h"
#include "packages/vehicle/Vehicle.h"

namespace hr {

void EngineSound::Register(Registry& r) {
    r.Component<EngineSound>("EngineSound")
        .Field("idlePitch", &EngineSound::idlePitch)
        .Range(0.25, 4)
        .Field("topPitch", &EngineSound::topPitch)
        .Range(0.25, 4);
}

void EngineSound::OnUpdate() {
    AudioSource* source = GetComponent<AudioSource>();
    const Vehicle* truck = GetComponent<Vehicle>();
    if (!source || !truck || !source->IsActiveAndEnabled()) return;
    if (!truck->Driven()) {
        if (source->IsPlaying()) source->Stop();
        return;
    }
    // The floor keeps a top speed of 0 from dividing by zero.
    const float top = std::max(truck->maxSpeed, 0.1f);
    const float revs = std::clamp(std::fabs(truck->ForwardSpeed()) / top, 0.0f, 1.0f);
    // With the default pitches, half the top speed in either direction gives 0.8 + 1.1 * 0.5 =
    // 1.35.
    source->SetPitch(idlePitch + (topPitch - idlePitch) * revs);
    if (!source->IsPlaying()) source->Play();
}

}  // namespace hr
