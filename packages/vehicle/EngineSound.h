#pragma once
// The truck's engine as heard: the looping clip of the AudioSource on the truck's object plays
// while someone is at the wheel with the engine running, and its pitch rises with the speed,
// from `idlePitch` standing to `topPitch` at the truck's top speed (either way).
#include "engine/core/Component.h"

namespace hr {

class Registry;

class EngineSound : public Component {
  public:
    static void Register(Registry& r);

    float idlePitch = 0.8f;
    float topPitch = 1.9f;

    void OnUpdate() override;
};

}  // namespace hr
