/*
 * Describes a listed source to the registry, with checks for a missing audio source and a volume
 * outside 0 to 1.
 */
#include "game/menus/Sounds.h"

#include "engine/core/Registration.h"
#include "engine/media/AudioSource.h"

namespace hr {
namespace {

bool CheckSource(const Sounds& s, LoadContext& ctx) {
    // The error is raised only when the handle is empty.
    return s.audioSource || ctx.Error("every listed source needs its audio source");
}

}  // namespace

void Sounds::Register(Registry& r) {
    r.Record<Sounds>("Sounds")
        .Field("audioSource", &Sounds::audioSource)
        .CheckInScene(&CheckSource, "must be given")
        .Field("_volume", &Sounds::_volume)
        .Range(0, 1);
}

}  // namespace hr
