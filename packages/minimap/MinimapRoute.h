#pragma once
// The route line on the minimap, from a starting point to a destination point, both scene
// objects followed wherever they move. Without both there is no line.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace hr {

class Registry;

class MinimapRoute : public Component {
  public:
    static void Register(Registry& r);

    Handle<SceneObject> startingPoint;
    Handle<SceneObject> destinationPoint;
    Color color{1.0f, 0.8f, 0.1f, 1.0f};
    float width = 2;  // screen pixels

    void SetStartingPoint(SceneObject* obj) { startingPoint = obj; }
    void SetDestinationPoint(SceneObject* obj) { destinationPoint = obj; }
    bool HasRoute() const { return startingPoint && destinationPoint; }
    /// World positions of the two ends; only meaningful when HasRoute().
    Vec2 Start() const;
    Vec2 Destination() const;
};

}  // namespace hr
