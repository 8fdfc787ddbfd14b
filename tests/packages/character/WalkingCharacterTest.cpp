/*
 * Drives a walking figure with simulated keys through whole engine frames and checks where it ends
 * up, which way it faces and what stops it. The fixture loads a one-object scene from JSON, tests
 * add walls, zones or a truck around it, and Walk holds keys down for a given time. Expected
 * positions follow from speed, time and the sizes of the shapes. The component types must be
 * registered before the scene is loaded, because the loader finds them by name.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "packages/character/CharacterPackage.h"
#include "packages/character/WalkingCharacter.h"

namespace hr {
namespace {

/// Remembers the tags of what enters it, the way the door zone checks for "Player".
class TagLog : public Component {
  public:
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.Object().tag); }
};

// The walker as the gameplay scene has it: tagged "Player", a kinematic body and a circle.
class WalkingCharacterTest : public ::testing::Test {
  protected:
    WalkingCharacterTest() {
        RegisterPhysicsComponents(engine.registry);
        RegisterCharacterComponents(engine.registry);
        std::vector<LoadError> errors;
        auto scene = SceneLoader(engine.registry)
                         .LoadText(R"({ "objects": [
            { "name": "Player", "tag": "Player", "components": [
                { "type": "Rigidbody", "bodyType": "Kinematic" },
                { "type": "CircleCollider", "radius": 0.4 },
                { "type": "WalkingCharacter", "walkSpeed": 3 } ] } ] })",
                                   "walk.json", "Walk", errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].ToString());
        engine.scenes.Replace(std::move(scene));
        // The scene owns the object; this pointer is valid only while that scene stays active.
        player = engine.scenes.Find("/Player");
    }
    /// A new object at `pos`, switched on once `build` has filled it in (shapes are made then).
    SceneObject& Add(const std::string& name, Vec2 pos, const std::function<void(SceneObject&)>& build) {
        auto o = std::make_unique<SceneObject>(name);
        o->transform.localPosition = pos;
        // Has to come before AddRoot, so that build can set sizes, trigger flags and further
        // components before any shape is made from them.
        o->SetActive(false);
        SceneObject& ref = engine.scenes.Active()->AddRoot(std::move(o));
        build(ref);
        ref.SetActive(true);
        return ref;
    }
    // Seconds become frames at 60 a second, so 2 s is 120 frames. The keys are released
    // afterwards, so that one walk does not run on into the next.
    void Walk(std::initializer_list<Key> keys, double seconds) {
        for (Key k : keys) engine.input.SetKey(k, true);
        engine.Frames(static_cast<int>(seconds * 60));
        engine.input.ReleaseAll();
    }
    Vec2 At() const { return player->transform.localPosition; }

    LogCapture log;
    Engine engine;
    SceneObject* player = nullptr;
};

TEST_F(WalkingCharacterTest, KeysWalkItAtItsSpeedAndItFacesTheWay) {
    struct Case {
        const char* name;
        std::initializer_list<Key> keys;
        Vec2 direction;
        // Degrees, counted anticlockwise from facing up: left is 90, right is -90 and up-right is
        // -45.
        float facing;
    };
    const Case cases[] = {
        {"up arrow", {Key::Up}, {0, 1}, 0},
        {"S", {Key::S}, {0, -1}, 180},
        {"right arrow", {Key::Right}, {1, 0}, -90},
        {"A", {Key::A}, {-1, 0}, 90},
        {"diagonal is no faster", {Key::W, Key::D}, {0.70710678f, 0.70710678f}, -45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetWorldPositionAndRotation({0, 0}, 0);
        // One frame without keys lets the physics body catch up with the reset position before the
        // next walk is measured.
        engine.Frame(1.0 / 60);
        Walk(c.keys, 1);
        // One frame covers 3 / 60 = 0.05, so a tolerance of 0.02 does not forgive a single missed
        // or extra frame. The diagonal has length 1, so each axis should gain 3 * 0.7071 = 2.12.
        EXPECT_NEAR(At().x, 3 * c.direction.x, 0.02);
        EXPECT_NEAR(At().y, 3 * c.direction.y, 0.02);
        // remainder brings the difference into -180 to 180, so a figure at -180 matches a wanted
        // 180: -360 becomes 0.
        EXPECT_NEAR(std::remainder(player->transform.localRotation - c.facing, 360.0f), 0, 0.01);
    }
    auto* body = player->GetComponent<Rigidbody>();
    EXPECT_NEAR((body->WorldCenterOfMass() - At()).Length(), 0, 1e-3) << "the body is where the figure is";
}

TEST_F(WalkingCharacterTest, StandsStillWhileTimeDoes) {
    engine.clock.SetTimeScale(0);
    Walk({Key::Up}, 1);
    EXPECT_EQ(At(), (Vec2{0, 0}));
}

TEST_F(WalkingCharacterTest, WallsStopItAndItSlidesAlongThemButZonesLetItIn) {
    Add("Wall", {2, 0}, [](SceneObject& o) { o.AddComponent<BoxCollider>().size = {1, 20}; });
    SceneObject& door = Add("DoorZone", {0, 3}, [](SceneObject& o) {
        auto& zone = o.AddComponent<BoxCollider>();
        zone.size = {3, 1};
        zone.trigger = true;
        o.AddComponent<TagLog>();
    });
    const TagLog& heard = *door.GetComponent<TagLog>();

    Walk({Key::Up, Key::Right}, 2);
    // The wall's near face is at 2 - 0.5 = 1.5 and the circle's radius is 0.4, so its centre stops
    // at 1.1. Upwards it keeps 3 * 0.7071 for 2 s, about 4.24, which takes it through the zone
    // lying between 2.5 and 3.5.
    EXPECT_NEAR(At().x, 2 - 0.5f - 0.4f, 0.03) << "against the wall";
    EXPECT_GT(At().y, 3) << "and on along it, through the zone";
    EXPECT_THAT(heard.entered, ::testing::ElementsAre("Player"));
}

TEST_F(WalkingCharacterTest, ATruckInTheWayBlocksIt) {
    SceneObject& truck = Add("Truck", {0, 3}, [](SceneObject& o) {
        o.AddComponent<Rigidbody>().mass = 6000;
        o.AddComponent<BoxCollider>().size = {2.5f, 2};
    });
    Walk({Key::Up}, 2);
    // The truck is 2 high and centred at 3, so its lower edge is at 2 and the circle stops at 1.6.
    // Unhindered, the figure would reach 6.
    EXPECT_NEAR(At().y, 2 - 0.4f, 0.03);
    EXPECT_NEAR(truck.transform.localPosition.y, 3, 1e-3) << "the figure does not shove a truck";
}

}  // namespace
}  // namespace hr
