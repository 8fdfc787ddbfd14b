#pragma once
// One truck of the garage: its lock state, its price and the four stats shown on its bars. The
// stats are only shown; nothing applies them to the vehicle.
#include <cstdint>

namespace hr {

class Registry;

struct Specification {
    static void Register(Registry& r);

    /// For every truck but the first, derived from the store when the garage opens and after a
    /// purchase; a completed try clears it for the rest of the visit.
    bool isLocked = false;
    std::int32_t price = 0;  // coins, 0 or more (a purchase takes them)
    // Each 0..1: the fill of its bar in the garage (the bars run from 0 to 1).
    float speed = 0, brake = 0, torque = 0, handle = 0;
};

}  // namespace hr
