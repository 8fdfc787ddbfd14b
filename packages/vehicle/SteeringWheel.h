#pragma once
// The on-screen steering wheel. Pointer down grabs it; while held, the host turns it with
// SetWheelAngle (degrees to the right, up to `maxAngle` either way); pointer up lets it spring
// back to the middle at `returnSpeed`. Its turn feeds the shared touch controls, which vehicles
// read in steering-wheel mode; the object turns with it.
#include "engine/core/Component.h"

namespace hr {

class Registry;

class SteeringWheel : public Component {
  public:
    float maxAngle = 180;     // degrees either way
    float returnSpeed = 540;  // degrees per second, back to the middle once let go

    static void Register(Registry& r);
    void SetWheelAngle(float degreesRight);
    float WheelAngle() const { return angle_; }
    bool Grabbed() const { return grabbed_; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    void Publish();
    float angle_ = 0;
    bool grabbed_ = false;
};

}  // namespace hr
