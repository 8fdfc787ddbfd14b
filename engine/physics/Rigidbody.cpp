/*
 * Forwards a component's physics calls to its Box2D body, converting vectors and angles on the
 * way. Enabling hands the component to the engine's PhysicsWorld; disabling or destroying it tells
 * that world. While body_ is null, motion setters and forces do nothing, and queries fall back to
 * zero, the mass field or the object's transform.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/b2_body.h>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "engine/physics/Box2dMath.h"

namespace hr {

using physics::FromB2;
using physics::kDegToRad;
using physics::kRadToDeg;
using physics::ToB2;

void Rigidbody::Register(Registry& r) {
    r.Component<Rigidbody>("Rigidbody")
        .Field("bodyType", &Rigidbody::bodyType)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("mass", &Rigidbody::mass)
        .Field("linearDamping", &Rigidbody::linearDamping)
        .Field("angularDamping", &Rigidbody::angularDamping)
        .Field("fixedRotation", &Rigidbody::fixedRotation)
        .Field("collisionGroup", &Rigidbody::collisionGroup)
        .Operation("SetKinematic", &Rigidbody::SetKinematic);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->Forget(*this);
}

BodyType Rigidbody::EffectiveType() const {
    // Tested before isKinematic, so that flag cannot turn a static body kinematic.
    if (bodyType == BodyType::Static) return BodyType::Static;
    return isKinematic ? BodyType::Kinematic : bodyType;
}

void Rigidbody::SetKinematic(bool on) {
    isKinematic = on;
    // Without this, a body whose bodyType is itself Kinematic would stay kinematic after the flag
    // is cleared. Static is left alone.
    if (!on && bodyType == BodyType::Kinematic) bodyType = BodyType::Dynamic;
    // The fields are settled first, so EffectiveType() already gives the new answer here. Without
    // a body they are only stored.
    if (world_ && body_) world_->ApplyBodyType(*this);
}

void Rigidbody::SetCollisionGroup(std::int16_t group) {
    collisionGroup = group;
    if (world_ && body_) world_->ApplyCollisionGroup(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Install(Engine()).RigidbodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RigidbodyDisabled(*this);
}

Vec2 Rigidbody::Velocity() const {
    return body_ ? FromB2(body_->body->GetLinearVelocity()) : Vec2{};
}

void Rigidbody::SetVelocity(Vec2 v) {
    if (body_) body_->body->SetLinearVelocity(ToB2(v));
}

float Rigidbody::AngularVelocity() const {
    return body_ ? body_->body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (body_) body_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::AddForce(Vec2 force) {
    // The true wakes a sleeping body; Box2D drops a force on one left asleep, and ignores forces
    // on bodies that are not dynamic.
    if (body_) body_->body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (body_) body_->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody::AddTorque(float torque) {
    if (body_) body_->body->ApplyTorque(torque, true);
}

void Rigidbody::AddImpulse(Vec2 impulse) {
    if (body_) body_->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void Rigidbody::AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
    if (body_) body_->body->ApplyLinearImpulse(ToB2(impulse), ToB2(worldPoint), true);
}

Vec2 Rigidbody::PointVelocity(Vec2 worldPoint) const {
    return body_ ? FromB2(body_->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : Vec2{};
}

Vec2 Rigidbody::WorldCenterOfMass() const {
    return body_ ? FromB2(body_->body->GetWorldCenter()) : Object().WorldPosition();
}

Vec2 Rigidbody::WorldVector(Vec2 local) const {
    if (body_) return FromB2(body_->body->GetWorldVector(ToB2(local)));
    return Rotate(local, Object().WorldRotation());
}

Vec2 Rigidbody::WorldPoint(Vec2 local) const {
    const SceneObject& o = Object();
    const Vec2 s = o.WorldScale();
    // A Box2D body has no scale, so it is applied first in both branches: local (3, 4) under scale
    // (2, 1) becomes (6, 4) before rotation and translation.
    const Vec2 scaled{local.x * s.x, local.y * s.y};
    if (body_) return FromB2(body_->body->GetWorldPoint(ToB2(scaled)));
    return o.WorldPosition() + Rotate(scaled, o.WorldRotation());
}

float Rigidbody::Mass() const {
    // Box2D reports 0 for static and kinematic bodies, whatever the mass field says.
    return body_ ? body_->body->GetMass() : mass;
}

float Rigidbody::Inertia() const {
    if (!body_) return 0;
    // Parallel axis theorem: with mass 2, centre 3 from the origin and origin inertia 20, the
    // result is 20 - 2 * 9 = 2.
    const b2Body* b = body_->body;
    // Box2D gives inertia about the body origin; take it to the centre of mass.
    return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

}  // namespace hr
