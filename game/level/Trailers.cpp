#include "game/level/Trailers.h"

#include "engine/core/Registration.h"

namespace hr {
namespace {

// SpwanTrailer brings the trailer of an index into play: an entry without one would do nothing.
bool CheckTrailer(const Trailers& t, LoadContext& ctx) {
    return t.trailer || ctx.Error("every listed trailer needs its object");
}

}  // namespace

void Trailers::Register(Registry& r) {
    r.Record<Trailers>("Trailers")
        .Field("name", &Trailers::name)
        .Field("trailer", &Trailers::trailer)
        .CheckInScene(&CheckTrailer, "must be given");
}

}  // namespace hr
