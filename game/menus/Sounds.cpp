#include "game/menus/Sounds.h"

#include "engine/core/Registration.h"
#include "engine/media/AudioSource.h"

namespace hr {

void Sounds::Register(Registry& r) {
    r.Record<Sounds>("Sounds").Field("audioSource", &Sounds::audioSource).Field("_volume", &Sounds::_volume);
}

}  // namespace hr
