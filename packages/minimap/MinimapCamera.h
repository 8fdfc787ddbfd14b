#pragma once
// A top-down view for the minimap, centred on `target` (its own object when none) and `size`
// world units from the centre to the top edge. It never moves an object: it usually rides on the
// player or the truck it shows.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace hr {

class Registry;

class MinimapCamera : public Component {
  public:
    static void Register(Registry& r);

    Handle<SceneObject> target;
    float size = 40;

    /// The object followed: `target` while it exists, else this camera's own object.
    SceneObject& Followed() const;
    Vec2 Center() const;
    void SetTarget(SceneObject* obj) { target = obj; }
};

}  // namespace hr
