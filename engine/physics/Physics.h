#pragma once
// Registers the physics components: Rigidbody, BoxCollider and CircleCollider.
namespace hr {

class Registry;

void RegisterPhysicsComponents(Registry& r);

}  // namespace hr
