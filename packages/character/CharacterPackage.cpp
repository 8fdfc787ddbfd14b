/*
 * Passes the registry on to WalkingCharacter, the package's one component.
 */
#include "packages/character/CharacterPackage.h"

#include "packages/character/WalkingCharacter.h"

namespace hr {

void RegisterCharacterComponents(Registry& r) {
    WalkingCharacter::Register(r);
}

}  // namespace hr
