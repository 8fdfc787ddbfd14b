#pragma once
// The walking figure, seen from above. The input map's directions move it (arrows or WASD:
// "throttle" up and down the screen, "steer" left and right) at `walkSpeed`, and it turns to face
// where it walks. It moves once per physics step, so it stands still while time does. With a
// CircleCollider on its object it is stopped by solid colliders and slides along them; its
// Rigidbody should be kinematic, so that the body follows the figure. The scene tags the object
// "Player", which trigger zones look for.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace hr {

class Registry;

class WalkingCharacter : public Component, public StepListener {
  public:
    float walkSpeed = 3;    // m/s
    float turnSpeed = 720;  // degrees per second

    static void Register(Registry& r);
    /// The direction the player asks for now, at most 1 long.
    Vec2 WantedDirection() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BeforeStep(float dt) override;

  private:
    void Leave();
    PhysicsWorld* world_ = nullptr;
};

}  // namespace hr
