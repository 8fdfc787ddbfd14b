#pragma once
// Registration of the level play types: the controller, its records and the zones and relays
// a level is scripted with.
namespace hr {

class Registry;

void RegisterLevelComponents(Registry& r);

}  // namespace hr
