/*
 * Keeps the session's list of enabled trailers and applies tyre forces to the trailer's body
 * before each physics step. Enabling joins the world's step listeners and the list; disabling or
 * destroying uncouples and then leaves both. Uncoupling goes through the truck while it exists, so
 * both sides let go together.
 */
#include "packages/vehicle/Trailer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SessionContext.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/Tyres.h"
#include "packages/vehicle/Vehicle.h"

namespace hr {

namespace {
// The session's trailers that a truck may couple.
struct TrailerList {
    std::vector<Handle<Trailer>> list;
};
std::vector<Handle<Trailer>>& ActiveList() {
    return SessionContext::Current().GetOrCreate<TrailerList>().list;
}
}  // namespace

void Trailer::Register(Registry& r) {
    r.Component<Trailer>("Trailer")
        .Field("kingpinOffset", &Trailer::kingpinOffset)
        .Field("axle", &Trailer::axle)
        .Field("grip", &Trailer::grip)
        .Field("rollingResistance", &Trailer::rollingResistance)
        .Field("parkingBrake", &Trailer::parkingBrake)
        .Operation("Uncouple", &Trailer::Uncouple);
}

const std::vector<Handle<Trailer>>& Trailer::Active() {
    auto& list = ActiveList();
    // Handles whose trailer no longer exists are dropped on each read.
    std::erase_if(list, [](const Handle<Trailer>& h) { return !h.Get(); });
    return list;
}

Vehicle* Trailer::CoupledTo() const {
    return truck_.Get();
}

Rigidbody* Trailer::Body() const {
    return GetComponent<Rigidbody>();
}

void Trailer::OnEnable() {
    world_ = &PhysicsWorld::Install(Engine());
    world_->AddStepListener(*this);
    mustClear_ = false;
    ActiveList().emplace_back(this);
    if (Rigidbody* rb = Body()) {
        // Only group 0 is replaced, so a group chosen for this body is kept.
        if (rb->collisionGroup == 0) rb->SetCollisionGroup(Vehicle::kTrainCollisionGroup);
    } else {
        Log::Error(Object().Path() + ": Trailer needs a Rigidbody on its object; it cannot be coupled");
    }
}

void Trailer::OnDisable() {
    Leave();
}

void Trailer::OnDestroy() {
    Leave();
}

void Trailer::Leave() {
    Uncouple();
    if (world_) world_->RemoveStepListener(*this);
    Handle<Trailer> self = this;
    std::erase(ActiveList(), self);
}

void Trailer::Uncouple() {
    if (Vehicle* v = truck_.Get()) {
        v->DetachTrailer();
        return;
    }
    // Reached only without a truck: a joint left behind is destroyed here.
    if (world_ && joint_) world_->DestroyJoint(joint_);
    joint_ = 0;
    truck_ = {};
}

Vec2 Trailer::KingpinPosition() const {
    if (const Rigidbody* rb = Body()) return rb->WorldPoint(kingpinOffset);
    const SceneObject& o = Object();
    const Vec2 s = o.WorldScale();
    // Without a body the offset is scaled, then turned, then moved, as the object's own transform
    // would do.
    return o.WorldPosition() + Rotate({kingpinOffset.x * s.x, kingpinOffset.y * s.y}, o.WorldRotation());
}

void Trailer::BeforeStep(float dt) {
    // The joint can vanish from the world while the truck still exists; the link is then cleared
    // before forces are worked out.
    if (truck_.Get() && !world_->JointExists(joint_)) Uncouple();
    Rigidbody* rb = Body();
    if (!rb || !rb->HasBody() || rb->EffectiveType() != BodyType::Dynamic) return;
    const Vec2 fwd = rb->WorldVector({0, 1});
    // The axle's sideways direction is forward turned a quarter to the right: (0, 1) gives (1, 0).
    // Negative grip counts as 0.
    tyres::Axle a{rb->WorldPoint({0, axle}), {fwd.y, -fwd.x}, rb->Mass() * std::max(grip, 0.0f) * dt};
    tyres::HoldSideways(*rb, &a, 1);
    // The parking brake adds its drag only while uncoupled, so it doesn't hold back a towing
    // truck.
    tyres::SlowDown(*rb, fwd, rollingResistance + (IsCoupled() ? 0.0f : parkingBrake), dt);
}

}  // namespace hr
