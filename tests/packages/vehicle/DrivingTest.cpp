/*
 * Tests how the truck answers the keys: speed limits, turning, braking, parking, and the states in
 * which it ignores the driver. Each test builds a truck in an empty yard, holds keys for a set
 * number of frames at sixty a second, and reads signed speeds, where a negative value means
 * rolling backwards. The truck listens while its engine runs, its body is not kinematic, it is the
 * active vehicle and its driving controls, if it has any, are shown. Several tests take one of
 * these away and give it back to see the truck stop and start.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "engine/media/AudioSource.h"
#include "engine/media/Media.h"
#include "packages/vehicle/EngineSound.h"
#include "tests/packages/vehicle/VehicleFixture.h"

namespace hr {
namespace {

// One row of the table: `setup` changes a ready truck and may be empty, then `key` is held for
// `seconds`. Both speed bounds are inclusive and signed, so for reversing the fastest allowed
// speed is the minimum.
struct DriveCase {
    const char* name;
    std::function<void(Vehicle&)> setup;
    Key key;
    double seconds;
    float minSpeed, maxSpeed;  // forward speed at the end, m/s
};

TEST(Driving, ThrottleReverseAndWhoListens) {
    // Belongs to no scene; it is here to supply the default top speeds, so the bounds follow if
    // those are retuned.
    const Vehicle defaults;
    const std::vector<DriveCase> cases = {
        {"full throttle nears top speed without passing it",
         {},
         Key::Up,
         15,
         0.85f * defaults.maxSpeed,
         defaults.maxSpeed},
        {"W drives like the up arrow", {}, Key::W, 2, 5, 9},
        {"reverse from a standstill", {}, Key::Down, 6, -defaults.maxReverseSpeed, -3.5f},
        {"engine off ignores the throttle", [](Vehicle& v) { v.StopEngine(); }, Key::Up, 3, -0.01f, 0.01f},
        {"a truck that is not the active vehicle ignores it",
         [](Vehicle&) { Vehicle::SetActivePlayerVehicle(nullptr); }, Key::Up, 3, -0.01f, 0.01f},
        {"a kinematic truck is not driven", [](Vehicle& v) { v.SetKinematic(true); }, Key::Up, 3, -0.01f,
         0.01f},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new yard gives each case its own engine and physics world. Its truck becomes the
        // active vehicle on being enabled, which also makes up for the case that cleared it.
        VehicleYard yard;
        Vehicle& truck = yard.Truck();
        // Has to follow the truck's creation: enabling the truck makes it the active vehicle and
        // would undo a setup that cleared it.
        if (c.setup) c.setup(truck);
        yard.Hold(c.key, c.seconds);
        EXPECT_GE(truck.ForwardSpeed(), c.minSpeed);
        EXPECT_LE(truck.ForwardSpeed(), c.maxSpeed);
        EXPECT_NEAR(truck.Object().transform.localPosition.x, 0, 0.01) << "it keeps straight";
    }
}

TEST_F(VehicleTest, TurnsWithoutSlidingSideways) {
    Vehicle& truck = Truck();
    engine.input.SetKey(Key::Up, true);
    engine.Frames(150);
    const float speed = truck.ForwardSpeed();
    ASSERT_GT(speed, 8);
    // The throttle stays down through the turn, so the speed check below measures what the turning
    // costs.
    engine.input.SetKey(Key::Right, true);
    float worstSlide = 0;
    for (int i = 0; i < 180; ++i) {
        engine.Frame(1.0 / 60);
        // Keeps the worst sideways speed of the whole turn, since a brief slide could be over by
        // the last frame.
        worstSlide = std::max(worstSlide, std::fabs(truck.LateralSpeed()));
    }
    EXPECT_LT(worstSlide, 0.3f) << "the tyres hold the truck in its turn";
    // Rotation grows counter-clockwise, so three seconds to the right must take it below -60
    // degrees.
    EXPECT_LT(truck.Object().transform.localRotation, -60) << "a right turn is clockwise";
    EXPECT_GT(truck.ForwardSpeed(), 0.7f * speed);
    EXPECT_GT(truck.WheelAngle(), 0);
    EXPECT_LT(truck.WheelAngle(), truck.maxSteerAngle * 0.5f) << "at speed the wheels turn less";

    engine.input.ReleaseAll();
    engine.Frames(120);
    EXPECT_NEAR(truck.WheelAngle(), 0, 1e-3) << "the wheels come back when the key is let go";
}

TEST_F(VehicleTest, BrakingStopsBeforeItReverses) {
    Vehicle& truck = Truck();
    Hold(Key::Up, 6);
    const float speed = truck.ForwardSpeed();
    ASSERT_GT(speed, 10);
    engine.input.SetKey(Key::Down, true);
    engine.Frames(30);
    EXPECT_GT(truck.ForwardSpeed(), 0) << "still rolling forward, braking";
    // Half a second of braking has to take off more than 3.5 m/s, that is, more than 7 m/s every
    // second.
    EXPECT_LT(truck.ForwardSpeed(), speed - 3.5f);
    // The same key is still held: once the truck has stopped, it changes from brake to reverse.
    engine.Frames(180);
    EXPECT_LT(truck.ForwardSpeed(), -1) << "stopped, then reversing";
    engine.input.ReleaseAll();

    Hold(Key::Up, 4);
    ASSERT_GT(truck.ForwardSpeed(), 5);
    Hold(Key::Space, 2);
    EXPECT_NEAR(truck.ForwardSpeed(), 0, 0.05) << "the handbrake stops it";
}

TEST_F(VehicleTest, LeftParkedItStandsAndStopsWhenTheEngineIsCut) {
    Vehicle& truck = Truck();
    Hold(Key::Up, 3);
    ASSERT_GT(truck.ForwardSpeed(), 5);
    truck.ToggleEngine();
    EXPECT_FALSE(truck.EngineRunning());
    // Held down to the end of the test, through the restart, so the engine alone decides whether
    // the truck moves.
    engine.input.SetKey(Key::Up, true);
    engine.Frames(120);
    EXPECT_NEAR(truck.ForwardSpeed(), 0, 0.01);
    truck.ToggleEngine();
    engine.Frames(60);
    EXPECT_GT(truck.ForwardSpeed(), 1) << "running again, it listens again";
}

TEST_F(VehicleTest, WithItsDrivingControlsHiddenTheKeysLeaveItParked) {
    // The on-screen driving controls are shown only while the driver sits in the cab.
    SceneObject& controls = Inactive("DrivingControls", {0, 0});
    Vehicle& truck = Truck();
    // Trucks in the other tests leave this unset and can be driven; once it is set, the object has
    // to be active for the keys to count.
    truck.drivingControls = &controls;
    Hold(Key::Up, 1);
    EXPECT_NEAR(truck.ForwardSpeed(), 0, 0.01) << "nobody at the wheel";
    controls.SetActive(true);
    Hold(Key::Up, 2);
    ASSERT_GT(truck.ForwardSpeed(), 3) << "seated, it drives";
    // Climbing out mid-drive: the keys let go of it and it stops on its parking brake.
    controls.SetActive(false);
    engine.input.SetKey(Key::Up, true);
    engine.Frames(180);
    engine.input.SetKey(Key::Up, false);
    EXPECT_NEAR(truck.ForwardSpeed(), 0, 0.01);
}

TEST_F(VehicleTest, TheEngineIsHeardOnlyWithADriverAndItsNoteRisesWithSpeed) {
    // The yard registers the physics and vehicle components, so the audio ones are added here.
    RegisterMediaComponents(engine.registry);
    SceneObject& controls = Inactive("DrivingControls", {0, 0});
    Vehicle& truck = Truck();
    truck.drivingControls = &controls;
    auto& source = truck.Object().AddComponent<AudioSource>();
    source.clip = "engine";
    source.loop = true;
    auto& sound = truck.Object().AddComponent<EngineSound>();
    engine.Frames(10);
    EXPECT_FALSE(source.IsPlaying()) << "nobody in the cab";
    controls.SetActive(true);
    engine.Frames(2);
    ASSERT_TRUE(source.IsPlaying());
    // The truck has not moved yet, so the note is exactly the idle one.
    EXPECT_FLOAT_EQ(source.Pitch(), sound.idlePitch);
    Hold(Key::Up, 3);
    EXPECT_GT(source.Pitch(), sound.idlePitch + 0.3f);
    EXPECT_LE(source.Pitch(), sound.topPitch);
    // The truck is still rolling from the three seconds of throttle, so it is the missing driver
    // that silences it, not a lack of speed.
    controls.SetActive(false);  // the driver climbs out
    engine.Frames(2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(VehicleTest, KinematicWhileTheDriverClimbsOutThenAPhysicsBodyAgain) {
    Vehicle& truck = Truck();
    Hold(Key::Up, 2);
    // Taken while the truck is moving, so staying near this spot shows that its speed no longer
    // carries it along.
    const Vec2 at = truck.Object().transform.localPosition;
    truck.SetKinematic(true);
    truck.ToggleEngine();
    engine.Frames(60);
    EXPECT_TRUE(truck.IsKinematic());
    EXPECT_NEAR((truck.Object().transform.localPosition - at).Length(), 0, 0.2f) << "held where it was";
    truck.SetKinematic(false);
    engine.input.SetKey(Key::Up, true);
    engine.Frames(60);
    EXPECT_FALSE(truck.IsKinematic());
    // Back under physics, it neither takes up its old speed nor answers the key, because the
    // engine was switched off above.
    EXPECT_NEAR(truck.ForwardSpeed(), 0, 0.01) << "a stopped engine: it stays parked";
}

TEST_F(VehicleTest, TheLastEnabledPlayerVehicleIsTheActiveOne) {
    Vehicle& first = Truck("First", {0, 0});
    EXPECT_EQ(Vehicle::ActivePlayerVehicle(), &first);
    Vehicle& second = Truck("Second", {10, 0});
    EXPECT_EQ(Vehicle::ActivePlayerVehicle(), &second);
    // Hands control back to the truck enabled earlier; the order of enabling decides just until
    // someone chooses.
    first.SetAsPlayerVehicle();
    Hold(Key::Up, 1);
    EXPECT_GT(first.ForwardSpeed(), 1);
    EXPECT_NEAR(second.ForwardSpeed(), 0, 0.01);
    engine.Destroy(first.Object());
    engine.Frame(1.0 / 60);
    // The second truck is still in the yard but does not take over; a new active vehicle has to be
    // chosen or enabled.
    EXPECT_EQ(Vehicle::ActivePlayerVehicle(), nullptr);
    engine.Frames(5);  // a destroyed truck is gone from the steps too
}

TEST_F(VehicleTest, VehicleWithoutABodySaysSoAndDoesNothing) {
    SceneObject& o = Inactive("Cart", {0, 0});
    Vehicle& v = o.AddComponent<Vehicle>();
    o.SetActive(true);
    engine.input.SetKey(Key::Up, true);
    engine.Frames(10);
    // The message carries the object's path, which tells a scene's author which object lacks the
    // body.
    EXPECT_TRUE(log.Contains("/Cart: Vehicle needs a Rigidbody"));
    EXPECT_EQ(v.ForwardSpeed(), 0);
}

}  // namespace
}  // namespace hr
