#pragma once
// Conversions between our vectors and degrees and Box2D's vectors and radians. Internal to the
// physics library.
#include <box2d/b2_math.h>

#include "engine/core/Math.h"

namespace hr::physics {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace hr::physics
