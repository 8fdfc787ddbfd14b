/*
 * Turns the collider's size and the object's scale into a Box2D polygon, and registers its fields.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_polygon_shape.h>

#include "engine/core/Registration.h"
#include "engine/physics/Box2dMath.h"

namespace hr {

void BoxCollider::Register(Registry& r) {
    r.Component<BoxCollider>("BoxCollider")
        .Field("size", &BoxCollider::size)
        .Field("offset", &BoxCollider::offset)
        .Field("trigger", &BoxCollider::trigger);
}

std::unique_ptr<b2Shape> BoxCollider::MakeShape(Vec2 centre, float radians, Vec2 scale) const {
    // Box2D cannot take a polygon without area; a flat box becomes a thin one.
    constexpr float kMinHalf = 0.005f;
    // SetAsBox takes half sizes, and the absolute value lets a mirrored object keep a proper box:
    // size 2 at scale -3 gives a half width of 3.
    const float hx = std::max(std::fabs(size.x * scale.x) / 2, kMinHalf);
    const float hy = std::max(std::fabs(size.y * scale.y) / 2, kMinHalf);
    auto shape = std::make_unique<b2PolygonShape>();
    shape->SetAsBox(hx, hy, physics::ToB2(centre), radians);
    return shape;
}

}  // namespace hr
