// The session context: services by type, required, made once on first use or found, replaced
// whole, ended newest first; contexts nest; an engine joins the context it is made in and
// leaves it again. The engine: a component reaches it through its object, its hooks can be
// removed, its own services end with it.
#include "engine/core/SessionContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace hr {
namespace {

// Starts at 0, so a value of 0 tells a newly made counter from one a test has already written to.
struct Counter {
    int value = 0;
};
// Writes into the test's list when it ends.
template <int N>
struct Noted {
    // The number N makes each Noted<N> a type of its own, so one context can hold several side by
    // side. The list must outlive the service; while the pointer is null, the end goes unrecorded.
    std::vector<std::string>* ended = nullptr;
    ~Noted() {
        if (ended) ended->push_back("service " + std::to_string(N));
    }
};
// A service whose end reaches for another, as a component's shutdown does.
struct ReachesOut {
    // Asks for a service while another is being ended. GetOrCreate may have to make the Counter at
    // that moment, so the context must still answer during its own teardown.
    ~ReachesOut() { SessionContext::Current().GetOrCreate<Counter>().value = 7; }
};

// Find before the first use gives null and leaves the table as it was; from GetOrCreate on, every
// way of asking leads to the same object.
TEST(SessionContextTest, AServiceIsMadeOnceOnFirstUseAndFindNeverMakesOne) {
    SessionContext c;
    EXPECT_EQ(c.Find<Counter>(), nullptr);
    Counter& first = c.GetOrCreate<Counter>();
    first.value = 3;
    EXPECT_EQ(&c.GetOrCreate<Counter>(), &first);
    EXPECT_EQ(c.Find<Counter>(), &first);
    EXPECT_EQ(c.Find<const Counter>(), &first) << "const or not, one type";
}

TEST(SessionContextTest, RequireStopsNamingTheMissingServiceAndTheLineThatAsked) {
    SessionContext c;
    // The death test runs the failing call in a child process, so `c` is still usable afterwards.
    // The pattern leaves room for the way a compiler writes the type's name and for the path in
    // front of the file name.
    EXPECT_DEATH(c.Require<Counter>(),
                 "the session has no hr::.*Counter, which .* \\(.*SessionContextTest.cpp:[0-9]+\\) requires");
    c.Emplace<Counter>().value = 5;
    EXPECT_EQ(c.Require<Counter>().value, 5);
    const SessionContext& seen = c;
    EXPECT_EQ(&seen.Require<Counter>(), c.Find<Counter>()) << "a const table requires too";
}

TEST(SessionContextTest, ProvideReplacesTheServiceWholeAndEndsTheOldOne) {
    std::vector<std::string> ended;
    SessionContext c;
    // `ended` is declared before the context and so outlives it. The first service ends when
    // Provide puts the second in its place, giving one entry; Remove ends the second, giving two.
    c.Emplace<Noted<1>>().ended = &ended;
    c.Provide(std::make_unique<Noted<1>>()).ended = &ended;
    EXPECT_EQ(ended, std::vector<std::string>{"service 1"});
    c.Remove<Noted<1>>();
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(c.Find<Noted<1>>(), nullptr);
}

TEST(SessionContextTest, ServicesEndNewestFirstAndOneMayReachForAnotherAsItEnds) {
    // Stands outside the block, because the services write to it while the context is being
    // destroyed at the block's end.
    std::vector<std::string> ended;
    {
        SessionContext c;
        c.GetOrCreate<Noted<1>>().ended = &ended;
        c.GetOrCreate<Noted<2>>().ended = &ended;
        // Made between 2 and 3, so its turn comes after "service 3". The entries for 2 and 1 show
        // that the teardown went on after it reached for a Counter.
        c.GetOrCreate<ReachesOut>();
        c.GetOrCreate<Noted<3>>().ended = &ended;
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"service 3", "service 2", "service 1"}));
}

