#pragma once
// Registration of the level play types: the controller, its records and the zones and relays
// a level is scripted with; and what a session wires for level play when it starts.
namespace hr {

class Registry;
class SessionContext;

/// Registers the types and nothing else, so a registry can be filled (as `check` does) with no
/// effect on any session.
void RegisterLevelComponents(Registry& r);
/// Hooks the vehicle package's coupling up to the controller's trailer-connected event.
void StartLevelServices(SessionContext& context);

}  // namespace hr
