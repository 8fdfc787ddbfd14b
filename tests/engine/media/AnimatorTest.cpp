/*
 * Runs Animator components from scenes written as JSON and checks the state, the time in it and
 * the poses that reach the transforms. The fixture loads one scene with a door, a driver and a
 * beacon, runs a single frame to start them, and keeps a pointer to each animator. A test then
 * sets triggers or booleans, steps the engine in fixed steps and reads the result back from the
 * scene. The load test at the end stands apart: it makes a new engine for each broken state list
 * and expects the load to fail with a message that names the place.
 */
#include "engine/media/Animator.h"

#include "tests/engine/media/MediaFixture.h"

namespace hr {
namespace {

// A truck door: closed until "open", swings to 90 degrees over 0.5 s, stays open until "close",
// swings back. The driver inside sits down while the bool "drive" is true.
constexpr const char* kTruck = R"({ "objects": [
    { "name": "Truck", "components": [
        { "type": "Animator", "states": [
            { "name": "Closed", "transitions": [ { "to": "Opening", "trigger": "open" } ] },
            { "name": "Opening", "length": 0.5, "next": "Open",
              "tracks": [ { "path": "Door", "rotation": [[0, 0], [0.5, 90]] },
                          { "path": "Door/Handle", "position": [[0, 0, 0], [0.25, 1, 2], [0.5, 1, 4]] } ] },
            { "name": "Open", "transitions": [ { "to": "Closing", "trigger": "close" } ] },
            { "name": "Closing", "length": 0.5, "next": "Closed",
              "tracks": [ { "path": "Door", "rotation": [[0, 90], [0.5, 0]] } ] } ] } ],
      "children": [ { "name": "Door", "children": [ { "name": "Handle" } ] } ] },
    { "name": "Driver", "components": [
        { "type": "Animator", "states": [
            { "name": "Stand", "transitions": [ { "to": "Sit", "bool": "drive" } ] },
            { "name": "Sit", "length": 0.25, "tracks": [ { "path": "", "position": [[0, 0, 0], [0.25, 0, -1]] } ],
              "transitions": [ { "to": "Stand", "bool": "drive", "value": false } ] } ] } ] },
    { "name": "Beacon", "components": [
        { "type": "Animator", "states": [
            { "name": "Spin", "length": 1, "loop": true, "tracks": [ { "path": "", "rotation": [[0, 0], [1, 360]] } ] } ] } ] }
  ] })";

