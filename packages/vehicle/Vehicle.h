#pragma once
// A top-down truck on the dynamic Rigidbody of its object. It faces its local +y. Throttle
// drives the rear axle, the brake pedal brakes and then reverses, the front wheels steer less
// the faster it goes (never more than the tyres can hold), and the tyres cancel sideways slip up
// to their grip, so the truck turns instead of sliding.
//
// Only the active player vehicle with its engine running reads the controls (the input map's
// "throttle", "steer" and "brake", plus the on-screen controls in the shared control mode);
// any other vehicle stands on its parking brake. With `drivingControls` set (the on-screen
// driving controls that are shown while the driver sits in the cab), it reads them only while
// that object is active, so the keys never drive an empty truck while the figure walks. Drive and brake are
// accelerations, applied with the truck's own mass, so they hold for any truck while a trailer still weighs
// on them.
//
// Coupling: when the hitch (at `hitchOffset`) of the active player vehicle comes within
// `couplingReach` of the kingpin of an active Trailer, slower than `maxCouplingSpeed` and not
// turned past the articulation limit, the two are joined by a hinge after the physics step, and
// then `onTrailerConnected` is raised, once per coupling.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SessionEvent.h"
#include "engine/physics/PhysicsWorld.h"

namespace hr {

class Registry;
class Rigidbody;
class SceneObject;
class Trailer;
class Vehicle;

/// The session's list behind `Vehicle::onTrailerConnected`.
struct VehicleEvents {
    MulticastEvent<Vehicle&, Trailer&> trailerConnected;
};

class Vehicle : public Component, public StepListener {
  public:
    // Who drives it.
    bool playerVehicle = true;  // becomes the active player vehicle when enabled
    bool engineRunning = true;
    Handle<SceneObject> drivingControls;  // optional: input only while this is active

    // Drive and brakes, m/s and m/s^2.
    float acceleration = 4;  // at a standstill; falls off towards top speed
    float maxSpeed = 18;
    float reverseAcceleration = 2.5f;
    float maxReverseSpeed = 5;
    float brakeDeceleration = 9;
    float rollingResistance = 0.3f;

    // Steering and tyres.
    float maxSteerAngle = 35;  // degrees, at walking pace
    float steerSpeed = 120;    // degrees per second the wheels turn
    float grip = 9;            // sideways acceleration the tyres can give, m/s^2
    float frontAxle = 1.6f;    // axle positions along the truck's length, metres from its origin
    float rearAxle = -1.4f;

    // Fifth wheel.
    Vec2 hitchOffset{0, -1.6f};
    float couplingReach = 0.6f;    // metres between hitch and kingpin
    float maxCouplingSpeed = 3;    // m/s of the hitch relative to the kingpin
    float articulationLimit = 80;  // degrees either way between truck and trailer

    /// Collision group (see Rigidbody::collisionGroup) that vehicles and trailers join when
    /// theirs is 0: the truck rides under the front of its trailer, so they must not collide.
    static constexpr std::int16_t kTrainCollisionGroup = -20;

    /// Raised after a trailer has been coupled to a truck, with both, once the hinge is in
    /// place. The game's handler subscribes to it; a handler whose owner has gone is dropped.
    /// The list belongs to the session.
    static constexpr SessionEvent<VehicleEvents, &VehicleEvents::trailerConnected> onTrailerConnected{};

    /// The vehicle the player drives now; nullptr when none.
    static Vehicle* ActivePlayerVehicle();
    static void SetActivePlayerVehicle(Vehicle* v);

    static void Register(Registry& r);

    Rigidbody* Body() const;
    bool EngineRunning() const { return engineRunning; }
    void ToggleEngine() { engineRunning = !engineRunning; }
    void StartEngine() { engineRunning = true; }
    void StopEngine() { engineRunning = false; }
    /// The body's kinematic flag (see Rigidbody::SetKinematic).
    bool IsKinematic() const;
    void SetKinematic(bool on);
    void SetAsPlayerVehicle() { SetActivePlayerVehicle(this); }

    Trailer* CoupledTrailer() const;
    /// Lets the trailer go; it must be driven clear of the hitch before it couples again.
    void DetachTrailer();
    Vec2 HitchPosition() const;

    /// Someone is at the wheel: the active player vehicle, engine running, driver seated.
    bool Driven() const;
    /// Speed along the truck's heading (negative in reverse), m/s.
    float ForwardSpeed() const;
    /// Sideways speed of the rear axle: how much the truck slides, m/s.
    float LateralSpeed() const;
    /// The front wheels' angle now, degrees, positive to the right.
    float WheelAngle() const { return wheelAngle_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BeforeStep(float dt) override;
    void AfterStep(float dt) override;

  private:
    friend class Trailer;
    struct Controls {
        float throttle = 0, steer = 0, brake = 0;
    };
    Controls ReadControls() const;
    void TryCouple();
    void Coupled(JointId id, Handle<Trailer> trailer);
    void Leave();

    PhysicsWorld* world_ = nullptr;
    float wheelAngle_ = 0;
    Handle<Trailer> trailer_;
    Handle<Trailer> pendingTrailer_;
    JointId joint_ = 0;
};

}  // namespace hr
