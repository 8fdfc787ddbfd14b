#pragma once
// The view the world is drawn through, top-down. Its object's position is the centre of the
// view and `ViewHeight()` how many world units show from top to bottom. Each frame (in game
// time, so it holds still while the game is paused) it eases towards its `target`, ahead of it
// in the direction of travel, and widens the view as the target speeds up. However fast the
// target goes, it is kept within `maxLead` of the half-view from the centre, so the view never
// loses it. With no target the camera stays where its object is: a fixed framing.
//
// The presenter draws through the active, enabled camera with the highest `depth` (the last one
// in the scene among equals). A camera made active snaps onto its target, so switching between
// the walking figure's, the cut-scene's and the truck's cameras cuts, as a film would.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hr {

class Registry;
class SceneObject;

class Camera : public Component {
  public:
    static void Register(Registry& r);

    Handle<SceneObject> target;
    float height = 36;          // world units shown top to bottom at a standstill
    float maxHeight = 60;       // the widest it zooms out to
    float zoomPerSpeed = 1.2f;  // extra height per m/s of the target
    float smoothing = 0.25f;    // seconds to close most of the gap to where it wants to be
    float zoomSmoothing = 0.8f;
    float lookAhead = 0.7f;  // seconds of the target's travel to look ahead
    float maxLead = 0.4f;    // how far off-centre the target may be, as a part of the half-view
    int depth = 0;

    float ViewHeight() const { return viewHeight_; }
    /// The target's speed as the camera measured it, m/s.
    float TargetSpeed() const { return speed_; }
    /// Straight onto the target (or its own place), zoomed in: no easing.
    void Snap();
    void SetTarget(SceneObject* t);

    void OnEnable() override;
    void OnUpdate() override;

  private:
    float viewHeight_ = 36;
    float speed_ = 0;
    Vec2 velocity_;
    Vec2 lastTarget_;
    bool haveLast_ = false;
};

}  // namespace hr
