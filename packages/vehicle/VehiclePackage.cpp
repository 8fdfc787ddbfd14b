/*
 * Passes one registry to the Register function of each component type in turn; a type added to the
 * package needs its own call here before the registry knows it.
 */
#include "packages/vehicle/VehiclePackage.h"

#include "packages/vehicle/ControlModeSwitch.h"
#include "packages/vehicle/DriveButton.h"
#include "packages/vehicle/EngineSound.h"
#include "packages/vehicle/SteeringWheel.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/Vehicle.h"

namespace hr {

void RegisterVehicleComponents(Registry& r) {
    Vehicle::Register(r);
    Trailer::Register(r);
    DriveButton::Register(r);
    SteeringWheel::Register(r);
    ControlModeSwitch::Register(r);
    EngineSound::Register(r);
}

}  // namespace hr
