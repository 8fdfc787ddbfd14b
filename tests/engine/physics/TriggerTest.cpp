/*
 * Checks which trigger callbacks are heard, and in what order, when zones and movers meet, part,
 * are switched off or are destroyed. Listeners add lines such as "Zone enter Walker" to one list,
 * and the tests compare the whole list, so a missing, repeated or misplaced callback fails.
 * Overlaps are found by physics steps, so a change made by a test shows in the list only after
 * frames with running time. The table holds the plain sequences, and the tests after it look at
 * the moment of delivery, at callbacks that change the world and at stopped time.
 */
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace hr {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Each case builds zones and a mover in a fresh scene, runs its script, and compares every
// trigger callback heard, in order.
struct MovementCase {
    const char* name;
    // A script may also hold expectations of its own. A failed ASSERT leaves only the script, and
    // the comparison of the list still runs afterwards.
    std::function<void(PhysicsScene&)> script;
    std::vector<std::string> heard;
};

// Moves the object in a straight line and runs a frame at each position. Both ends are included,
// so 40 frames give 41 positions and as many engine frames. The count must be above zero, since t
// is divided by it.
void Walk(PhysicsScene& s, SceneObject& o, Vec2 from, Vec2 to, int frames) {
    for (int i = 0; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        o.transform.localPosition = from + (to - from) * t;
        s.engine.Frame(1.0 / 60);
    }
}

TEST(TriggerMovement, EnterAndExitOnceEachInAStableOrder) {
    const std::vector<MovementCase> cases = {
        {"passing through",
         [](PhysicsScene& s) {
             s.Zone("Zone", {0, 0});
             // Ten units in 40 parts are a quarter unit a frame, so the walker spends several
             // steps inside the zone without causing a second enter.
             Walk(s, s.Mover("Walker", {-5, 0}), {-5, 0}, {5, 0}, 40);
         },
         {"Zone enter Walker", "Walker enter Zone", "Zone exit Walker", "Walker exit Zone"}},
        {"switched on already overlapping",
         [](PhysicsScene& s) {
             s.Zone("Zone", {0, 0});
             s.Mover("Walker", {0.5f, 0});
             // The pair stays overlapped for ten frames, and enter is still heard once.
             s.engine.Frames(10);
         },
         {"Zone enter Walker", "Walker enter Zone"}},
        {"two triggers entered in one step: the one made first is heard first",
         [](PhysicsScene& s) {
             s.Zone("Older", {0.5f, 0});
             s.Zone("Newer", {-0.5f, 0});
             SceneObject& w = s.Mover("Walker", {0, 5});
             // One frame with the walker far away comes first, so that both zones are then entered
             // by the same move.
             s.engine.Frame(1.0 / 60);
             w.transform.localPosition = {0, 0};
             s.engine.Frames(3);
         },
         {"Older enter Walker", "Walker enter Older", "Newer enter Walker", "Walker enter Newer"}},
        {"walker switched off inside: the zone hears exit after the next step, and enter again later",
         [](PhysicsScene& s) {
             s.Zone("Zone", {0, 0});
             SceneObject& w = s.Mover("Walker", {0, 0});
             s.engine.Frames(3);
             w.SetActive(false);
             ASSERT_EQ(s.lines.size(), 2u) << "nothing is delivered from inside SetActive";
             // Only the zone hears this exit, because the walker's listener is on an object that
             // is no longer active.
             s.engine.Frames(3);
             w.SetActive(true);
             s.engine.Frames(3);
         },
         {"Zone enter Walker", "Walker enter Zone", "Zone exit Walker", "Zone enter Walker",
          "Walker enter Zone"}},
        {"zone switched off under the walker",
         [](PhysicsScene& s) {
             SceneObject& z = s.Zone("Zone", {0, 0});
             s.Mover("Walker", {0, 0});
             s.engine.Frames(3);
             // The mirror image of the case before: the inactive zone hears nothing and only the
             // walker is told.
             z.SetActive(false);
             s.engine.Frames(3);
         },
         {"Zone enter Walker", "Walker enter Zone", "Walker exit Zone"}},
        {"only the collider disabled: both objects stay active and both hear exit",
         [](PhysicsScene& s) {
             s.Zone("Zone", {0, 0});
             SceneObject& w = s.Mover("Walker", {0, 0});
             s.engine.Frames(3);
             // The listener sits on an object that is still active, so unlike with SetActive the
             // walker hears its own exit too.
             w.GetComponent<CircleCollider>()->SetEnabled(false);
             s.engine.Frames(3);
         },
         {"Zone enter Walker", "Walker enter Zone", "Zone exit Walker", "Walker exit Zone"}},
        {"walker destroyed inside: the zone hears exit while the walker still exists",
         [](PhysicsScene& s) {
             s.Zone("Zone", {0, 0});
             SceneObject& w = s.Mover("Walker", {0, 0});
             s.engine.Frames(3);
             s.engine.Destroy(w);
             s.engine.Frame(1.0 / 60);
             // One frame is enough to remove the walker from the scene, and it gets no exit line
             // of its own.
             EXPECT_EQ(s.Live().Find("/Walker"), nullptr);
             s.engine.Frames(3);
         },
         {"Zone enter Walker", "Walker enter Zone", "Zone exit Walker"}},
        {"switched off, then destroyed before the next step: the exit is not lost",
         [](PhysicsScene& s) {
             s.Zone("Zone", {0, 0});
             SceneObject& w = s.Mover("Walker", {0, 0});
             s.engine.Frames(3);
             w.SetActive(false);
             s.engine.Destroy(w);
             s.engine.clock.SetTimeScale(0);  // no step before the end of the frame
             // This frame takes no step but still ends, so the walker is destroyed while its exit
             // is waiting. The zone must hear it all the same.
             s.engine.Frame(1.0 / 60);
             s.engine.clock.SetTimeScale(1);
             s.engine.Frames(3);
         },
         {"Zone enter Walker", "Walker enter Zone", "Zone exit Walker"}},
        {"zone destroyed under the walker",
         [](PhysicsScene& s) {
             SceneObject& z = s.Zone("Zone", {0, 0});
             s.Mover("Walker", {0, 0});
             s.engine.Frames(3);
             s.engine.Destroy(z);
             s.engine.Frames(3);
         },
         {"Zone enter Walker", "Walker enter Zone", "Walker exit Zone"}},
        {"a static collider and a static zone never pair",
         [](PhysicsScene& s) {
             s.Zone("Zone", {0, 0});
             // The wall has no Rigidbody, so neither side of the overlap can move and no pair is
             // formed.
             s.Make("Wall", {0, 0}, [](SceneObject& o) { o.AddComponent<BoxCollider>(); });
             s.engine.Frames(3);
         },
         {}},
    };
    for (const MovementCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        c.script(s);
        EXPECT_THAT(s.lines, ElementsAreArray(c.heard));
    }
}

TEST_F(PhysicsTest, EnterIsDeliveredAfterTheStepWithTransformsWritten) {
    Zone("Zone", {0, 0});
    SceneObject& box = DynamicBox("Box", {-3, 0});
    box.GetComponent<Rigidbody>()->SetVelocity({6, 0});
    // Neither start value can come from a real enter, so a callback that never ran shows up in the
    // check on stepAtEnter.
    float xAtEnter = -100;
    std::uint64_t stepAtEnter = 0;
    auto& log = box.AddComponent<TriggerLog>();
    log.lines = &lines;
    log.onEnter = [&](Collider&) {
        xAtEnter = box.transform.localPosition.x;
        stepAtEnter = world->StepCount();
        // Changing the world from a callback must be safe: bodies come and go here.
        Mover("Spawned", {20, 20});
        // Disabling the collider inside its own enter ends the pair. Both objects stay active,
        // which is why the expected list goes on with an exit for each.
        box.GetComponent<BoxCollider>()->SetEnabled(false);
    };
    engine.Frames(60);
    ASSERT_NE(stepAtEnter, 0u);
    // Box edge at x + 0.5 touches the zone edge at -1: the object already shows where it is.
    EXPECT_GE(xAtEnter, -1.5f - 0.11f);
    EXPECT_LE(xAtEnter, -1.5f + 0.11f);
    EXPECT_THAT(lines,
                ElementsAreArray({"Zone enter Box", "Box enter Zone", "Zone exit Box", "Box exit Zone"}));
}

TEST_F(PhysicsTest, ACallbackThatEndsThePairStopsTheRestOfItsEnter) {
    // The zone's first listener switches the walker off: the walker's own listener never heard
    // enter, so it must not hear exit; the zone's listeners that heard enter hear exit once.
    SceneObject& z = Zone("Zone", {0, 0});
    // Both listeners of the zone write the same words to the same list, so if the second one were
    // reached, "Zone enter Walker" would appear twice.
    auto& second = z.AddComponent<TriggerLog>();
    second.lines = &lines;
    SceneObject& w = Mover("Walker", {0, 5});
    z.GetComponent<TriggerLog>()->onEnter = [&](Collider&) { w.SetActive(false); };
    engine.Frame(1.0 / 60);
    w.transform.localPosition = {0, 0};
    engine.Frames(3);
    EXPECT_THAT(lines, ElementsAreArray({"Zone enter Walker", "Zone exit Walker"}));
    // The ended pair must also be gone from the world's own count, not merely silent.
    EXPECT_EQ(world->OverlapCount(), 0u);
}

TEST_F(PhysicsTest, NothingIsHeardWhileTimeStandsStill) {
    Zone("Zone", {0, 0});
    SceneObject& w = Mover("Walker", {0, 5});
    engine.Frames(2);
    engine.clock.SetTimeScale(0);
    w.transform.localPosition = {0, 0};
    // Without steps the overlap is not noticed, however many frames pass. The first frame after
    // time runs again must report it, and report it once.
    engine.Frames(30);
    EXPECT_THAT(lines, IsEmpty());
    engine.clock.SetTimeScale(1);
    engine.Frame(1.0 / 60);
    EXPECT_THAT(lines, ElementsAreArray({"Zone enter Walker", "Walker enter Zone"}));
}

}  // namespace
}  // namespace hr
