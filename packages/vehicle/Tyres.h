#pragma once
// What tyres do to a body, as impulses before a physics step: hold it against sliding sideways
// at an axle, up to their grip, and slow it along its heading without pushing it backwards.
#include "engine/core/Math.h"

namespace hr {

class Rigidbody;

namespace tyres {

inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// One axle: a world point and its sideways direction (unit length).
struct Axle {
    Vec2 point;
    Vec2 side;
    float maxImpulse;  // grip over this step, N s
};

/// Cancels the sideways speed of each axle, as far as its grip allows. The axles act on each
/// other through the body's turning, so they are solved together over a few passes.
void HoldSideways(Rigidbody& rb, Axle* axles, int count);

/// Takes `deceleration` (m/s^2) over `dt` off the speed along `heading`, never past a stop.
void SlowDown(Rigidbody& rb, Vec2 heading, float deceleration, float dt);

}  // namespace tyres
}  // namespace hr
