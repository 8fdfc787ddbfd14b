#pragma once
// Base of the collider components. A collider joins the Rigidbody on its object or on the
// nearest ancestor that has an enabled one; without one it is a static shape of its own. A
// trigger does not collide: it reports other colliders entering and leaving it (see
// PhysicsWorld). Size and offset follow the object's scale, as it is when the shape is made.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

class b2Shape;
class b2Fixture;

namespace hr {

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    Vec2 offset;  // shape centre in the object's own frame
    bool trigger = false;

    /// The Rigidbody this collider moves with; nullptr while it is static or not in the world.
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider has a shape in the physics world.
    bool InWorld() const { return fixture_ != nullptr; }
    /// Order of making, which orders trigger events.
    std::uint64_t Serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    /// The shape in the body's frame: centred at `centre`, turned by `radians`, scaled by `scale`.
    virtual std::unique_ptr<b2Shape> MakeShape(Vec2 centre, float radians, Vec2 scale) const = 0;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    PhysicsWorld::Body* body_ = nullptr;  // the body the shape is on
    std::uint64_t serial_;
};

}  // namespace hr