class AnimatorTest : public MediaFixture {
  protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so the tests can use the
        // three pointers without checking them.
        ASSERT_TRUE(LoadScene(kTruck)) << Errors();
        door = Live().Find("/Truck")->GetComponent<Animator>();
        driver = Live().Find("/Driver")->GetComponent<Animator>();
        beacon = Live().Find("/Beacon")->GetComponent<Animator>();
        // This frame counts towards the clips as well: the beacon is already 0.125 s into its spin
        // when a test begins.
        engine.Frame(kStep);  // started
    }
    float DoorAngle() { return Live().Find("/Truck/Door")->transform.localRotation; }
    static constexpr double kStep = 0.125;  // exact in binary, so times and poses are exact

    Animator* door = nullptr;
    Animator* driver = nullptr;
    Animator* beacon = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipPosesChildrenAndMovesOnAtItsEnd) {
    EXPECT_EQ(door->StateName(), "Closed");
    door->SetTrigger("open");
    struct Step {
        const char* state;
        double time;
        float angle;
        Vec2 handle;
    };
    // The first frame only enters Opening, at time 0. At 0.125 s a quarter of the swing is done,
    // 22.5 of 90 degrees, and the handle is halfway to its key at 0.25 s, (0.5, 1). At 0.375 s it
    // is halfway between (1, 2) and (1, 4). The frame that reaches 0.5 s moves on to Open at time
    // 0 with the last pose applied, and Open, having no tracks, leaves it there.
    const Step steps[] = {
        {"Opening", 0.0, 0, {0, 0}},   {"Opening", 0.125, 22.5f, {0.5f, 1}},
        {"Opening", 0.25, 45, {1, 2}}, {"Opening", 0.375, 67.5f, {1, 3}},
        {"Open", 0.0, 90, {1, 4}},     {"Open", 0.125, 90, {1, 4}},
    };
    for (const Step& s : steps) {
        engine.Frame(kStep);
        SCOPED_TRACE(testing::Message() << s.state << " at " << s.time);
        EXPECT_EQ(door->StateName(), s.state);
        EXPECT_DOUBLE_EQ(door->StateTime(), s.time);
        EXPECT_FLOAT_EQ(DoorAngle(), s.angle);
        EXPECT_EQ(Live().Find("/Truck/Door/Handle")->transform.localPosition, s.handle);
    }
    EXPECT_FALSE(door->IsTriggerSet("open")) << "the transition used the trigger up";

    door->SetTrigger("close");
    // One frame to enter Closing and four to play its 0.5 s; the sixth is spent in Closed.
    engine.Frames(6, kStep);
    EXPECT_EQ(door->StateName(), "Closed");
    EXPECT_FLOAT_EQ(DoorAngle(), 0);
    EXPECT_EQ(door->TriggerHistory(), (std::vector<std::string>{"open", "close"}));
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatUsesItUnlessReset) {
    // Some state does use "close", so the name is known and the trigger stays set until the door
    // gets there.
    door->SetTrigger("close");  // nothing in Closed uses it yet
    engine.Frames(3, kStep);
    EXPECT_EQ(door->StateName(), "Closed");
    EXPECT_TRUE(door->IsTriggerSet("close"));
    door->SetTrigger("open");
    // The first frame enters Opening and the fifth reaches Open. The trigger still waiting there
    // takes the door out again by the sixth.
    engine.Frames(6, kStep);  // opened, and at once on its way back
    EXPECT_EQ(door->StateName(), "Closing");

    // Goes straight to the state, with no transition needed. From Closed, "open" would take effect
    // on the next frame, so staying there shows that the reset removed it.
    door->Play("Closed");
    door->SetTrigger("open");
    door->ResetTrigger("open");
    engine.Frames(3, kStep);
    EXPECT_EQ(door->StateName(), "Closed");
}

TEST_F(AnimatorTest, BooleansLeadBothWaysAndHoldTheLastPose) {
    EXPECT_FALSE(driver->GetBool("drive"));
    driver->SetBool("drive", true);
    EXPECT_TRUE(driver->GetBool("drive"));
    // The first frame enters Sit at time 0 and four more bring it to 0.5 s. The clip is only 0.25
    // s long, but the state has neither a loop nor a next, so it stays and holds the pose of the
    // last key, (0, -1).
    engine.Frames(5, kStep);
    EXPECT_EQ(driver->StateName(), "Sit");
    EXPECT_DOUBLE_EQ(driver->StateTime(), 0.5) << "time in state runs on past the clip";
    EXPECT_EQ(Live().Find("/Driver")->transform.localPosition, Vec2(0, -1));

    // The way back is a transition with "value": false, so clearing the boolean is enough and one
    // frame takes it.
    driver->SetBool("drive", false);
    engine.Frame(kStep);
    EXPECT_EQ(driver->StateName(), "Stand");
}

TEST_F(AnimatorTest, LoopingClipWrapsAndTimeScaleZeroHoldsIt) {
    // With the fixture's own frame this makes ten steps of 0.125 s. The clip lasts 1 s, so 1.25 s
    // wraps to 0.25 s, a quarter of 360 degrees.
    engine.Frames(9, kStep);  // 1.25 s into the spin
    EXPECT_FLOAT_EQ(Live().Find("/Beacon")->transform.localRotation, 90);
    // Frames still run at scale 0, but no time passes in the clips, so twenty of them leave the
    // angle at 90.
    engine.clock.SetTimeScale(0);
    engine.Frames(20, kStep);
    EXPECT_FLOAT_EQ(Live().Find("/Beacon")->transform.localRotation, 90);
    door->SetTrigger("open");
    engine.Frames(20, kStep);
    EXPECT_EQ(door->StateName(), "Opening") << "a transition still happens; the clip does not run";
    // Opening was entered at time 0 and stays there, on its first key.
    EXPECT_FLOAT_EQ(DoorAngle(), 0);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndStandInsStaySilent) {
    door->SetTrigger("opne");
    // The same unknown name again must not add a second line to the log.
    door->SetTrigger("opne");
    door->Play("Ajar");
    EXPECT_EQ(log.Count("Animator /Truck: no transition uses the trigger 'opne'"), 1);
    EXPECT_TRUE(log.Contains("Animator /Truck: no state named 'Ajar'"));

    // An animator with no states only keeps its parameters, as a placeholder figure needs.
    SceneObject& figure = Add("Figure");
    // Has no states, so nothing could use "wave". The same call that is logged for the truck must
    // stay silent here, while the boolean is still kept.
    auto& stub = figure.AddComponent<Animator>();
    stub.SetBool("drive", true);
    stub.SetTrigger("wave");
    engine.Frame(kStep);
    EXPECT_TRUE(stub.GetBool("drive"));
    EXPECT_EQ(stub.StateName(), "");
    EXPECT_FALSE(log.Contains("/Figure"));
}

