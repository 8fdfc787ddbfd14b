/*
 * Runs the physics world through whole engine frames and compares what objects, bodies and trigger
 * callbacks show afterwards. Positions travel both ways: a dynamic body writes its object's
 * transform, while a transform changed by game code moves the body. Most checks therefore set
 * something up, run a known number of frames and work out the expected place from speed and time.
 * The remaining tests cover which components own a body, how scene text fills the fields, and how
 * a world's life is tied to its engine.
 */
#include <gmock/gmock.h>

#include "engine/core/SceneLoader.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace hr {
namespace {

// The expected steps are the total over all frames of the case, not a count per frame.
struct StepCase {
    const char* name;
    double frameSeconds;
    int frames;
    double timeScale;
    std::uint64_t steps;
};

TEST(PhysicsStepping, StepsAtAFixedRateOfGameTime) {
    // Steps follow game time, which is frames times frame length times time scale. At half speed
    // 120 frames of 1/60 s make 2 s of real time but 1 s of game time, hence 60 steps. The last
    // case asks for a full second in one frame and gets only the cap.
    const std::vector<StepCase> cases = {
        {"one step a frame at 60 frames a second", 1.0 / 60, 60, 1, 60},
        {"every other frame at 120", 1.0 / 120, 120, 1, 60},
        {"two a frame at 30", 1.0 / 30, 30, 1, 60},
        {"half speed", 1.0 / 60, 120, 0.5, 60},
        {"time scale 0 stops the world", 1.0 / 60, 60, 0, 0},
        {"one very long frame is capped", 1.0, 1, 1, PhysicsWorld::kMaxStepsPerFrame},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and world for each case, so the step count starts at zero and the time
        // scale of one case does not reach the next.
        PhysicsScene s;
        SceneObject& box = s.DynamicBox("Box", {0, 0});
        box.GetComponent<Rigidbody>()->SetVelocity({3, 0});
        s.engine.clock.SetTimeScale(c.timeScale);
        s.engine.Frames(c.frames, c.frameSeconds);
        EXPECT_EQ(s.world->StepCount(), c.steps);
        // The distance is tied to the steps taken, not to the time asked for: 60 steps at 3 units
        // a second give 3 units, and the capped case travels only as far as its few steps allow.
        EXPECT_NEAR(box.transform.localPosition.x, 3.0f * PhysicsWorld::kStep * static_cast<float>(c.steps),
                    1e-3);
    }
}

TEST_F(PhysicsTest, DynamicBodiesWriteTheirObjectAndFollowItWhenGameCodeMovesIt) {
    SceneObject& box = Make("Box", {1, 2}, [](SceneObject& o) {
        // Any angular damping would slow the spin and leave it short of the 90 degrees expected
        // after one second.
        o.AddComponent<Rigidbody>().angularDamping = 0;
        o.AddComponent<BoxCollider>();
    });
    Rigidbody& rb = *box.GetComponent<Rigidbody>();
    rb.SetVelocity({0, 6});
    rb.SetAngularVelocity(90);
    engine.Frames(60);
    EXPECT_NEAR(box.transform.localPosition.x, 1, 1e-3);
    // One second at 6 units a second, from a start at y = 2, gives 8.
    EXPECT_NEAR(box.transform.localPosition.y, 8, 1e-2);
    EXPECT_NEAR(box.transform.localRotation, 90, 0.5);

    // A spawn point puts the object elsewhere: the body goes there and carries on from there.
    box.SetWorldPositionAndRotation({-20, -20}, 0);
    engine.Frames(10);
    // The velocity outlives the move: 10 frames are 1/6 s, which at 6 units a second is 1 unit,
    // from -20 to -19.
    EXPECT_NEAR(box.transform.localPosition.x, -20, 1e-3);
    EXPECT_NEAR(box.transform.localPosition.y, -19, 1e-2);
}

TEST_F(PhysicsTest, KinematicFlagStopsForcesAndFollowsTheObject) {
    SceneObject& box = DynamicBox("Box", {0, 0}, 4);
    Rigidbody& rb = *box.GetComponent<Rigidbody>();
    for (int i = 0; i < 30; ++i) {
        rb.AddForce({40, 0});
        engine.Frame(1.0 / 60);
    }
    const float pushedTo = box.transform.localPosition.x;
    // A force of 40 on mass 4 accelerates at 10, so half a second gives roughly 1.25 units; the
    // bound only asks for a clear movement.
    EXPECT_GT(pushedTo, 0.5f);

    rb.SetKinematic(true);
    EXPECT_TRUE(rb.IsKinematic());
    // The same push as before, now without effect, so the position and the velocity both have to
    // stay put.
    for (int i = 0; i < 30; ++i) {
        rb.AddForce({40, 0});
        engine.Frame(1.0 / 60);
    }
    EXPECT_NEAR(box.transform.localPosition.x, pushedTo, 1e-4) << "a kinematic body stops where it is";
    EXPECT_NEAR(rb.Velocity().x, 0, 1e-4);

    // Moved by code, it pushes a dynamic body out of its way.
    SceneObject& crate = DynamicBox("Crate", {pushedTo + 3, 0});
    // Moves 0.05 a frame, 3 units in all, so the box ends exactly where the crate's centre began.
    // The crate must have given way by at least 0.9 units to pass the check below.
    for (int i = 1; i <= 60; ++i) {
        box.transform.localPosition.x = pushedTo + 0.05f * static_cast<float>(i);
        engine.Frame(1.0 / 60);
    }
    EXPECT_NEAR(box.transform.localPosition.x, pushedTo + 3, 1e-4);
    EXPECT_GT(crate.transform.localPosition.x, pushedTo + 3.9f);

    engine.Frame(1.0 / 60);  // held still: released at rest
    rb.SetKinematic(false);
    EXPECT_FALSE(rb.IsKinematic());
    EXPECT_NEAR(rb.Mass(), 4, 1e-4) << "dynamic again with the mass it was given";
    const float before = box.transform.localPosition.x;
    // Pushes to the left because the crate now stands on the right and would hold the box back.
    for (int i = 0; i < 30; ++i) {
        rb.AddForce({-40, 0});
        engine.Frame(1.0 / 60);
    }
    EXPECT_LT(box.transform.localPosition.x, before - 0.5f);
}

TEST_F(PhysicsTest, BodyTypeAndKinematicFlagCombine) {
    // SetKinematic(false) does more than clear the flag: a body whose type is Kinematic becomes
    // Dynamic, while a Static one stays Static whatever the flag says.
    struct Case {
        BodyType type;
        bool kinematic;
        BodyType effective;
        BodyType afterSetKinematicOff;
    };
    const Case cases[] = {
        {BodyType::Dynamic, false, BodyType::Dynamic, BodyType::Dynamic},
        {BodyType::Dynamic, true, BodyType::Kinematic, BodyType::Dynamic},
        {BodyType::Kinematic, false, BodyType::Kinematic, BodyType::Dynamic},
        {BodyType::Static, true, BodyType::Static, BodyType::Static},
    };
    for (const Case& c : cases) {
        // The bodies of all cases pile up at the origin, which does no harm because no frame is
        // run here and they never get to collide.
        SceneObject& o = Make("Body", {0, 0}, [&](SceneObject& obj) {
            auto& rb = obj.AddComponent<Rigidbody>();
            rb.bodyType = c.type;
            rb.isKinematic = c.kinematic;
            obj.AddComponent<BoxCollider>();
        });
        Rigidbody& rb = *o.GetComponent<Rigidbody>();
        EXPECT_EQ(rb.EffectiveType(), c.effective);
        rb.SetKinematic(false);
        EXPECT_EQ(rb.EffectiveType(), c.afterSetKinematicOff);
    }
}

TEST_F(PhysicsTest, BodiesLiveWhileTheirComponentsAreEnabled) {
    SceneObject& truck = Make("Truck", {0, 0}, [](SceneObject& o) {
        o.AddComponent<Rigidbody>().mass = 10;
        o.AddComponent<BoxCollider>().size = {2, 4};
        SceneObject& cab = o.AddChild("Cab");
        cab.transform.localPosition = {0, 3};
        cab.AddComponent<BoxCollider>().size = {2, 2};
        auto& sensor = cab.AddComponent<CircleCollider>();
        sensor.trigger = true;
        sensor.radius = 3;
    });
    Make("Wall", {10, 0}, [](SceneObject& o) { o.AddComponent<BoxCollider>(); });
    Rigidbody& rb = *truck.GetComponent<Rigidbody>();
    Collider& cab = *truck.Find("Cab")->GetComponent<BoxCollider>();
    EXPECT_EQ(world->BodyCount(), 2u) << "the truck's colliders share its body; the wall has its own";
    EXPECT_EQ(cab.AttachedRigidbody(), &rb);
    // The mass is the one set on the Rigidbody, not the solid area of 12. The centre is weighted
    // by area: (8 * 0 + 4 * 3) / 12 = 1. Counting the sensor's circle, about 28.3 at y = 3, would
    // pull it up to about 2.4.
    EXPECT_NEAR(rb.Mass(), 10, 1e-4);
    // Solid area: 8 at y=0 and 4 at y=3; the trigger adds no weight.
    EXPECT_NEAR(rb.WorldCenterOfMass().y, 1.0f, 1e-4);

    rb.SetEnabled(false);
    EXPECT_EQ(cab.AttachedRigidbody(), nullptr) << "without its Rigidbody a collider is static";
    EXPECT_TRUE(cab.InWorld());
    // Each of the truck's three colliders, the sensor included, now has a static body of its own,
    // and the wall makes four.
    EXPECT_EQ(world->BodyCount(), 4u);
    rb.SetEnabled(true);
    EXPECT_EQ(cab.AttachedRigidbody(), &rb);
    EXPECT_EQ(world->BodyCount(), 2u);

    truck.SetActive(false);
    // Switching off the parent also takes the child's colliders out of the world, which leaves
    // only the wall.
    EXPECT_EQ(world->BodyCount(), 1u);
    EXPECT_FALSE(cab.InWorld());
    truck.SetActive(true);
    EXPECT_EQ(world->BodyCount(), 2u);
    engine.Destroy(truck);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(world->BodyCount(), 1u);
}

TEST_F(PhysicsTest, AZoneMovedByGameCodeFindsWhatIsThere) {
    SceneObject& zone = Zone("Zone", {10, 0});
    Mover("Walker", {0, 0});
    // Both start apart, so these frames write no lines and whatever is logged later comes from the
    // move.
    engine.Frames(2);
    // The zone has no Rigidbody and the walker stands still, so the overlap arises only from
    // writing the static box's position.
    zone.transform.localPosition = {0, 0};
    engine.Frame(1.0 / 60);
    EXPECT_THAT(lines, ::testing::ElementsAre("Zone enter Walker", "Walker enter Zone"));
}

TEST_F(PhysicsTest, SceneDataSetsTheFieldsAndBadValuesAreLoadErrors) {
    std::vector<LoadError> errors;
    const char* text = R"({ "objects": [
        { "name": "Player", "tag": "Player", "components": [
            { "type": "Rigidbody", "bodyType": "Kinematic", "mass": 70, "fixedRotation": true },
            { "type": "CircleCollider", "radius": 0.4, "offset": [0, 0.1] } ] },
        { "name": "Zone", "components": [
            { "type": "BoxCollider", "size": [6, 4], "trigger": true } ] } ] })";
    auto scene = SceneLoader(engine.registry).LoadText(text, "good.json", "Test", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0].ToString());
    engine.scenes.Replace(std::move(scene));
    auto* rb = engine.scenes.Find("/Player")->GetComponent<Rigidbody>();
    EXPECT_TRUE(rb->IsKinematic());
    EXPECT_TRUE(rb->HasBody());
    EXPECT_EQ(engine.scenes.Find("/Zone")->GetComponent<BoxCollider>()->size, (Vec2{6, 4}));

    errors.clear();
    // A value outside the allowed names makes the whole load fail and return no scene. The error
    // gives the object, the field and the accepted names.
    auto bad = SceneLoader(engine.registry)
                   .LoadText(R"({ "objects": [
        { "name": "Truck", "components": [ { "type": "Rigidbody", "bodyType": "Floating" } ] } ] })",
                             "bad.json", "Test", errors);
    EXPECT_FALSE(bad);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].object, "/Truck");
    EXPECT_EQ(errors[0].field, "bodyType");
    EXPECT_THAT(errors[0].message, ::testing::HasSubstr("Dynamic, Kinematic, Static"));
}

