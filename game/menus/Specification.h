#pragma once
// One truck of the garage: its lock state, its price and the four stats shown on its bars. The
// stats are only shown; nothing applies them to the vehicle.
#include <cstdint>
#include <string>

#include "engine/core/FieldCodec.h"

namespace hr {

/// A stat on a bar: scene data must give it within 0..1.
struct StatValue {
    float value = 0;
    operator float() const { return value; }  // NOLINT: reads as the number it is
};

template <>
struct FieldCodec<StatValue> {
    static bool Read(const json& j, StatValue& v, LoadContext& ctx);
    static void Write(StatValue v, json& out, const Registry&) { codec::WriteNumber(v.value, out); }
    static std::string Kind(const Registry&) { return "float 0..1"; }
};

struct Specification {
    static void Register(Registry& r);

    /// For every truck but the first, derived from the store when the garage opens and after a
    /// purchase; a completed try clears it for the rest of the visit.
    bool isLocked = false;
    std::int32_t price = 0;  // coins
    StatValue speed, brake, torque, handle;
};

}  // namespace hr
