/*
 * Passes one registry to the menu types' own Register functions in turn, so each type describes
 * its fields beside its class and only the order is decided here.
 */
#include "game/menus/MenuComponents.h"

#include "game/menus/AddCoins.h"
#include "game/menus/CrossPromotion.h"
#include "game/menus/DailyRewardPayout.h"
#include "game/menus/KeyBindingRow.h"
#include "game/menus/KeyBindingsPanel.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PlayerSelection.h"
#include "game/menus/Setting.h"
#include "game/menus/Shop.h"
#include "game/menus/SoundController.h"
#include "game/menus/Sounds.h"
#include "game/menus/Specification.h"
#include "game/menus/TruckMaterialSelection.h"

namespace hr {

void RegisterMenuComponents(Registry& r) {
    Specification::Register(r);  // before the garage, whose records it describes
    MainMenu::Register(r);
    PlayerSelection::Register(r);
    TruckMaterialSelection::Register(r);
    LevelSelection::Register(r);
    // Setting's audioSources field is a list of Sounds records, so Sounds is described before it,
    // just as Specification comes before the garage that holds a list of those.
    Sounds::Register(r);
    Setting::Register(r);
    SoundController::Register(r);
    KeyBindingRow::Register(r);
    KeyBindingsPanel::Register(r);
    Shop::Register(r);
    AddCoins::Register(r);
    CrossPromotion::Register(r);
    DailyRewardPayout::Register(r);
}

}  // namespace hr
