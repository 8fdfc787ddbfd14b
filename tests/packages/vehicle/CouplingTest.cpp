/*
 * Tests how a truck picks up, pulls, drops and picks up again a trailer. Most tests place a
 * trailer a short way behind the truck, reverse until the two couple, then look at the links on
 * both sides, the number of physics joints and how often the game's handler was called. Coupling
 * depends on closeness, speed, angle and both sides being in play, and the failing cases break
 * these conditions in turn. Positions are laid out along the y axis, with the truck at the origin
 * facing up it, so progress is measured by y alone.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "tests/packages/vehicle/VehicleFixture.h"

namespace hr {
namespace {

// The truck at the origin faces +y with its hitch 1.6 m behind; a trailer facing the same way
// with its kingpin `gap` metres behind the hitch.
class CouplingTest : public VehicleTest {
  protected:
    CouplingTest() {
        Vehicle::SetOnTrailerConnected([this] {
            ++connected;
            // The game's handler runs once the hinge is in place.
            Vehicle* v = Vehicle::ActivePlayerVehicle();
            // Records whether the link can already be seen from inside the handler, which the
            // game's own handler may rely on.
            coupledWhenTold = v && v->CoupledTrailer() != nullptr;
        });
    }
    Trailer& Behind(float gap, float rotation = 0, bool active = true) {
        const Vec2 kingpin{0, -1.6f - gap};
        // Works back from the kingpin to the trailer's origin, 3 m behind it. A gap of 1.2 puts
        // the kingpin at y = -2.8 and the origin at -5.8; turned by 90 degrees the origin is at
        // (3, -2.8), so the kingpin stays put whatever the rotation.
        const Vec2 origin = kingpin - Rotate({0, 3}, rotation);
        return MakeTrailer("Trailer", origin, rotation, active);
    }
    /// Reverses (the down arrow, or a pad's stick at `throttle`) until coupled or until the
    /// hitch has passed where the kingpin was.
    void ReverseOnto(Vehicle& truck, float kingpinY, float throttle = -1) {
        if (throttle == -1)
            engine.input.SetKey(Key::Down, true);
        else
            engine.input.SetPadAxis("throttle", throttle);
        // Gives up after 600 frames, ten seconds, or one metre past the kingpin, so a failed
        // coupling ends the loop as well.
        for (int i = 0; i < 600 && !truck.CoupledTrailer(); ++i) {
            engine.Frame(1.0 / 60);
            if (truck.HitchPosition().y < kingpinY - 1) break;
        }
        // Lets go on either way out, so the keys set next by a test act alone.
        engine.input.ReleaseAll();
    }

    int connected = 0;
    bool coupledWhenTold = false;
};

TEST_F(CouplingTest, ReversingSlowlyOntoTheTrailerCouplesItAndTellsTheGameOnce) {
    Vehicle& truck = Truck();
    Trailer& trailer = Behind(1.2f);
    // The kingpin's y for a gap of 1.2: -1.6 - 1.2 = -2.8.
    ReverseOnto(truck, -2.8f);
    ASSERT_EQ(truck.CoupledTrailer(), &trailer);
    EXPECT_EQ(trailer.CoupledTo(), &truck);
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(coupledWhenTold);
    EXPECT_EQ(world->JointCount(), 1u);

    // Pulling away, the trailer comes along behind, kingpin on the hitch.
    const float trailerY = trailer.Object().transform.localPosition.y;
    Hold(Key::Up, 4);
    EXPECT_GT(trailer.Object().transform.localPosition.y, trailerY + 7);
    EXPECT_LT((truck.HitchPosition() - trailer.KingpinPosition()).Length(), 0.05f);
    EXPECT_EQ(connected, 1) << "told once per coupling";
}

TEST_F(CouplingTest, NoCouplingWhenTooFastTurnedAcrossOrNotInPlay) {
    struct Case {
        const char* name;
        float gap;
        float rotation;
        std::function<void(Trailer&)> setup;
    };
    const std::vector<Case> cases = {
        {"backing in at full reverse from far off", 12, 0, {}},
        {"trailer turned square to the truck", 1.2f, 90, {}},
        {"trailer object switched off", 1.2f, 0, [](Trailer& t) { t.Object().SetActive(false); }},
        {"trailer component disabled", 1.2f, 0, [](Trailer& t) { t.SetEnabled(false); }},
        {"truck is not the active vehicle", 1.2f, 0,
         [](Trailer&) { Vehicle::SetActivePlayerVehicle(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vehicle& truck = Truck(std::string("Truck ") + c.name);
        // Raised so that the 12 m run-up brings the hitch to the kingpin too fast to couple.
        truck.maxReverseSpeed = 8;
        Trailer& trailer = Behind(c.gap, c.rotation);
        // Runs before the first frame with this trailer, so no coupling can happen under the
        // normal conditions first.
        if (c.setup) c.setup(trailer);
        if (Vehicle::ActivePlayerVehicle()) {
            ReverseOnto(truck, -1.6f - c.gap);
        } else {
            // Nobody drives it: push it back slowly by hand.
            for (int i = 0; i < 150; ++i) {
                // Set again before each step so that nothing that slows the truck can stop it. At
                // 1.5 m/s, 150 frames cover up to 3.75 m, more than the 2.2 m the check below asks
                // for.
                truck.Body()->SetVelocity({0, -1.5f});
                engine.Frame(1.0 / 60);
            }
            // Makes sure the hitch did pass the kingpin; otherwise a missing coupling would prove
            // nothing.
            ASSERT_LT(truck.HitchPosition().y, -1.6f - c.gap - 1);
        }
        EXPECT_EQ(truck.CoupledTrailer(), nullptr);
        EXPECT_EQ(connected, 0);
        engine.Destroy(truck.Object());
        engine.Destroy(trailer.Object());
        // Destroyed objects go at the end of a frame, so this one clears the yard before the next
        // truck is placed at the same spot.
        engine.Frame(1.0 / 60);
    }
    EXPECT_EQ(world->JointCount(), 0u);
}

TEST_F(CouplingTest, SwitchingTheTrailerOffUncouplesIt) {
    Vehicle& truck = Truck();
    Trailer& trailer = Behind(1.2f);
    ReverseOnto(truck, -2.8f);
    ASSERT_EQ(truck.CoupledTrailer(), &trailer);
    trailer.Object().SetActive(false);
    // No frame has run yet: switching the object off breaks the link and removes the joint at
    // once.
    EXPECT_EQ(truck.CoupledTrailer(), nullptr);
    EXPECT_FALSE(trailer.IsCoupled());
    EXPECT_EQ(world->JointCount(), 0u);
    Hold(Key::Up, 2);
    EXPECT_GT(truck.ForwardSpeed(), 3) << "drives off alone";

    // Brought back into play elsewhere, it can be coupled again.
    Hold(Key::Space, 2);
    // Puts the kingpin 0.3 m behind the hitch, with the origin 3 m further back, while the trailer
    // is still switched off.
    trailer.Object().SetWorldPositionAndRotation(truck.HitchPosition() + Vec2{0, -0.3f} - Vec2{0, 3}, 0);
    trailer.Object().SetActive(true);
    engine.Frames(2);
    EXPECT_EQ(truck.CoupledTrailer(), &trailer);
    EXPECT_EQ(connected, 2);
}

TEST_F(CouplingTest, ADetachedTrailerWaitsUntilTheHitchHasLeftIt) {
    Vehicle& truck = Truck();
    Trailer& trailer = Behind(1.2f);
    ReverseOnto(truck, -2.8f);
    ASSERT_EQ(truck.CoupledTrailer(), &trailer);
    truck.DetachTrailer();
    engine.Frames(30);
    EXPECT_EQ(truck.CoupledTrailer(), nullptr) << "not at once again, kingpin still on the hitch";
    Hold(Key::Up, 1.5);
    Hold(Key::Space, 2);
    // The trailer takes a new coupling after the hitch has moved away, so the test first confirms
    // a clear distance.
    ASSERT_GT((truck.HitchPosition() - trailer.KingpinPosition()).Length(), 2 * truck.couplingReach);
    // The run is longer this time, so a part-way stick keeps the speed lower than the down key
    // would.
    ReverseOnto(truck, trailer.KingpinPosition().y, -0.4f);
    EXPECT_EQ(truck.CoupledTrailer(), &trailer);
    EXPECT_EQ(connected, 2);
}

TEST_F(CouplingTest, TheHingeKeepsTheTrailerOffTheCabInATightTurn) {
    Vehicle& truck = Truck();
    Trailer& trailer = Behind(1.2f);
    ReverseOnto(truck, -2.8f);
    ASSERT_EQ(truck.CoupledTrailer(), &trailer);
    // Reverse with full lock: a trailer jack-knifes quickest that way.
    engine.input.SetKey(Key::Down, true);
    engine.input.SetKey(Key::Left, true);
    float worst = 0;
    for (int i = 0; i < 600; ++i) {
        engine.Frame(1.0 / 60);
        // Brings the difference into -180 to 180 degrees, so headings of 350 and 0 count as 10
        // apart, not 350.
        const float a = std::remainder(
            trailer.Object().transform.localRotation - truck.Object().transform.localRotation, 360.0f);
        worst = std::max(worst, std::fabs(a));
    }
    // Without a real swing the limit below would hold for no reason.
    EXPECT_GT(worst, 30) << "it did swing";
    EXPECT_LE(worst, truck.articulationLimit + 2);
    EXPECT_LT((truck.HitchPosition() - trailer.KingpinPosition()).Length(), 0.1f);
}

TEST_F(CouplingTest, TheGamesHandlerMaySwitchTheTrailerOff) {
    // The level's handler may bring another trailer into play, switching this one off.
    Vehicle& truck = Truck();
    Trailer& trailer = Behind(1.2f);
    // Replaces the fixture's handler, so this one has to keep the count itself.
    Vehicle::SetOnTrailerConnected([&] {
        ++connected;
        trailer.Object().SetActive(false);
    });
    // The handler undoes the coupling before the loop looks, so the truck reverses on to one metre
    // past the kingpin. The trailer is off by then, and the count stays at 1.
    ReverseOnto(truck, -2.8f);
    engine.Frames(5);
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(truck.CoupledTrailer(), nullptr);
    EXPECT_EQ(world->JointCount(), 0u);
}

}  // namespace
}  // namespace hr
