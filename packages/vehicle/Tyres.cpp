/*
 * Works out tyre effects as impulses on a body. HoldSideways makes repeated passes because an
 * impulse at one axle changes the slip at the others; SlowDown only takes off speed along the
 * heading.
 */
#include "packages/vehicle/Tyres.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"

namespace hr::tyres {

void HoldSideways(Rigidbody& rb, Axle* axles, int count) {
    const float mass = rb.Mass();
    if (mass <= 0) return;
    const float inertia = rb.Inertia();
    const Vec2 centre = rb.WorldCenterOfMass();
    float total[4] = {0, 0, 0, 0};
    count = std::min(count, 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < count; ++i) {
            const Axle& a = axles[i];
            const float slip = Dot(rb.PointVelocity(a.point), a.side);
            const float arm = Cross(a.point - centre, a.side);
            // Speed gained along side per unit of impulse at this point. With mass 2, no arm and a
            // slip of 3, k is 0.5 and the impulse wanted is -6.
            const float k = 1 / mass + (inertia > 0 ? arm * arm / inertia : 0.0f);
            // Clamp what the axle has given over all passes, not each pass alone.
            const float before = total[i];
            total[i] = std::clamp(before - slip / k, -a.maxImpulse, a.maxImpulse);
            const float j = total[i] - before;
            if (std::fabs(j) > 1e-7f) rb.AddImpulseAtPosition(a.side * j, a.point);
        }
    }
}

void SlowDown(Rigidbody& rb, Vec2 heading, float deceleration, float dt) {
    if (deceleration <= 0) return;
    const float speed = Dot(rb.Velocity(), heading);
    // Capped at the present speed, so braking ends at rest instead of pushing the body backwards.
    const float dv = std::min(std::fabs(speed), deceleration * dt);
    if (dv < 1e-6f) return;
    rb.AddImpulse(heading * (-std::copysign(dv, speed) * rb.Mass()));
}

}  // namespace hr::tyres
