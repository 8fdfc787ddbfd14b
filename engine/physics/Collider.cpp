#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace hr {
namespace {
// Serials order colliders by age within a session (the older of a pair hears enter first).
struct ColliderSerials {
    std::uint64_t next = 1;
};
}  // namespace

Collider::Collider() : serial_(SessionContext::Current().GetOrCreate<ColliderSerials>().next++) {}

Collider::~Collider() {
    if (world_) world_->Forget(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return body_ ? body_->rigidbody : nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Install(Engine()).ColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (world_) world_->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->ColliderDestroyed(*this);
}

}  // namespace hr
