/*
 * Checks the parts of a minimap against a small level: markers that copy a rotation, cameras that
 * follow an object, a view that picks a camera and a route between two objects. The level is
 * loaded from JSON, where components name each other by object path, and one frame is run before
 * each fixture test. Marker rotation is sampled once a frame, whereas camera centres and route
 * ends are read live, so some checks need a frame first and others must hold without one. A last
 * test loads a faulty level and reads the errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "packages/minimap/Minimap.h"
#include "packages/minimap/MinimapCamera.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/minimap/MinimapRoute.h"
#include "packages/minimap/MinimapView.h"

namespace hr {
namespace {

// The walking player and the truck each carry a marker and a camera; the HUD has the view and
// the route line. The player's marker sits on a rig child whose own rotation never changes.
constexpr const char* kLevel = R"({ "objects": [
    { "name": "Player", "position": [10, 0], "rotation": 30, "components": [ { "type": "MinimapCamera", "size": 25 } ],
      "children": [ { "name": "Rig", "components": [
          { "type": "MinimapMarker", "icon": "arrow", "rotationSource": "/Player/Body" } ] },
        { "name": "Body" } ] },
    { "name": "Truck", "position": [-4, 8], "components": [
        { "type": "MinimapCamera" }, { "type": "MinimapMarker", "enabled": false } ] },
    { "name": "Zone2", "position": [50, 60] },
    { "name": "Hud", "components": [
        { "type": "MinimapView", "camera": "/Truck" },
        { "type": "MinimapRoute", "startingPoint": "/Truck", "destinationPoint": "/Zone2" } ] } ] })";

class MinimapTest : public ::testing::Test {
  protected:
    // This work is in SetUp and not in a constructor because a gtest ASSERT returns from the
    // function it is in, which a constructor does not allow. The final frame lets the markers take
    // their first rotation.
    void SetUp() override {
        RegisterMinimapComponents(engine.registry);
        std::vector<LoadError> errors;
        auto scene = SceneLoader(engine.registry).LoadText(kLevel, "level.json", "Gameplay", errors);
        ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors[0].ToString());
        engine.scenes.Replace(std::move(scene));
        engine.Frame(1.0 / 60);
    }
    // Both helpers dereference without a check, so a path or component missing from the level
    // crashes the test instead of failing it.
    SceneObject& At(const char* path) { return *engine.scenes.Find(path); }
    template <class T>
    T& Get(const char* path) {
        return *At(path).GetComponent<T>();
    }

    LogCapture log;
    Engine engine;
};

TEST_F(MinimapTest, MarkerTakesItsRotationFromItsSourceEachFrame) {
    auto& marker = Get<MinimapMarker>("/Player/Rig");
    SceneObject& body = At("/Player/Body");
    EXPECT_FLOAT_EQ(marker.Rotation(), 30) << "the body turns with the player";
    body.transform.localRotation = 45;
    EXPECT_FLOAT_EQ(marker.Rotation(), 30) << "taken once a frame";
    engine.Frame(1.0 / 60);
    // The body's own 45 is added to the player's 30, because the marker reads the rotation in the
    // world.
    EXPECT_FLOAT_EQ(marker.Rotation(), 75);

    // Without a source (or once it is gone) the marker turns with its own object.
    At("/Player/Rig").transform.localRotation = -10;
    engine.Destroy(body);
    // Once the body is gone, the rig's own rotation counts: 30 from the player and -10 of its own
    // make 20. The body reference must not be used after this point.
    engine.Frames(2);
    EXPECT_FLOAT_EQ(marker.Rotation(), 20);

    auto& truckMarker = Get<MinimapMarker>("/Truck");
    EXPECT_FALSE(truckMarker.Enabled());
    // The truck is turned to 90 so that the expected 30 can only come from the player, not from
    // the marker's own object.
    At("/Truck").transform.localRotation = 90;
    truckMarker.SetRotationSource(&At("/Player"));
    // No frame follows, so enabling must sample the source itself; otherwise the marker would show
    // an outdated rotation until the next frame.
    truckMarker.SetEnabled(true);
    EXPECT_FLOAT_EQ(truckMarker.Rotation(), 30) << "taken as soon as it is shown";
    EXPECT_EQ(truckMarker.Position(), Vec2(-4, 8));
}

TEST_F(MinimapTest, ViewSwitchesCamerasAndTheRouteFollowsItsEnds) {
    auto& view = Get<MinimapView>("/Hud");
    auto& route = Get<MinimapRoute>("/Hud");
    EXPECT_EQ(view.Camera(), &Get<MinimapCamera>("/Truck"));
    ASSERT_TRUE(route.HasRoute());
    EXPECT_EQ(route.Start(), Vec2(-4, 8));
    EXPECT_EQ(route.Destination(), Vec2(50, 60));

    // What the level does when the driver gets out: follow the player instead.
    view.ShowCameraOf(&At("/Player"));
    route.SetStartingPoint(&At("/Player"));
    EXPECT_EQ(view.Camera(), &Get<MinimapCamera>("/Player"));
    EXPECT_EQ(view.Camera()->Center(), Vec2(10, 0));
    EXPECT_FLOAT_EQ(view.Camera()->size, 25);
    // Moves the player without running a frame: the route and the camera must read the position
    // when asked, not keep a copy from when they were set.
    At("/Player").transform.localPosition = {12, 3};
    EXPECT_EQ(route.Start(), Vec2(12, 3));
    EXPECT_EQ(view.Camera()->Center(), Vec2(12, 3));

    // This object exists but has no camera. The request is refused with a log line, and the view
    // is not left without a camera.
    view.ShowCameraOf(&At("/Zone2"));
    EXPECT_TRUE(log.Contains("MinimapView /Hud: /Zone2 has no MinimapCamera"));
    EXPECT_EQ(view.Camera(), &Get<MinimapCamera>("/Player")) << "the view keeps what it showed";

    engine.Destroy(At("/Zone2"));
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(route.HasRoute()) << "no line to a destination that is gone";
}

TEST_F(MinimapTest, CameraFollowsItsTargetWithoutMovingIt) {
    auto& cam = Get<MinimapCamera>("/Truck");
    cam.SetTarget(&At("/Zone2"));
    EXPECT_EQ(cam.Center(), Vec2(50, 60));
    // The camera only looks at its target: the truck that carries it and the target itself both
    // stay where they were.
    EXPECT_EQ(At("/Truck").transform.localPosition, Vec2(-4, 8));
    EXPECT_EQ(At("/Zone2").transform.localPosition, Vec2(50, 60));
}

// Not a fixture test, because the fixture insists on a level that loads. One reference names an
// object without the needed component, the other an object that does not exist.
TEST(MinimapLoad, ReferencesToTheWrongObjectsAreReported) {
    LogCapture log;
    Engine engine;
    RegisterMinimapComponents(engine.registry);
    std::vector<LoadError> errors;
    auto scene = SceneLoader(engine.registry)
                     .LoadText(R"({ "objects": [ { "name": "Hud", "components": [
                         { "type": "MinimapView", "camera": "/Hud" },
                         { "type": "MinimapRoute", "destinationPoint": "/Nowhere" } ] } ] })",
                               "hud.json", "Menu", errors);
    EXPECT_EQ(scene, nullptr);
    // Both mistakes are reported in one pass, in the order of the components, so the loader does
    // not stop at the first.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].ToString().find("/Hud: MinimapView.camera: object '/Hud' has no MinimapCamera"),
              std::string::npos)
        << errors[0].ToString();
    EXPECT_NE(errors[1].ToString().find("MinimapRoute.destinationPoint: no object at '/Nowhere'"),
              std::string::npos)
        << errors[1].ToString();
}

}  // namespace
}  // namespace hr
