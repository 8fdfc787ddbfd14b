#pragma once
// Keeps a particle effect of a masked UI area playing only while the effect's position lies
// inside the area's rectangle. The test is strict on all four edges (a position exactly on one
// is outside), and play and stop are sent once per crossing of the border: `isPlaying` is what
// this component last told the effect, so an effect that plays by itself outside the area is
// left alone until it has once been inside and then left.
//
// Both are read in canvas space: the area's four corners, and the effect's point, the pivot of
// its own RectTransform (an effect without one sits at the centre of the rectangle it takes).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

class ParticleSystem;
class Registry;
class RectTransform;
class SceneObject;

class maskcontroler : public Component {
  public:
    static void Register(Registry& r);

    Handle<SceneObject> maskObject;
    Handle<RectTransform> maskRect;  // maskObject's, taken on creation
    Handle<ParticleSystem> particle;
    bool isPlaying = false;

    void OnCreate() override;
    void OnUpdate() override;

    /// Whether the effect's point lies strictly inside the area now.
    bool EffectInside() const;
};

}  // namespace hr
