#include "game/level/Trailers.h"

#include "engine/core/Registration.h"

namespace hr {

void Trailers::Register(Registry& r) {
    r.Record<Trailers>("Trailers").Field("name", &Trailers::name).Field("trailer", &Trailers::trailer);
}

}  // namespace hr
