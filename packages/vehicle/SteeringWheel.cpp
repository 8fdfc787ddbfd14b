#include "packages/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "packages/vehicle/VehicleSettings.h"

namespace hr {

void SteeringWheel::Register(Registry& r) {
    r.Component<SteeringWheel>("SteeringWheel")
        .Field("maxAngle", &SteeringWheel::maxAngle)
        .Field("returnSpeed", &SteeringWheel::returnSpeed)
        .Operation("SetWheelAngle", &SteeringWheel::SetWheelAngle);
}

void SteeringWheel::SetWheelAngle(float degreesRight) {
    if (!grabbed_) return;  // only a finger on the wheel turns it
    const float limit = std::max(maxAngle, 1.0f);
    angle_ = std::clamp(degreesRight, -limit, limit);
    Publish();
}

void SteeringWheel::OnPointerDown() {
    grabbed_ = true;
}

void SteeringWheel::OnPointerUp() {
    grabbed_ = false;
}

void SteeringWheel::OnUpdate() {
    if (grabbed_ || angle_ == 0) return;
    // On the screen's clock: the wheel comes back while the game is paused too.
    const float step = returnSpeed * static_cast<float>(Engine().clock.unscaledDeltaTime);
    angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
    Publish();
}

void SteeringWheel::OnDisable() {
    grabbed_ = false;
    angle_ = 0;
    Publish();
}

void SteeringWheel::Publish() {
    VehicleSettings::Touch().wheel = angle_ / std::max(maxAngle, 1.0f);
    Object().transform.localRotation = -angle_;  // to the right is clockwise
}

}  // namespace hr
