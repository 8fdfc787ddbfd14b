/*
 * Joins two boxes with a revolute joint and checks its life in the physics world. A joint is
 * queued first and made with the next step, when onCreated reports its id; it goes when either
 * body is switched off. Each test queues joints from the same definition and then steps the
 * engine.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace hr {
namespace {

class JointTest : public PhysicsTest {
  protected:
    JointTest()
        : a(*DynamicBox("A", {0, 0}, 5).GetComponent<Rigidbody>()),
          b(*DynamicBox("B", {0, -1.5f}, 5).GetComponent<Rigidbody>()) {}

    RevoluteJointDef Hinge() {
        RevoluteJointDef d;
        d.bodyA = &a;
        d.bodyB = &b;
        // Both anchors name the same world point at the start: A at y 0 minus 0.75 and B at y -1.5
        // plus 0.75 both give -0.75.
        d.localAnchorA = {0, -0.75f};
        d.localAnchorB = {0, 0.75f};
        d.enableLimit = true;
        d.lowerAngle = -30;
        d.upperAngle = 30;
        d.onCreated = [this](JointId id) { created.push_back(id); };
        return d;
    }

    Rigidbody& a;
    Rigidbody& b;
    std::vector<JointId> created;
};

TEST_F(JointTest, MadeAfterTheNextStepAndHeldWithinItsLimits) {
    a.SetKinematic(true);  // a fixed post for B to swing on
    const JointId id = world->QueueRevoluteJoint(Hinge());
    EXPECT_TRUE(world->JointPending(id));
    EXPECT_FALSE(world->JointExists(id));
    EXPECT_TRUE(created.empty());
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(world->JointExists(id));
    EXPECT_EQ(created, std::vector<JointId>{id});

    for (int i = 0; i < 120; ++i) {
        // The torque is added anew before every frame, to keep B pressed against the limit.
        b.AddTorque(60);
        engine.Frame(1.0 / 60);
    }
    EXPECT_LE(world->JointAngle(id), 31);
    EXPECT_GE(world->JointAngle(id), 29) << "the torque drives it against the upper limit";
    const Vec2 anchorA = a.WorldPoint({0, -0.75f});
    const Vec2 anchorB = b.WorldPoint({0, 0.75f});
    EXPECT_LT((anchorA - anchorB).Length(), 0.02f);
    engine.Frames(10);
    EXPECT_EQ(created.size(), 1u) << "told once";
}

TEST_F(JointTest, GoesWithEitherBody) {
    for (Rigidbody* gone : {&a, &b}) {
        SCOPED_TRACE(gone->Object().name);
        const JointId id = world->QueueRevoluteJoint(Hinge());
        engine.Frame(1.0 / 60);
        ASSERT_TRUE(world->JointExists(id));
        gone->Object().SetActive(false);
        // Checked with no frame in between: the joint goes at once with the body.
        EXPECT_FALSE(world->JointExists(id));
        EXPECT_EQ(world->JointCount(), 0u);
        engine.Frames(3);
        gone->Object().SetActive(true);
        engine.Frames(3);
        EXPECT_EQ(world->JointCount(), 0u) << "a body made again does not bring the joint back";
    }
}

TEST_F(JointTest, NotMadeWhenABodyIsGoneBeforeTheStepOrTheRequestIsWithdrawn) {
    const JointId lost = world->QueueRevoluteJoint(Hinge());
    const JointId withdrawn = world->QueueRevoluteJoint(Hinge());
    world->DestroyJoint(withdrawn);
    // B is off during the step that would make the joint; its return must not revive the request.
    b.Object().SetActive(false);
    engine.Frame(1.0 / 60);
    b.Object().SetActive(true);
    engine.Frames(2);
    EXPECT_FALSE(world->JointExists(lost));
    EXPECT_FALSE(world->JointPending(lost));
    EXPECT_FALSE(world->JointExists(withdrawn));
    EXPECT_TRUE(created.empty());
}

}  // namespace
}  // namespace hr
