#pragma once
// Registers the vehicle package's components: Vehicle, Trailer, DriveButton, SteeringWheel,
// ControlModeSwitch and EngineSound.
namespace hr {

class Registry;

void RegisterVehicleComponents(Registry& r);

}  // namespace hr