TEST(SessionContextTest, ContextsNestAndTheOuterComesBackAsItWas) {
    // No context is made here first, so this is whichever one is current when the test begins. Its
    // counter is set to 1 outright and does not depend on an earlier value.
    SessionContext& outer = SessionContext::Current();
    outer.GetOrCreate<Counter>().value = 1;
    {
        SessionContext inner;
        EXPECT_EQ(&SessionContext::Current(), &inner);
        // 0 and not 1: an inner context makes its own service and does not look in the outer one.
        EXPECT_EQ(inner.GetOrCreate<Counter>().value, 0);
        inner.GetOrCreate<Counter>().value = 2;
    }
    EXPECT_EQ(&SessionContext::Current(), &outer);
    EXPECT_EQ(outer.GetOrCreate<Counter>().value, 1);
}

TEST(SessionContextTest, AnAttachedServiceIsNeverEndedByTheContext) {
    std::vector<std::string> ended;
    // Declared before the context, so it outlives it; an attached service stays in its owner's
    // hands.
    Noted<4> mine;
    mine.ended = &ended;
    {
        SessionContext c;
        c.Attach(mine);
        EXPECT_EQ(c.Find<Noted<4>>(), &mine);
        // Same type, different object: Detach goes by the object, not by the type alone. Its own
        // `ended` is null, so its end adds nothing to the list.
        Noted<4> other;
        c.Detach(other);
        EXPECT_EQ(c.Find<Noted<4>>(), &mine) << "detaching another leaves it";
    }
    EXPECT_TRUE(ended.empty()) << "the context did not end what it did not own";
    mine.ended = nullptr;
}

TEST(SessionContextTest, AnEngineJoinsItsContextAndHandsBackTheOneBefore) {
    SessionContext c;
    EXPECT_EQ(c.Find<Engine>(), nullptr);
    {
        // Takes no argument and so joins the context that is current, which is `c`.
        Engine outer;
        EXPECT_EQ(c.Find<Engine>(), &outer);
        EXPECT_EQ(&outer.Session(), &c);
        {
            Engine inner;
            // The newest engine is the one found; when it ends, the one before it is found again.
            EXPECT_EQ(c.Find<Engine>(), &inner);
        }
        EXPECT_EQ(c.Find<Engine>(), &outer);
        {
            SessionContext other;
            EXPECT_EQ(other.Find<Engine>(), nullptr) << "another session has no engine yet";
            // `other` is the current context here, yet the engine joins the one it was given.
            Engine mine(c);
            EXPECT_EQ(&mine.Session(), &c) << "an engine may be made for a session that is not current";
        }
    }
    EXPECT_EQ(c.Find<Engine>(), nullptr);
}

TEST(SessionContextTest, TimedSequencesWaitFromWhenTheySuspendWithNoSchedulerToAsk) {
    SessionContext c;
    Engine engine;
    engine.scenes.Replace(std::make_unique<Scene>("S"));
    struct Waiter : Component {
        int steps = 0;
        Sequence Run() {
            // Runs at once inside StartSequence, up to the first co_await, which is why steps is 1
            // before another frame has passed.
            ++steps;
            co_await WaitSeconds{0.5};
            ++steps;
            co_await NextFrame{};
            ++steps;
        }
    };
    // Thirty frames make half a second. If the wait of 0.5 s were measured from zero it would be
    // over already; measured from the start it needs 30 more frames, so 29 leave steps at 1 and
    // the next brings it to 2.
    engine.Frames(30);  // half a second in: the wait counts from the start, not from zero
    auto& w = engine.scenes.Active()->AddRoot("W").AddComponent<Waiter>();
    w.StartSequence(w.Run());
    EXPECT_EQ(w.steps, 1);
    engine.Frames(29);
    EXPECT_EQ(w.steps, 1);
    engine.Frames(1);
    EXPECT_EQ(w.steps, 2);
    engine.Frames(1);
    EXPECT_EQ(w.steps, 3);
}

struct Stepper : Component {
    Sequence Run() {
        // Never finishes by itself, so a scheduler that took it still counts it when the test
        // looks.
        for (;;) co_await NextFrame{};
    }
};

