#pragma once
// A rectangle `size` wide and high (metres, before the object's scale), centred at `offset`.
#include "engine/physics/Collider.h"

namespace hr {

class Registry;

class BoxCollider : public Collider {
  public:
    Vec2 size{1, 1};

    static void Register(Registry& r);

  protected:
    std::unique_ptr<b2Shape> MakeShape(Vec2 centre, float radians, Vec2 scale) const override;
};

}  // namespace hr
