#include "game/core/CoreComponents.h"

#include "game/core/GA.h"
#include "game/core/SceneLoadScreen.h"
#include "game/core/Splash.h"

namespace hr {

void RegisterGameCoreComponents(Registry& r) {
    SceneLoadScreen::Register(r);  // before the screens that derive from it
    Splash::Register(r);
    GA::Register(r);
}

}  // namespace hr
