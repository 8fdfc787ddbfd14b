/*
 * Registers a truck's fields with their limits: a price may not be negative, and the four stats
 * must lie in 0 to 1, so that each can fill a bar unscaled.
 */
#include "game/menus/Specification.h"

#include "engine/core/Registration.h"

namespace hr {

void Specification::Register(Registry& r) {
    r.Record<Specification>("Specification")
        .Field("isLocked", &Specification::isLocked)
        .Field("price", &Specification::price)
        .AtLeast(0)
        .Field("speed", &Specification::speed)
        .Range(0, 1)
        .Field("brake", &Specification::brake)
        .Range(0, 1)
        .Field("torque", &Specification::torque)
        .Range(0, 1)
        .Field("handle", &Specification::handle)
        .Range(0, 1);
}

}  // namespace hr
