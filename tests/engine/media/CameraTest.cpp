#include "engine/media/Camera.h"

#include <cmath>

#include "tests/engine/media/MediaFixture.h"

namespace hr {
namespace {

// A camera following a target that the test moves by hand, as physics would move a truck.
class CameraTest : public MediaFixture {
  protected:
    CameraTest() {
        target = &Add("Truck");
        SceneObject& rig = Add("Rig");
        rig.SetActive(false);
        camera = &rig.AddComponent<Camera>();
        camera->target = target;
        rig.SetActive(true);
    }
    // Moves the target at `velocity` for `seconds` of game time at 60 frames a second.
    void Drive(Vec2 velocity, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            target->transform.localPosition = target->transform.localPosition + velocity * (1.0f / 60);
            engine.Frame(1.0 / 60);
        }
    }
    Vec2 Offset() const { return target->WorldPosition() - camera->Object().WorldPosition(); }

    SceneObject* target = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, SnapsOnWhenSwitchedOnThenLooksAheadAndZoomsOutWithSpeed) {
    target->transform.localPosition = {40, -10};
    camera->Object().SetActive(false);
    camera->Object().SetActive(true);
    EXPECT_EQ(camera->Object().WorldPosition(), (Vec2{40, -10})) << "a camera switched on cuts to its target";
    EXPECT_FLOAT_EQ(camera->ViewHeight(), camera->height);

    Drive({0, 15}, 3);
    // Ahead of the truck, in the direction it goes, and wider than at rest.
    EXPECT_LT(Offset().y, -2);
    EXPECT_NEAR(Offset().x, 0, 0.01);
    EXPECT_GT(camera->ViewHeight(), camera->height + 10);
    EXPECT_NEAR(camera->TargetSpeed(), 15, 0.5);

    // Stopped, it settles back on the truck and zooms in again.
    Drive({0, 0}, 5);
    EXPECT_NEAR(Offset().Length(), 0, 0.05);
    EXPECT_NEAR(camera->ViewHeight(), camera->height, 0.1);
}

TEST_F(CameraTest, NeverLosesTheTargetHoweverSuddenlyItMoves) {
    camera->smoothing = 2;  // a lazy camera...
    const struct {
        Vec2 velocity;
        double seconds;
    } moves[] = {{{60, 0}, 1}, {{-80, 30}, 0.5}, {{0, -120}, 0.4}};
    for (const auto& m : moves) {
        for (int i = 0; i < static_cast<int>(m.seconds * 60); ++i) {
            Drive(m.velocity, 1.0 / 60);
            // ...still keeps the target in the middle part of its view, every frame.
            ASSERT_LE(Offset().Length(), camera->maxLead * camera->ViewHeight() / 2 + 1e-3f);
        }
    }
}

TEST_F(CameraTest, HoldsStillWhileTheGameIsPaused) {
    Drive({10, 0}, 1);
    const Vec2 at = camera->Object().WorldPosition();
    const float height = camera->ViewHeight();
    engine.clock.SetTimeScale(0);
    engine.Frames(30);
    EXPECT_EQ(camera->Object().WorldPosition(), at);
    EXPECT_EQ(camera->ViewHeight(), height);
}

TEST_F(CameraTest, WithoutATargetItKeepsItsOwnFraming) {
    ASSERT_TRUE(LoadScene(R"({ "objects": [
      { "name": "CutScene", "position": [5, 7], "components": [ { "type": "Camera", "height": 20 } ] } ] })"))
        << Errors();
    engine.Frames(30);
    const Camera* cut = engine.scenes.Find("/CutScene")->GetComponent<Camera>();
    EXPECT_EQ(cut->Object().WorldPosition(), (Vec2{5, 7}));
    EXPECT_FLOAT_EQ(cut->ViewHeight(), 20);
}

}  // namespace
}  // namespace hr
