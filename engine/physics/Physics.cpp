/*
 * Hands the registry to each physics component type, so that scenes can use them.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace hr {

void RegisterPhysicsComponents(Registry& r) {
    Rigidbody::Register(r);
    BoxCollider::Register(r);
    CircleCollider::Register(r);
}

}  // namespace hr
