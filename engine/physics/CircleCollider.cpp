/*
 * Turns the collider's radius and the object's scale into a Box2D circle, and registers its
 * fields.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_circle_shape.h>

#include "engine/core/Registration.h"
#include "engine/physics/Box2dMath.h"

namespace hr {

void CircleCollider::Register(Registry& r) {
    r.Component<CircleCollider>("CircleCollider")
        .Field("radius", &CircleCollider::radius)
        .Field("offset", &CircleCollider::offset)
        .Field("trigger", &CircleCollider::trigger);
}

std::unique_ptr<b2Shape> CircleCollider::MakeShape(Vec2 centre, float /*radians*/, Vec2 scale) const {
    constexpr float kMinRadius = 0.005f;
    // A Box2D circle cannot be stretched into an ellipse, so one factor serves both axes: radius
    // 0.5 at scale (1, -3) becomes 1.5.
    const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p = physics::ToB2(centre);
    shape->m_radius = std::max(std::fabs(radius) * s, kMinRadius);
    return shape;
}

}  // namespace hr
