/*
 * Samples the marker's rotation into a field on enable and on each update, while the position is
 * read live.
 */
#include "packages/minimap/MinimapMarker.h"

#include "engine/core/Registration.h"

namespace hr {

void MinimapMarker::Register(Registry& r) {
    r.Component<MinimapMarker>("MinimapMarker")
        .Field("icon", &MinimapMarker::icon)
        .Picture()
        .Field("color", &MinimapMarker::color)
        .Field("size", &MinimapMarker::size)
        .Field("rotationSource", &MinimapMarker::rotationSource)
        .Operation("SetRotationSource", &MinimapMarker::SetRotationSource);
}

void MinimapMarker::TakeRotation() {
    // Resolved each time, so a source that has gone gives way to the marker's own object.
    const SceneObject* src = rotationSource.Get();
    rotation_ = (src ? *src : Object()).WorldRotation();
}

Vec2 MinimapMarker::Position() const {
    return Object().WorldPosition();
}

}  // namespace hr
