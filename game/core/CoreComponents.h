#pragma once
// Registration of the game services' component types: the start-up component and analytics.
namespace hr {

class Registry;

void RegisterGameCoreComponents(Registry& r);

}  // namespace hr
