#pragma once
// Registers the character package's components: WalkingCharacter.
namespace hr {

class Registry;

void RegisterCharacterComponents(Registry& r);

}  // namespace hr
