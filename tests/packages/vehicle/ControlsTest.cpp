/*
 * Tests the path from on-screen controls through the shared touch state to the truck's speed and
 * wheel angle, and the loading of such a set-up from scene data. The fixture builds a canvas with
 * a gas button, a right arrow and a steering wheel beside a truck, and a mode switch that picks
 * which steering control is shown. Tests press controls or write the touch state directly, step
 * the engine, then read the truck. A changed mode takes effect on screen at the next frame, so a
 * frame has to run before visibility is checked.
 */
#include "engine/core/SceneLoader.h"
#include "packages/vehicle/ControlModeSwitch.h"
#include "packages/vehicle/DriveButton.h"
#include "packages/vehicle/SteeringWheel.h"
#include "tests/packages/vehicle/VehicleFixture.h"

namespace hr {
namespace {

// The on-screen driving controls as the vehicle canvas holds them: arrow buttons and a wheel,
// one of which the mode switch shows.
class ControlsTest : public VehicleTest {
  protected:
    ControlsTest() : truck(Truck()) {
        // The canvas stays inactive while it is put together, so the buttons have their control
        // and the switch its two targets before any of them comes into play.
        SceneObject& canvas = Inactive("VehicleCanvas", {});
        auto button = [&](const char* name, DriveControl c) -> DriveButton& {
            DriveButton& b = canvas.AddChild(name).AddComponent<DriveButton>();
            b.control = c;
            return b;
        };
        gas = &button("Gas", DriveControl::Gas);
        SceneObject& arrows = canvas.AddChild("Arrows");
        right = &arrows.AddChild("Right").AddComponent<DriveButton>();
        right->control = DriveControl::Right;
        wheel = &canvas.AddChild("Wheel").AddComponent<SteeringWheel>();
        auto& sw = canvas.AddComponent<ControlModeSwitch>();
        // The switch is given whole objects to show or hide: the parent of the arrow buttons, and
        // the object that carries the wheel.
        sw.buttons = &arrows;
        sw.steeringWheel = &wheel->Object();
        // This has to come last, once the references above are set.
        canvas.SetActive(true);
    }

