#pragma once
// An icon on the minimap at its object's position, shown while the component is enabled. Each
// frame it takes its rotation from `rotationSource` (for example the walking character, so that
// a marker on a camera rig turns with the player), or from its own object when none is set.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace hr {

class Registry;

class MinimapMarker : public Component {
  public:
    static void Register(Registry& r);

    std::string icon;  // picture name; empty draws a plain arrow
    Color color;
    float size = 1;  // world units
    Handle<SceneObject> rotationSource;

    void SetRotationSource(SceneObject* obj) { rotationSource = obj; }
    /// World rotation in degrees, as taken this frame.
    float Rotation() const { return rotation_; }
    Vec2 Position() const;

    void OnEnable() override { TakeRotation(); }
    void OnUpdate() override { TakeRotation(); }

  private:
    void TakeRotation();
    float rotation_ = 0;
};

}  // namespace hr
