#pragma once
// A circle of `radius` (metres, times the larger of the object's scales), centred at `offset`.
#include "engine/physics/Collider.h"

namespace hr {

class Registry;

class CircleCollider : public Collider {
  public:
    float radius = 0.5f;

    static void Register(Registry& r);

  protected:
    std::unique_ptr<b2Shape> MakeShape(Vec2 centre, float radians, Vec2 scale) const override;
};

}  // namespace hr
