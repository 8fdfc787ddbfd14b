#include "game/menus/Specification.h"

#include "engine/core/Registration.h"

namespace hr {

bool FieldCodec<StatValue>::Read(const json& j, StatValue& v, LoadContext& ctx) {
    float f = 0;
    if (!ReadReal(j, f, ctx)) return false;
    if (f < 0 || f > 1) return ctx.Error("the stat " + NumberText(f) + " is outside 0..1");
    v.value = f;
    return true;
}

void Specification::Register(Registry& r) {
    r.Record<Specification>("Specification")
        .Field("isLocked", &Specification::isLocked)
        .Field("price", &Specification::price)
        .Field("speed", &Specification::speed)
        .Field("brake", &Specification::brake)
        .Field("torque", &Specification::torque)
        .Field("handle", &Specification::handle);
}

}  // namespace hr
