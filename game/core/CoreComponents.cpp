#include "game/core/CoreComponents.h"

#include "game/core/GA.h"
#include "game/core/Splash.h"

namespace hr {

void RegisterGameCoreComponents(Registry& r) {
    Splash::Register(r);
    GA::Register(r);
}

}  // namespace hr