    Vehicle& truck;
    DriveButton* gas = nullptr;
    DriveButton* right = nullptr;
    SteeringWheel* wheel = nullptr;
};

TEST_F(ControlsTest, TheGasButtonDrivesWhileHeldAndLetsGoWhenHidden) {
    gas->OnPointerDown();
    engine.Frames(60);
    EXPECT_GT(truck.ForwardSpeed(), 2);
    gas->OnPointerUp();
    // Read at the moment of release, so the later comparison shows the truck slowing with no gas.
    const float coasting = truck.ForwardSpeed();
    engine.Frames(60);
    EXPECT_LT(truck.ForwardSpeed(), coasting);

    gas->OnPointerDown();
    gas->Object().SetActive(false);  // the exit cut-scene hides the controls mid-press
    // No frame has run since the button was hidden: switching the object off clears the touch
    // state by itself, without a pointer-up.
    EXPECT_EQ(VehicleSettings::Touch().gas, 0);
    const float before = truck.ForwardSpeed();
    engine.Frames(60);
    EXPECT_LT(truck.ForwardSpeed(), before) << "no gas stuck on";
}

TEST_F(ControlsTest, EachModeSteersWithItsOwnControlAndShowsOnlyIt) {
    // The four pairings of mode and control; the truck should steer just in the two where they
    // match.
    struct Case {
        ControlMode mode;
        bool useWheel;
        bool steers;
    };
    const Case cases[] = {
        {ControlMode::Buttons, false, true},
        {ControlMode::Buttons, true, false},
        {ControlMode::SteeringWheel, true, true},
        {ControlMode::SteeringWheel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == ControlMode::Buttons ? "buttons" : "wheel") +
                     (c.useWheel ? ", turning the wheel" : ", holding the right arrow"));
        VehicleSettings::SetControlMode(c.mode);
        engine.Frame(1.0 / 60);  // the switch notices on its next update
        EXPECT_EQ(right->Object().ActiveInHierarchy(), c.mode == ControlMode::Buttons);
        EXPECT_EQ(wheel->Object().ActiveInHierarchy(), c.mode == ControlMode::SteeringWheel);

        // Touch comes in whether or not the control is on screen, from a stale finger say.
        if (c.useWheel) {
            // Written straight into the touch state, past the widget, so this tests which inputs
            // the truck heeds in a given mode.
            VehicleSettings::Touch().wheel = 1;
        } else {
            VehicleSettings::Touch().right = 1;
        }
        engine.Frames(30);
        if (c.steers)
            EXPECT_GT(truck.WheelAngle(), 10);
        else
            EXPECT_NEAR(truck.WheelAngle(), 0, 1e-4);
        // Clears the touch and gives the wheels half a second to come back to straight. Without it
        // the angle left by a steering case would spoil the next one, which expects 0.
        VehicleSettings::Touch() = {};
        engine.Frames(30);
    }
}

TEST_F(ControlsTest, TheWheelTurnsOnlyWhileHeldAndSpringsBackEvenWhenPaused) {
    VehicleSettings::SetControlMode(ControlMode::SteeringWheel);
    // Lets the switch bring the wheel on screen before it is touched.
    engine.Frame(1.0 / 60);
    wheel->SetWheelAngle(90);
    EXPECT_EQ(wheel->WheelAngle(), 0) << "no finger on it";
    wheel->OnPointerDown();
    wheel->SetWheelAngle(400);
    EXPECT_EQ(wheel->WheelAngle(), wheel->maxAngle);
    // The touch value is the share of full lock, so the angle held at `maxAngle` gives exactly 1,
    // not 400 / `maxAngle`.
    EXPECT_FLOAT_EQ(VehicleSettings::Touch().wheel, 1);
    EXPECT_FLOAT_EQ(wheel->Object().transform.localRotation, -wheel->maxAngle) << "drawn turned clockwise";
    engine.Frames(30);
    EXPECT_GT(truck.WheelAngle(), 10);

    // With game time stopped, the spring-back has to run on real frame time. If it waited for the
    // game clock, the wheel would still be turned after these frames.
    engine.clock.SetTimeScale(0);
    wheel->OnPointerUp();
    engine.Frames(30);
    EXPECT_EQ(wheel->WheelAngle(), 0);
    EXPECT_EQ(VehicleSettings::Touch().wheel, 0);
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

TEST_F(VehicleTest, TheTruckAndItsControlsLoadFromSceneData) {
    std::vector<LoadError> errors;
    const char* text = R"({ "objects": [
        { "name": "Truck", "components": [
            { "type": "Rigidbody", "mass": 6000 }, { "type": "BoxCollider", "size": [2.5, 6] },
            { "type": "Vehicle", "maxSpeed": 12, "hitchOffset": [0, -1.4], "couplingReach": 0.8,
              "maxCouplingSpeed": 2, "engineRunning": false } ] },
        { "name": "Trailer", "active": false, "components": [
            { "type": "Rigidbody", "mass": 8000 }, { "type": "Trailer", "kingpinOffset": [0, 3.5] } ] },
        { "name": "VehicleCanvas", "components": [
            { "type": "ControlModeSwitch", "buttons": "/VehicleCanvas/Arrows",
              "steeringWheel": "/VehicleCanvas/Wheel" } ],
          "children": [
            { "name": "Arrows", "children": [
                { "name": "Left", "components": [ { "type": "DriveButton", "control": "Left" } ] } ] },
            { "name": "Wheel", "components": [ { "type": "SteeringWheel", "maxAngle": 270 } ] } ] } ] })";
    // The switch names its targets by path, and both stand later in the text than the switch
    // itself, so paths are resolved once the objects exist.
    auto scene = SceneLoader(engine.registry).LoadText(text, "yard.json", "Yard", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0].ToString());
    engine.scenes.Replace(std::move(scene));
    auto* truck = engine.scenes.Find("/Truck")->GetComponent<Vehicle>();
    // Nothing sets the active vehicle here; the loaded truck becomes it by coming into play with
    // the scene.
    EXPECT_EQ(Vehicle::ActivePlayerVehicle(), truck);
    EXPECT_FALSE(truck->EngineRunning());
    EXPECT_EQ(truck->hitchOffset, (Vec2{0, -1.4f}));
    EXPECT_EQ(engine.scenes.Find("/VehicleCanvas/Arrows/Left")->GetComponent<DriveButton>()->control,
              DriveControl::Left);
    EXPECT_FALSE(engine.scenes.Find("/VehicleCanvas/Wheel")->ActiveSelf()) << "buttons mode at start";

    // The list is used again, and the count below must cover the second load alone.
    errors.clear();
    auto bad = SceneLoader(engine.registry)
                   .LoadText(R"({ "objects": [ { "name": "Pedal", "components": [
                                  { "type": "DriveButton", "control": "Accelerate" } ] } ] })",
                             "bad.json", "Bad", errors);
    // One unknown control name fails the load as a whole: no scene comes back, and the error names
    // the field.
    EXPECT_FALSE(bad);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "control");
}

}  // namespace
}  // namespace hr