TEST(PhysicsInstall, OneWorldPerEngineGoneWithItAndItsHookWithIt) {
    Engine engine;
    EXPECT_EQ(PhysicsWorld::Find(engine), nullptr);
    PhysicsWorld& w = PhysicsWorld::Install(engine);
    // Installing again hands back the world already there.
    EXPECT_EQ(&PhysicsWorld::Install(engine), &w);
    EXPECT_EQ(PhysicsWorld::Find(engine), &w);
    {
        Engine inner;
        EXPECT_EQ(PhysicsWorld::Find(inner), nullptr) << "a new engine starts without a world";
        RegisterPhysicsComponents(inner.registry);
        inner.scenes.Replace(std::make_unique<Scene>("Inner"));
        // Enabling a physics component makes the world of the engine that runs its scene.
        inner.scenes.Active()->AddRoot("Box").AddComponent<BoxCollider>();
        ASSERT_NE(PhysicsWorld::Find(inner), nullptr);
        EXPECT_NE(PhysicsWorld::Find(inner), &w);
        EXPECT_EQ(PhysicsWorld::Find(inner)->BodyCount(), 1u);
        // The box went to the inner engine's world alone, although the outer world exists at the
        // same time.
        EXPECT_EQ(w.BodyCount(), 0u);
    }
    EXPECT_EQ(PhysicsWorld::Find(engine), &w);
    engine.Frames(3);
    // One step for each frame of 1/60 s. A second hook left by the repeated Install would have
    // made it six.
    EXPECT_EQ(w.StepCount(), 3u) << "stepped by its engine's fixed hook";
    engine.services.Remove<PhysicsWorld>();
    EXPECT_EQ(PhysicsWorld::Find(engine), nullptr);
    engine.Frames(3);  // the ended world took its hook away: nothing steps a dangling world
}

}  // namespace
}  // namespace hr
