// The session context: services by type, required, made once on first use or found, replaced
// whole, ended newest first; contexts nest; an engine joins the context it is made in and
// leaves it again.
#include "engine/core/SessionContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace hr {
namespace {

struct Counter {
    int value = 0;
};
// Writes into the test's list when it ends.
template <int N>
struct Noted {
    std::vector<std::string>* ended = nullptr;
    ~Noted() {
        if (ended) ended->push_back("service " + std::to_string(N));
    }
};
// A service whose end reaches for another, as a component's shutdown does.
struct ReachesOut {
    ~ReachesOut() { SessionContext::Current().GetOrCreate<Counter>().value = 7; }
};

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
    c.Emplace<Noted<1>>().ended = &ended;
    c.Provide(std::make_unique<Noted<1>>()).ended = &ended;
    EXPECT_EQ(ended, std::vector<std::string>{"service 1"});
    c.Remove<Noted<1>>();
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(c.Find<Noted<1>>(), nullptr);
}

TEST(SessionContextTest, ServicesEndNewestFirstAndOneMayReachForAnotherAsItEnds) {
    std::vector<std::string> ended;
    {
        SessionContext c;
        c.GetOrCreate<Noted<1>>().ended = &ended;
        c.GetOrCreate<Noted<2>>().ended = &ended;
        c.GetOrCreate<ReachesOut>();
        c.GetOrCreate<Noted<3>>().ended = &ended;
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"service 3", "service 2", "service 1"}));
}

TEST(SessionContextTest, ContextsNestAndTheOuterComesBackAsItWas) {
    SessionContext& outer = SessionContext::Current();
    outer.GetOrCreate<Counter>().value = 1;
    {
        SessionContext inner;
        EXPECT_EQ(&SessionContext::Current(), &inner);
        EXPECT_EQ(inner.GetOrCreate<Counter>().value, 0);
        inner.GetOrCreate<Counter>().value = 2;
    }
    EXPECT_EQ(&SessionContext::Current(), &outer);
    EXPECT_EQ(outer.GetOrCreate<Counter>().value, 1);
}

TEST(SessionContextTest, AnAttachedServiceIsNeverEndedByTheContext) {
    std::vector<std::string> ended;
    Noted<4> mine;
    mine.ended = &ended;
    {
        SessionContext c;
        c.Attach(mine);
        EXPECT_EQ(c.Find<Noted<4>>(), &mine);
        Noted<4> other;
        c.Detach(other);
        EXPECT_EQ(c.Find<Noted<4>>(), &mine) << "detaching another leaves it";
    }
    EXPECT_TRUE(ended.empty()) << "the context did not end what it did not own";
    mine.ended = nullptr;
}

TEST(SessionContextTest, AnEngineJoinsItsContextAndHandsBackTheOneBefore) {
    SessionContext c;
    EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
    {
        Engine outer;
        EXPECT_EQ(&Engine::Current(), &outer);
        EXPECT_EQ(&outer.Context(), &c);
        {
            Engine inner;
            EXPECT_EQ(&Engine::Current(), &inner);
        }
        EXPECT_EQ(&Engine::Current(), &outer);
        {
            SessionContext other;
            EXPECT_EQ(Engine::CurrentOrNull(), nullptr) << "another session has no engine yet";
        }
    }
    EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

TEST(SessionContextTest, TimedSequencesWaitFromWhenTheySuspendWithNoSchedulerToAsk) {
    SessionContext c;
    Engine engine;
    engine.scenes.Replace(std::make_unique<Scene>("S"));
    struct Waiter : Component {
        int steps = 0;
        Sequence Run() {
            ++steps;
            co_await WaitSeconds{0.5};
            ++steps;
            co_await NextFrame{};
            ++steps;
        }
    };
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

}  // namespace
}  // namespace hr
