#pragma once
// A trailer on the dynamic Rigidbody of its object, facing its local +y like the truck. Its kingpin
// (at `kingpinOffset`) couples to a truck's hitch (see Vehicle). Its axle holds it against sliding
// sideways, so it follows the truck; left alone it stands on its parking brake. A trailer whose
// object is switched off is uncoupled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace hr {

class Registry;
class Rigidbody;
class Vehicle;

class Trailer : public Component, public StepListener {
  public:
    Vec2 kingpinOffset{0, 3};
    float axle = -2.5f;  // along the trailer's length, metres from its origin
    float grip = 9;      // m/s^2
    float rollingResistance = 0.3f;
    float parkingBrake = 6;  // m/s^2 when not coupled; 0 lets it roll

    static void Register(Registry& r);
    /// Enabled trailers, in the order they were enabled.
    static const std::vector<Handle<Trailer>>& Active();

    Rigidbody* Body() const;
    Vehicle* CoupledTo() const;
    bool IsCoupled() const { return CoupledTo() != nullptr; }
    void Uncouple();
    Vec2 KingpinPosition() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BeforeStep(float dt) override;

  private:
    friend class Vehicle;
    void Leave();

    PhysicsWorld* world_ = nullptr;
    Handle<Vehicle> truck_;
    JointId joint_ = 0;
    bool mustClear_ = false;  // just uncoupled: the kingpin has to leave the hitch first
};

}  // namespace hr