TEST(AnimatorLoad, BadStateDataIsReportedWithItsPath) {
    struct Case {
        // Pasted in as the "states" of an Animator on the object Box, which has one child, Arm.
        const char* states;
        // The path below "Animator." at which the error must be reported, with list positions
        // counted from 0.
        const char* where;
        const char* message;
    };
    // Each list should fail for one reason. The tracks with bad keys name Arm, which exists, so
    // they fail on the keys and not on the path; only the 'Lid' case names a child that is absent.
    const Case cases[] = {
        {R"([ { "name": "A", "next": "B" } ])", "states[0].next", "no state named 'B'"},
        {R"([ { "name": "A", "transitions": [ { "to": "C", "trigger": "t" } ] } ])",
         "states[0].transitions[0]", "no state named 'C'"},
        {R"([ { "name": "A", "transitions": [ { "to": "A" } ] } ])", "states[0].transitions[0]",
         "needs a \"trigger\" or a \"bool\""},
        {R"([ { "name": "A", "transitions": [ { "to": "A", "trigger": "t", "bool": "b" } ] } ])",
         "states[0].transitions[0]", "and only one"},
        {R"([ { "name": "A", "transitions": [ { "to": "A", "bool": "b" } ] } ])", "states[0].transitions[0]",
         "cannot lead back to its own state"},
        {R"([ { "name": "A" }, { "name": "A" } ])", "states[1].name", "two states are named 'A'"},
        {R"([ { "length": 1 } ])", "states[0].name", "a state needs a name"},
        {R"([ { "name": "A", "length": -1 } ])", "states[0].length",
         "the number -1 is below 0, the least it may be"},
        {R"([ { "name": "A", "loop": true, "next": "A" } ])", "states[0].next", "either loops or moves on"},
        {R"([ { "name": "A", "tracks": [ { "path": "Lid" } ] } ])", "states[0].tracks[0]",
         "no child 'Lid' under /Box"},
        {R"([ { "name": "A", "tracks": [ { "path": "Arm", "rotation": [[1, 0], [0.5, 9]] } ] } ])",
         "states[0].tracks[0].rotation[1]", "key times must not go back"},
        {R"([ { "name": "A", "tracks": [ { "path": "Arm", "position": [[0, 1]] } ] } ])",
         "states[0].tracks[0].position[0]", "[time, x, y]"},
        {R"([ { "name": "A", "speed": 2 } ])", "states[0].speed", "unknown field of AnimatorState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states);
        // Declared before the engine, so it is still there while the engine shuts down.
        LogCapture log;
        Engine engine;
        RegisterMediaComponents(engine.registry);
        // Starting from a std::string makes the + signs join text; two plain literals could not be
        // added.
        const std::string text =
            std::string(R"({ "objects": [ { "name": "Box", "children": [ { "name": "Arm" } ],
            "components": [ { "type": "Animator", "states": )") +
            c.states + " } ] } ] }";
        std::vector<LoadError> errors;
        EXPECT_EQ(SceneLoader(engine.registry).LoadText(text, "box.json", "Test", errors), nullptr);
        ASSERT_FALSE(errors.empty());
        // Only the first error is looked at, so it must be the one the case is about; others may
        // follow it. File, path and message are searched for separately, which leaves the wording
        // between them free.
        const std::string e = errors[0].ToString();
        EXPECT_NE(e.find("box.json"), std::string::npos) << e;
        EXPECT_NE(e.find("/Box: Animator." + std::string(c.where)), std::string::npos) << e;
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
    }
}

}  // namespace
}  // namespace hr
