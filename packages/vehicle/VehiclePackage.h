#pragma once
// Registers the vehicle package's components: Vehicle, Trailer, DriveButton, SteeringWheel and
// ControlModeSwitch.
namespace hr {

class Registry;

void RegisterVehicleComponents(Registry& r);

}  // namespace hr
