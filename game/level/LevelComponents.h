#pragma once
// Registration of the level play types: the controller, its records and the zones and relays
// a level is scripted with.
namespace hr {

class Registry;

/// Registers the types and nothing else, so a registry can be filled (as `check` does) with no
/// effect on any session.
void RegisterLevelComponents(Registry& r);

}  // namespace hr
