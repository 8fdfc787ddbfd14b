#pragma once
// A physics body for its object and the colliders on it and below it. Dynamic bodies are moved
// by forces and collisions and write their object's transform after each step; kinematic and
// static ones follow their object (a kinematic body takes the velocity that brings it there, so
// it pushes what it meets). A body exists while the component is enabled in a live scene.
//
// `isKinematic` makes a Dynamic body kinematic; a Static body stays static. Angles are degrees,
// counter-clockwise, as everywhere in the engine.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace hr {

class Registry;

enum class BodyType { Dynamic, Kinematic, Static };

template <>
struct EnumNames<BodyType> {
    static constexpr std::array<std::string_view, 3> names{"Dynamic", "Kinematic", "Static"};
};

class Rigidbody : public Component {
  public:
    ~Rigidbody() override;

    BodyType bodyType = BodyType::Dynamic;
    bool isKinematic = false;
    float mass = 1;  // kg, spread over the solid colliders
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    /// Bodies that share the same negative group never collide with each other (a truck and
    /// its trailers); 0 is no group. Box2D's group index is 16 bits wide.
    std::int16_t collisionGroup = 0;

    static void Register(Registry& r);

    /// The type the body has now: `bodyType`, turned kinematic by `isKinematic`.
    BodyType EffectiveType() const;
    bool IsKinematic() const { return EffectiveType() == BodyType::Kinematic; }
    /// Kinematic: no longer moved by forces or collisions, only by its object, so it stops
    /// where it is. Off: dynamic again.
    void SetKinematic(bool on);
    void SetCollisionGroup(std::int16_t group);
    bool HasBody() const { return body_ != nullptr; }

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    /// Forces act over the next step; impulses change the velocity at once.
    void AddForce(Vec2 force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
    void AddTorque(float torque);
    void AddImpulse(Vec2 impulse);
    void AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);

    /// Velocity of the body's material at a world point.
    Vec2 PointVelocity(Vec2 worldPoint) const;
    Vec2 WorldCenterOfMass() const;
    /// A direction in the body's frame, turned into the world.
    Vec2 WorldVector(Vec2 local) const;
    /// A point in the object's frame (its scale applied), in the world.
    Vec2 WorldPoint(Vec2 local) const;
    float Mass() const;
    /// Rotational inertia about the centre of mass.
    float Inertia() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsWorld::Body* body_ = nullptr;
};

}  // namespace hr
