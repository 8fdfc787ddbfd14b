/*
 * Turns a truck's controls into forces on its body before each physics step and, after the step,
 * looks for a trailer to couple. BeforeStep works out steering, drive and braking and applies them
 * along with the tyres' grip. AfterStep leads to TryCouple, which queues a hinge; the hinge's
 * callback enters Coupled, which links both components and raises the event. joint_ ties these
 * stages together: it holds the hinge's id from the moment it is queued until DetachTrailer resets
 * it. OnEnable has to run before the steps, since it sets world_.
 */
#include "packages/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SessionContext.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Tyres.h"
#include "packages/vehicle/VehicleSettings.h"

namespace hr {

using tyres::Dot;

namespace {

// What the package keeps for the session: the driven vehicle.
struct VehicleSession {
    Handle<Vehicle> active;
};
VehicleSession& Session() {
    return SessionContext::Current().GetOrCreate<VehicleSession>();
}
Handle<Vehicle>& ActiveHandle() {
    return Session().active;
}

constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Drive falls off towards top speed and stops there.
float Taper(float speed, float top) {
    // A top speed of 0 switches the drive off, and returning here also keeps the division below
    // from meeting it.
    if (top <= 0 || speed >= top) return 0;
    if (speed <= 0) return 1;
    const float s = speed / top;
    // At half the top speed this leaves 1 - 0.25 = 0.75 of the acceleration: 3 of 4 m/s^2 at 9 of
    // 18 m/s.
    return 1 - s * s;
}

}  // namespace

Vehicle* Vehicle::ActivePlayerVehicle() {
    return ActiveHandle().Get();
}

void Vehicle::SetActivePlayerVehicle(Vehicle* v) {
    ActiveHandle() = v;
}

void Vehicle::Register(Registry& r) {
    r.Component<Vehicle>("Vehicle")
        .Field("playerVehicle", &Vehicle::playerVehicle)
        .Field("engineRunning", &Vehicle::engineRunning)
        .Field("drivingControls", &Vehicle::drivingControls)
        .Field("acceleration", &Vehicle::acceleration)
        .Field("maxSpeed", &Vehicle::maxSpeed)
        .Field("reverseAcceleration", &Vehicle::reverseAcceleration)
        .Field("maxReverseSpeed", &Vehicle::maxReverseSpeed)
        .Field("brakeDeceleration", &Vehicle::brakeDeceleration)
        .Field("rollingResistance", &Vehicle::rollingResistance)
        .Field("maxSteerAngle", &Vehicle::maxSteerAngle)
        .Field("steerSpeed", &Vehicle::steerSpeed)
        .Field("grip", &Vehicle::grip)
        .Field("frontAxle", &Vehicle::frontAxle)
        .Field("rearAxle", &Vehicle::rearAxle)
        .Field("hitchOffset", &Vehicle::hitchOffset)
        .Field("couplingReach", &Vehicle::couplingReach)
        .Field("maxCouplingSpeed", &Vehicle::maxCouplingSpeed)
        .Field("articulationLimit", &Vehicle::articulationLimit)
        .Operation("ToggleEngine", &Vehicle::ToggleEngine)
        .Operation("StartEngine", &Vehicle::StartEngine)
        .Operation("StopEngine", &Vehicle::StopEngine)
        .Operation("SetKinematic", &Vehicle::SetKinematic)
        .Operation("SetAsPlayerVehicle", &Vehicle::SetAsPlayerVehicle)
        .Operation("DetachTrailer", &Vehicle::DetachTrailer);
}

Rigidbody* Vehicle::Body() const {
    return GetComponent<Rigidbody>();
}

bool Vehicle::IsKinematic() const {
    const Rigidbody* rb = Body();
    return rb && rb->IsKinematic();
}

void Vehicle::SetKinematic(bool on) {
    if (Rigidbody* rb = Body())
        rb->SetKinematic(on);
    else
        Log::Error(Object().Path() + ": Vehicle has no Rigidbody to make kinematic");
}

void Vehicle::OnEnable() {
    world_ = &PhysicsWorld::Install(Engine());
    world_->AddStepListener(*this);
    // Each enabled player vehicle takes over from the one before, so with several of them the last
    // one enabled is driven.
    if (playerVehicle) SetActivePlayerVehicle(this);
    if (Rigidbody* rb = Body()) {
        // Only group 0 is replaced; a group chosen for the body stays.
        if (rb->collisionGroup == 0) rb->SetCollisionGroup(kTrainCollisionGroup);
    } else {
        Log::Error(Object().Path() + ": Vehicle needs a Rigidbody on its object; it will not drive");
    }
}

void Vehicle::OnDisable() {
    Leave();
}

void Vehicle::OnDestroy() {
    Leave();
}

void Vehicle::Leave() {
    DetachTrailer();
    if (world_) world_->RemoveStepListener(*this);
    wheelAngle_ = 0;
}

bool Vehicle::Driven() const {
    if (!engineRunning || ActivePlayerVehicle() != this) return false;
    const SceneObject* shown = drivingControls.Get();
    return !shown || shown->ActiveInHierarchy();
}

Vehicle::Controls Vehicle::ReadControls() const {
    Controls c;
    const hr::Engine* e = FindEngine();
    if (!e || !Driven()) return c;
    const TouchControls& touch = VehicleSettings::Touch();
    // Keys and touch are added before the clamp: both at full throttle still give 1, while a
    // throttle key against the on-screen brake pedal gives 0.
    c.throttle = std::clamp(e->input.Axis(Control::Throttle) + touch.Throttle(), -1.0f, 1.0f);
    c.steer = std::clamp(e->input.Axis(Control::Steer) + touch.Steer(VehicleSettings::GetControlMode()),
                         -1.0f, 1.0f);
    c.brake = std::clamp(e->input.Axis(Control::Brake) + touch.Handbrake(), 0.0f, 1.0f);
    return c;
}

void Vehicle::BeforeStep(float dt) {
    // The hinge can go without us: the trailer's body was switched off, say.
    if (trailer_.Get() && !world_->JointExists(joint_)) DetachTrailer();

    Rigidbody* rb = Body();
    // The hinge check above comes before this return, so a truck that is kinematic or has no body
    // still lets go of a lost trailer.
    if (!rb || !rb->HasBody() || rb->EffectiveType() != BodyType::Dynamic) return;
    const bool driven = Driven();
    const Controls c = ReadControls();
    const float mass = rb->Mass();
    const Vec2 fwd = rb->WorldVector({0, 1});
    // The heading turned a quarter to the right: (0, 1) gives (1, 0).
    const Vec2 right{fwd.y, -fwd.x};
    const float speed = Dot(rb->Velocity(), fwd);

    // Steering: the faster, the less, so that a full turn never asks more than the tyres hold.
    float limit = maxSteerAngle;
    // The floor keeps the wheelbase positive when the axles coincide or are swapped.
    const float wheelbase = std::max(frontAxle - rearAxle, 0.1f);
    // A turn at angle a needs speed^2 * tan(a) / wheelbase sideways, which this holds to 85% of
    // the grip. With a wheelbase of 3 and a grip of 9, 18 m/s allows about 4 degrees; at 5 m/s the
    // formula gives over 42, so maxSteerAngle decides. Near a standstill it is skipped, as it
    // would divide by almost nothing.
    if (std::fabs(speed) > 0.1f)
        limit = std::min(limit, std::atan(wheelbase * grip * 0.85f / (speed * speed)) * kRadToDeg);
    const float target = c.steer * limit;
    // The wheels move towards the target by a limited amount: 120 degrees per second over a step
    // of 0.02 s is 2.4 degrees. Without input the target is 0, so they straighten at the same
    // rate.
    wheelAngle_ += std::clamp(target - wheelAngle_, -steerSpeed * dt, steerSpeed * dt);

    // Throttle drives; against the motion it brakes first.
    float drive = 0;
    float brake = c.brake * brakeDeceleration;
    // Within 0.5 m/s of a standstill the throttle already drives, so a change of direction doesn't
    // have to wait for an exact stop. Pedal and throttle braking are not added; the stronger one
    // counts.
    if (c.throttle > 0) {
        if (speed < -0.5f)
            brake = std::max(brake, brakeDeceleration * c.throttle);
        else
            drive = acceleration * c.throttle * Taper(speed, maxSpeed);
    } else if (c.throttle < 0) {
        // The throttle is negative here, which makes the drive negative too, while Taper wants a
        // speed that grows in reverse: at -2.5 of 5 m/s, full throttle gives 2.5 * -1 * 0.75 =
        // -1.875 m/s^2.
        if (speed > 0.5f)
            brake = std::max(brake, brakeDeceleration * -c.throttle);
        else
            drive = reverseAcceleration * c.throttle * Taper(-speed, maxReverseSpeed);
    }
    if (!driven) brake = brakeDeceleration;  // parked

    const Vec2 front = rb->WorldPoint({0, frontAxle});
    const Vec2 rear = rb->WorldPoint({0, rearAxle});
    if (drive != 0) rb->AddForceAtPosition(fwd * (mass * drive), rear);
    tyres::SlowDown(*rb, fwd, rollingResistance + brake, dt);

    // Wheel angles are positive to the right, hence the minus. The front axle resists motion
    // across the turned wheel, and that is what swings the truck round.
    const Vec2 wheelFwd = Rotate(fwd, -wheelAngle_);
    // Each axle carries half the truck's mass: 8000 kg, a grip of 9 and a step of 0.02 s give 720
    // N s per axle. A negative grip counts as none.
    const float perAxle = 0.5f * mass * std::max(grip, 0.0f) * dt;
    tyres::Axle axles[2] = {{front, {wheelFwd.y, -wheelFwd.x}, perAxle}, {rear, right, perAxle}};
    tyres::HoldSideways(*rb, axles, 2);
}

void Vehicle::AfterStep(float /*dt*/) {
    // While a queued hinge is pending, trailer_ is still empty; without the last test each step
    // would queue another one.
    if (ActivePlayerVehicle() != this || trailer_.Get() || world_->JointPending(joint_)) return;
    TryCouple();
}

void Vehicle::TryCouple() {
    Rigidbody* rb = Body();
    if (!rb || !rb->HasBody()) return;
    const Vec2 hitch = HitchPosition();
    // The first trailer that fits is taken, in the order they were enabled, not the nearest.
    for (const Handle<Trailer>& h : Trailer::Active()) {
        Trailer* t = h.Get();
        if (!t || !t->IsLive() || t->IsCoupled()) continue;
        Rigidbody* trb = t->Body();
        if (!trb || !trb->HasBody() || trb == rb) continue;
        const Vec2 pin = t->KingpinPosition();
        const float gap = (hitch - pin).Length();
        // After a release the kingpin still sits at the hitch and would couple again at once. It
        // has to be more than twice the reach away, 1.2 m by default, and only a later search can
        // couple it.
        if (t->mustClear_) {
            if (gap > 2 * couplingReach) t->mustClear_ = false;
            continue;
        }
        if (gap > couplingReach) continue;
        // Speeds are compared at the two coupling points, so a swinging truck or trailer counts as
        // well as a moving one.
        if ((rb->PointVelocity(hitch) - trb->PointVelocity(pin)).Length() > maxCouplingSpeed) continue;
        const float turn = trb->Object().WorldRotation() - Object().WorldRotation();
        // Rotations can differ by whole turns: 370 degrees becomes 10 and 350 becomes -10. The
        // reference angle below is 360 in both cases, so the hinge's limits are measured from
        // straight.
        const float articulation = std::remainder(turn, 360.0f);
        if (std::fabs(articulation) > articulationLimit) continue;

        RevoluteJointDef d;
        d.bodyA = rb;
        d.bodyB = trb;
        const Vec2 ts = Object().WorldScale();
        const Vec2 ps = t->Object().WorldScale();
        d.localAnchorA = {hitchOffset.x * ts.x, hitchOffset.y * ts.y};
        d.localAnchorB = {t->kingpinOffset.x * ps.x, t->kingpinOffset.y * ps.y};
        d.referenceAngle = turn - articulation;  // straight behind, whole turns aside
        d.enableLimit = true;
        d.lowerAngle = -articulationLimit;
        d.upperAngle = articulationLimit;
        // Either component may be gone by the time the hinge exists, so the callback holds handles
        // and looks them up then.
        Handle<Vehicle> self = this;
        Handle<Trailer> trailer = t;
        d.onCreated = [self, trailer](JointId id) {
            if (Vehicle* v = self.Get()) v->Coupled(id, trailer);
        };
        pendingTrailer_ = t;
        // Coupled accepts only the id stored here, so the callback must not run before this
        // assignment.
        joint_ = world_->QueueRevoluteJoint(std::move(d));
        return;
    }
}

void Vehicle::Coupled(JointId id, Handle<Trailer> trailer) {
    pendingTrailer_ = {};
    Trailer* t = trailer.Get();
    // Things may have changed since the hinge was queued. A detach in between has set joint_ to 0,
    // so the id no longer matches and the new hinge is destroyed.
    if (!t || !t->IsLive() || t->IsCoupled() || !IsLive() || joint_ != id) {
        world_->DestroyJoint(id);
        return;
    }
    // Both sides are linked before the event is raised, so a handler finds the pair coupled.
    trailer_ = t;
    t->truck_ = this;
    t->joint_ = id;
    onTrailerConnected.Raise(*this, *t);
}

// Also drops a hinge that is only queued. In that case trailer_ is empty, so no trailer is marked
// as having to clear the hitch.
void Vehicle::DetachTrailer() {
    if (world_ && joint_) world_->DestroyJoint(joint_);
    joint_ = 0;
    pendingTrailer_ = {};
    if (Trailer* t = trailer_.Get()) {
        t->truck_ = {};
        t->joint_ = 0;
        t->mustClear_ = true;
    }
    trailer_ = {};
}

Vec2 Vehicle::HitchPosition() const {
    if (const Rigidbody* rb = Body()) return rb->WorldPoint(hitchOffset);
    const SceneObject& o = Object();
    const Vec2 s = o.WorldScale();
    // Without a body the offset is scaled, then rotated, then moved, as the object's own transform
    // places it.
    return o.WorldPosition() + Rotate({hitchOffset.x * s.x, hitchOffset.y * s.y}, o.WorldRotation());
}

float Vehicle::ForwardSpeed() const {
    const Rigidbody* rb = Body();
    return rb ? Dot(rb->Velocity(), rb->WorldVector({0, 1})) : 0.0f;
}

float Vehicle::LateralSpeed() const {
    const Rigidbody* rb = Body();
    if (!rb) return 0;
    const Vec2 fwd = rb->WorldVector({0, 1});
    // Measured at the rear axle because its wheels don't steer: in a clean turn that point moves
    // along the heading. Positive is to the right.
    return Dot(rb->PointVelocity(rb->WorldPoint({0, rearAxle})), {fwd.y, -fwd.x});
}

Trailer* Vehicle::CoupledTrailer() const {
    return trailer_.Get();
}

}  // namespace hr
