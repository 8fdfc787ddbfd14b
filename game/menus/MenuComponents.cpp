#include "game/menus/MenuComponents.h"

#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PlayerSelection.h"
#include "game/menus/Specification.h"
#include "game/menus/TruckMaterialSelection.h"

namespace hr {

void RegisterMenuComponents(Registry& r) {
    Specification::Register(r);  // before the garage, whose records it describes
    MainMenu::Register(r);
    PlayerSelection::Register(r);
    TruckMaterialSelection::Register(r);
    LevelSelection::Register(r);
}

}  // namespace hr
