#include "game/menus/MenuComponents.h"

namespace hr {

void RegisterMenuComponents(Registry&) {}

}  // namespace hr
