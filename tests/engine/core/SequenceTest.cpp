/*
 * Checks when sequences resume and what ends them, by stepping an engine in frames of 1/60 s. The
 * fixture puts one Stepper on one object in an otherwise empty scene; its sequences add a word to
 * a list at each step, so the list shows how far they got. Waits are counted in frames: the tests
 * check the frame before a wait is due as well as the frame on which it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Probe.h"

namespace hr::test {
namespace {

struct Stepper : Component {
    std::vector<std::string> steps;
    // The body up to the first co_await runs inside StartSequence. The three words mark the start,
    // the end of the timed wait and the frame after it.
    Sequence Run(double wait) {
        steps.push_back("first");
        co_await WaitSeconds{wait};
        steps.push_back("second");
        co_await NextFrame{};
        steps.push_back("third");
    }
    Sequence HideSelfThenContinue() {
        steps.push_back("before");
        Object().SetActive(false);
        steps.push_back("after hide");  // runs: the sequence ends at its next wait
        co_await NextFrame{};
        steps.push_back("never");
    }
};

class Sequences : public ::testing::Test {
  protected:
    Sequences() {
        auto s = std::make_unique<Scene>("Test");
        // Taken before the move, since the scene manager owns the scene from the next line on. The
        // raw pointers below are valid only while that scene lives.
        scene = s.get();
        engine.scenes.Replace(std::move(s));
        obj = &scene->AddRoot("Owner");
        stepper = &obj->AddComponent<Stepper>();
    }
    static constexpr double kDt = 1.0 / 60;
    Engine engine;
    Scene* scene;
    SceneObject* obj;
    Stepper* stepper;
};

TEST_F(Sequences, FirstStepRunsInsideTheStartingCallThenWaitsInGameTime) {
    stepper->StartSequence(stepper->Run(1.0));
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"first"}));
    engine.Frames(59, kDt);
    EXPECT_EQ(stepper->steps.size(), 1u);
    engine.Frame(kDt);  // 60 frames = 1 s
    EXPECT_EQ(stepper->steps.back(), "second");
    engine.Frame(kDt);
    EXPECT_EQ(stepper->steps.back(), "third");
    EXPECT_EQ(stepper->RunningSequences(), 0u);
}

// The 1 s wait needs 60 running frames: 30 before the pause and 30 after it. The 600 frames at
// scale zero count for nothing, so frame 29 after the pause is still too early.
TEST_F(Sequences, TimeScaleZeroHoldsTheWaitAndOneResumesIt) {
    stepper->StartSequence(stepper->Run(1.0));
    engine.Frames(30, kDt);
    engine.clock.SetTimeScale(0);
    engine.Frames(600, kDt);
    EXPECT_EQ(stepper->steps.size(), 1u);
    engine.clock.SetTimeScale(1);
    engine.Frames(29, kDt);
    EXPECT_EQ(stepper->steps.size(), 1u);
    engine.Frame(kDt);
    EXPECT_EQ(stepper->steps.back(), "second");
}

TEST_F(Sequences, WaitOfZeroMeansTheNextFrame) {
    stepper->StartSequence(stepper->Run(0.0));
    EXPECT_EQ(stepper->steps.size(), 1u);
    engine.Frame(kDt);
    EXPECT_EQ(stepper->steps.back(), "second");
}

TEST_F(Sequences, DeactivatingTheOwnerEndsItWithoutCleanUp) {
    stepper->StartSequence(stepper->Run(1.0));
    stepper->StartSequence(stepper->Run(2.0));
    // Hiding the object drops both sequences at once, before any frame runs; each has only done
    // its first step.
    obj->SetActive(false);
    EXPECT_EQ(stepper->RunningSequences(), 0u);
    obj->SetActive(true);  // showing it again does not bring them back
    engine.Frames(200, kDt);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"first", "first"}));
}

TEST_F(Sequences, DisablingOnlyTheComponentKeepsThemRunning) {
    stepper->StartSequence(stepper->Run(0.5));
    // Unlike hiding the object, this leaves the sequence alone, and the 0.5 s wait still ends
    // after 30 frames.
    stepper->SetEnabled(false);
    engine.Frames(30, kDt);
    EXPECT_EQ(stepper->steps.back(), "second");
}

TEST_F(Sequences, DestroyingTheOwnerEndsThem) {
    stepper->StartSequence(stepper->Run(0.5));
    engine.Destroy(*obj);
    // The count is read after one more frame, by which time the destroyed owner must have left
    // nothing in the scheduler.
    engine.Frame(kDt);
    EXPECT_EQ(engine.scheduler.Count(), 0u);
    engine.Frames(60, kDt);  // nothing left to resume; ASan would catch a dangling frame
}

TEST_F(Sequences, ASequenceThatHidesItsOwnObjectEndsAtItsNextWait) {
    stepper->StartSequence(stepper->HideSelfThenContinue());
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"before", "after hide"}));
    // The object is active again before the next frame, yet "never" must not appear: hiding ended
    // the sequence for good.
    obj->SetActive(true);
    engine.Frames(3, kDt);
    EXPECT_EQ(stepper->steps.size(), 2u);
}

TEST_F(Sequences, InvokeCallsLaterInGameTime) {
    int calls = 0;
    // 0.25 s is 15 frames of 1/60 s, so 14 are too few and the next one makes the call.
    stepper->Invoke([&] { ++calls; }, 0.25);
    engine.Frames(14, kDt);
    EXPECT_EQ(calls, 0);
    engine.Frame(kDt);
    EXPECT_EQ(calls, 1);
}

TEST_F(Sequences, ManyLongWaitsDoNotDriftAcrossSummedFrames) {
    // 4 s at 60 fps is exactly 240 frames even though 240 * (1/60) is not exact in binary.
    stepper->StartSequence(stepper->Run(4.0));
    engine.Frames(239, kDt);
    EXPECT_EQ(stepper->steps.size(), 1u);
    engine.Frame(kDt);
    EXPECT_EQ(stepper->steps.size(), 2u);
}

}  // namespace
}  // namespace hr::test
