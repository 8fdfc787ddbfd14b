/*
 * Resolves the two ends of the route on each call, so the line keeps up with objects that move.
 */
#include "packages/minimap/MinimapRoute.h"

#include "engine/core/Registration.h"

namespace hr {

void MinimapRoute::Register(Registry& r) {
    r.Component<MinimapRoute>("MinimapRoute")
        .Field("startingPoint", &MinimapRoute::startingPoint)
        .Field("destinationPoint", &MinimapRoute::destinationPoint)
        .Field("color", &MinimapRoute::color)
        .Field("width", &MinimapRoute::width)
        .Operation("SetStartingPoint", &MinimapRoute::SetStartingPoint)
        .Operation("SetDestinationPoint", &MinimapRoute::SetDestinationPoint);
}

Vec2 MinimapRoute::Start() const {
    const SceneObject* o = startingPoint.Get();
    // A missing end gives a default Vec2, which can't be told from a real position; check
    // HasRoute() first.
    return o ? o->WorldPosition() : Vec2{};
}

Vec2 MinimapRoute::Destination() const {
    const SceneObject* o = destinationPoint.Get();
    return o ? o->WorldPosition() : Vec2{};
}

}  // namespace hr
