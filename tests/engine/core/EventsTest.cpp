#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"

namespace hr::test {
namespace {

struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    OneShotEvent* once = nullptr;
    MulticastEvent* multi = nullptr;
    void Hear() { log->push_back(id); }
    void HearAndSubscribeAgain() {
        log->push_back(id + "+");
        once->Subscribe(this, &Listener::Hear);
    }
    void HearAndRaiseAgain() {
        log->push_back(id + "!");
        once->Raise();
    }
    void HearAndUnsubscribeOther() {
        log->push_back(id + "-");
        multi->Unsubscribe(other, &Listener::Hear);
    }
    Listener* other = nullptr;
};

class Events : public ::testing::Test {
  protected:
    Events() {
        auto s = std::make_unique<Scene>("Test");
        scene = s.get();
        engine.scenes.Replace(std::move(s));
    }
    Listener& Make(const std::string& id) {
        auto& l = scene->AddRoot(id).AddComponent<Listener>();
        l.log = &log;
        l.id = id;
        l.once = &once;
        l.multi = &multi;
        return l;
    }
    Engine engine;
    Scene* scene;
    std::vector<std::string> log;
    OneShotEvent once;
    MulticastEvent multi;
};

TEST_F(Events, OneShotCallsInOrderThenForgetsEveryone) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    once.Subscribe(&a, &Listener::Hear);
    once.Subscribe(&b, &Listener::Hear);
    once.Subscribe(&a, &Listener::Hear);
    once.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
    once.Raise();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Events, OneShotSubscriberAddedDuringARaiseIsNotCalledAndIsRemoved) {
    Listener& a = Make("a");
    once.Subscribe(&a, &Listener::HearAndSubscribeAgain);
    once.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a+"}));
    EXPECT_EQ(once.Count(), 0u);
}

TEST_F(Events, OneShotRaisedAgainFromInsideARaiseFinishesTheOuterListSafely) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    once.Subscribe(&a, &Listener::HearAndRaiseAgain);
    once.Subscribe(&b, &Listener::Hear);
    once.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a!", "b"}));
    EXPECT_EQ(once.Count(), 0u);
}

TEST_F(Events, DestroyedSubscribersAreSkipped) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    once.Subscribe(&a, &Listener::Hear);
    once.Subscribe(&b, &Listener::Hear);
    multi.Subscribe(&a, &Listener::Hear);
    multi.Subscribe(&b, &Listener::Hear);
    engine.Destroy(a.Object());
    engine.Frame(1.0 / 60);
    once.Raise();
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b"}));
}

TEST_F(Events, MulticastKeepsDuplicatesAndRemovesTheLastEqualEntry) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    multi.Subscribe(&a, &Listener::Hear);
    multi.Subscribe(&b, &Listener::Hear);
    multi.Subscribe(&a, &Listener::Hear);
    multi.Unsubscribe(&a, &Listener::Hear);
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    multi.Unsubscribe(&a, &Listener::HearAndSubscribeAgain);  // not subscribed: nothing changes
    EXPECT_EQ(multi.Count(), 2u);
}

TEST_F(Events, MulticastRaiseRunsTheListAsItStoodWhenItBegan) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    a.other = &b;
    multi.Subscribe(&a, &Listener::HearAndUnsubscribeOther);
    multi.Subscribe(&b, &Listener::Hear);
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a-", "b"}));  // b was in the snapshot
    log.clear();
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a-"}));
}

TEST(MainThreadQueue, CallbacksFromOtherThreadsRunOnTheDrainingThreadInOrder) {
    MainThreadQueue q;
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&q, &seen, t] {
            for (int i = 0; i < kEach; ++i) q.Post([&seen, t, i] { seen[t].push_back(i); });
        });
    std::size_t ran = 0;
    while (ran < static_cast<std::size_t>(kThreads * kEach)) ran += q.Drain();
    for (auto& p : producers) p.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadQueue, CallbackPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue q;
    int second = 0;
    q.Post([&] { q.Post([&] { ++second; }); });
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace hr::test
