/*
 * Walks the figure once per physics step. OnEnable joins the world's step listeners; from then on
 * BeforeStep takes the input direction from WantedDirection, works out the new place, lets the
 * world slide it along obstacles when there is a solid collider, and writes position and rotation
 * back to the object.
 */
#include "packages/character/WalkingCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace hr {

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
}

void WalkingCharacter::Register(Registry& r) {
    r.Component<WalkingCharacter>("WalkingCharacter")
        .Field("walkSpeed", &WalkingCharacter::walkSpeed)
        .Field("turnSpeed", &WalkingCharacter::turnSpeed);
}

Vec2 WalkingCharacter::WantedDirection() const {
    const hr::Engine* e = FindEngine();
    if (!e) return {};
    Vec2 d{e->input.Axis(Control::Steer), e->input.Axis(Control::Throttle)};
    const float len = d.Length();
    return len > 1 ? d * (1 / len) : d;  // diagonals are no faster
}

void WalkingCharacter::OnEnable() {
    world_ = &PhysicsWorld::Install(Engine());
    world_->AddStepListener(*this);
}

void WalkingCharacter::OnDisable() {
    Leave();
}

void WalkingCharacter::OnDestroy() {
    Leave();
}

// world_ stays null until the first OnEnable, so a figure destroyed before that has nothing to
// leave.
void WalkingCharacter::Leave() {
    if (world_) world_->RemoveStepListener(*this);
}

void WalkingCharacter::BeforeStep(float dt) {
    const Vec2 dir = WantedDirection();
    // Without input the figure keeps its facing; going on would turn it towards 0 degrees.
    if (dir.x == 0 && dir.y == 0) return;
    SceneObject& o = Object();
    const Vec2 from = o.WorldPosition();
    Vec2 to = from + dir * (std::max(walkSpeed, 0.0f) * dt);
    if (const CircleCollider* c = o.GetComponent<CircleCollider>(); c && c->IsLive() && !c->trigger) {
        const Vec2 s = o.WorldScale();
        // The larger axis decides, sign ignored: radius 0.5 at scale (-2, 1) gives 1.
        const float radius = std::fabs(c->radius) * std::max(std::fabs(s.x), std::fabs(s.y));
        const Vec2 centre = Rotate({c->offset.x * s.x, c->offset.y * s.y}, o.WorldRotation());
        // The slide works on the circle's centre, so the turned and scaled offset is added before
        // and taken off after.
        to = world_->SlideCircle(from + centre, to + centre, radius, o.GetComponent<Rigidbody>()) - centre;
    }
    o.SetWorldPosition(to);

    // Face the way it walks: 0 degrees is up the screen.
    const float facing = std::atan2(-dir.x, dir.y) * kRadToDeg;
    // Takes the shorter way round: from 170 to -170 degrees the difference of -340 becomes 20.
    const float turn = std::remainder(facing - o.WorldRotation(), 360.0f);
    const float most = std::max(turnSpeed, 0.0f) * dt;
    o.SetWorldRotation(o.WorldRotation() + std::clamp(turn, -most, most));
}

}  // namespace hr