TEST(EngineReach, AComponentReachesTheEngineThatRunsItsSceneThroughItsObject) {
    SessionContext c;
    // Since `b` is the newer engine, asking the session would give `b`. That inA gets `a` shows
    // that the way leads through the object and its scene.
    Engine a, b;  // two engines of one session, each running a scene of its own
    a.scenes.Replace(std::make_unique<Scene>("A"));
    b.scenes.Replace(std::make_unique<Scene>("B"));
    auto& inA = a.scenes.Active()->AddRoot("X").AddChild("Deep").AddComponent<Stepper>();
    auto& inB = b.scenes.Active()->AddRoot("X").AddComponent<Stepper>();
    auto& kept = b.scenes.Persistent().AddRoot("Kept").AddComponent<Stepper>();
    EXPECT_EQ(&inA.Engine(), &a);
    EXPECT_EQ(&inB.Engine(), &b);
    EXPECT_EQ(&kept.Engine(), &b) << "persistent objects belong to their engine too";
    EXPECT_EQ(a.scenes.Active()->Engine(), static_cast<FrameServices*>(&a)) << "a scene knows its engine";
    inB.StartSequence(inB.Run());
    EXPECT_EQ(b.scheduler.Count(), 1u);
    EXPECT_EQ(a.scheduler.Count(), 0u) << "a sequence runs in its own engine's scheduler";
    inA.Object().SetActive(false);
    EXPECT_EQ(&inA.Engine(), &a) << "an inactive object still knows its engine";

    // Built directly and put in no scene. FindEngine answers null, StartSequence drops the
    // sequence, and Engine() stops the program with the object's path.
    SceneObject loose("Loose");
    auto& alone = loose.AddComponent<Stepper>();
    EXPECT_EQ(alone.FindEngine(), nullptr);
    alone.StartSequence(alone.Run());
    EXPECT_EQ(alone.RunningSequences(), 0u) << "no engine, no sequence";
    EXPECT_DEATH(alone.Engine(),
                 "on /Loose asked for its engine, but the object is in no scene that an engine runs");
}

TEST(EngineHooks, AHookIsRemovedByItsIdEvenFromInsideAHook) {
    SessionContext c;
    Engine engine;
    int fixed = 0, late = 0, other = 0;
    // Declared before the hook and captured by reference, because the id is known only once
    // AddFixedHook has returned. A copy would keep the 0.
    Engine::HookId self = 0;
    self = engine.AddFixedHook([&](double) {
        if (++fixed == 2) engine.RemoveHook(self);
    });
    const Engine::HookId lateHook = engine.AddLateHook([&](double) { ++late; });
    engine.AddFixedHook([&](double) { ++other; });
    EXPECT_NE(self, lateHook);
    engine.Frames(5);
    EXPECT_EQ(fixed, 2) << "removed from inside itself, it is not called again";
    // One call in each of the five frames, including the second, in which the hook ahead of it
    // removed itself.
    EXPECT_EQ(other, 5) << "the hooks after it still run";
    engine.RemoveHook(lateHook);
    engine.RemoveHook(lateHook);  // twice, or an unknown id: ignored
    engine.RemoveHook(12345);
    engine.Frames(2);
    // Still 5 after two more frames, while `other` went on to 7.
    EXPECT_EQ(late, 5);
    EXPECT_EQ(other, 7);
}

TEST(EngineServices, AnEnginesOwnServicesEndWithItAfterItsScenes) {
    SessionContext c;
    std::vector<std::string> ended;
    struct Watch : Component {
        std::vector<std::string>* ended = nullptr;
        // Does not check for null, so `ended` must be set before the scene ends.
        void OnDestroy() override { ended->push_back("scene object"); }
    };
    {
        Engine engine;
        engine.scenes.Replace(std::make_unique<Scene>("S"));
        engine.scenes.Active()->AddRoot("W").AddComponent<Watch>().ended = &ended;
        engine.services.GetOrCreate<Noted<5>>().ended = &ended;
        EXPECT_EQ(c.Find<Noted<5>>(), nullptr) << "the engine's table, not the session's";
    }
    // A component's OnDestroy can therefore still use the engine's services.
    EXPECT_EQ(ended, (std::vector<std::string>{"scene object", "service 5"}));
}

}  // namespace
}  // namespace hr
