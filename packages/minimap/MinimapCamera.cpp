/*
 * Works out the point the minimap is centred on, resolving the target again on each call, so once
 * it is gone the camera's own object takes over.
 */
#include "packages/minimap/MinimapCamera.h"

#include "engine/core/Registration.h"

namespace hr {

void MinimapCamera::Register(Registry& r) {
    r.Component<MinimapCamera>("MinimapCamera")
        .Field("target", &MinimapCamera::target)
        .Field("size", &MinimapCamera::size)
        .Operation("SetTarget", &MinimapCamera::SetTarget);
}

SceneObject& MinimapCamera::Followed() const {
    if (SceneObject* t = target.Get()) return *t;
    return Object();
}

Vec2 MinimapCamera::Center() const {
    return Followed().WorldPosition();
}

}  // namespace hr
