/*
 * Checks the two event types and the main-thread queue by recording who was called, and in what
 * order, in one shared string log. Listener components append their id with a suffix that tells
 * which handler ran, and some handlers change or raise the event while it is being raised. The
 * cases fix the rules for order, duplicates, re-entry and dead owners. The queue tests need no
 * engine: callbacks are posted from several threads, or from inside a callback, and run by Drain
 * on the calling thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"

namespace hr::test {
namespace {

// The pointers are borrowed from the fixture and filled in by Make, so a listener built any other
// way must set those its handlers use. The suffixes in the log are "+" for subscribing again, "!"
// for raising again and "-" for unsubscribing another.
struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    OneShotEvent<>* once = nullptr;
    MulticastEvent<>* multi = nullptr;
    Listener* other = nullptr;
    void Hear() { log->push_back(id); }
    // Subscribes to both events, whichever one is being raised, so a test of one has to clear what
    // was left in the other.
    void HearAndSubscribeAgain() {
        log->push_back(id + "+");
        once->Subscribe(this, &Listener::Hear);
        multi->Subscribe(this, &Listener::Hear);
    }
    // Raises the one-shot event even when called from the multicast one.
    void HearAndRaiseAgain() {
        log->push_back(id + "!");
        once->Raise();
    }
    void HearAndUnsubscribeOther() {
        log->push_back(id + "-");
        multi->Unsubscribe(other, &Listener::Hear);
    }
    void Took(int n, const std::string& what) { log->push_back(id + ":" + std::to_string(n) + what); }
};

// The events and the log are members shared by the listeners of one test. GoogleTest builds a new
// fixture for each test, so nothing carries over.
class Events : public ::testing::Test {
  protected:
    Events() {
        auto s = std::make_unique<Scene>("Test");
        // The raw pointer is taken before the move. Moving a unique_ptr hands over ownership
        // without moving the Scene, so the pointer stays valid while the engine keeps this scene.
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
    // Runs a frame after Destroy so that the removal has been carried out before the test raises
    // an event. The reference must not be used afterwards.
    void Kill(Listener& l) {
        engine.Destroy(l.Object());
        engine.Frame(1.0 / 60);
    }
    Engine engine;
    Scene* scene;
    std::vector<std::string> log;
    OneShotEvent<> once;
    MulticastEvent<> multi;
};

TEST_F(Events, OneShotCallsInOrderThenForgetsEveryone) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    once.Subscribe(&a, &Listener::Hear);
    once.Subscribe(&b, &Listener::Hear);
    // A second identical subscription is kept as its own entry, so a is called twice, once before
    // b and once after.
    once.Subscribe(&a, &Listener::Hear);
    once.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
    once.Raise();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Events, SubscriberAddedDuringARaiseIsNotCalledByIt) {
    // One-shot: it is removed with the rest. Multicast: it stays for the next raise.
    Listener& a = Make("a");
    once.Subscribe(&a, &Listener::HearAndSubscribeAgain);
    once.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a+"}));
    EXPECT_EQ(once.Count(), 0u);

    log.clear();
    // The one-shot half also subscribed Hear to multi, so without this the first multicast raise
    // would log an extra "a".
    multi.Clear();
    multi.Subscribe(&a, &Listener::HearAndSubscribeAgain);
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a+"}));
    log.clear();
    // Now the list holds the original handler and the Hear added last time, giving "a+" then "a".
    // This raise adds yet another Hear, which again is not called until a later one.
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a"}));
}

TEST_F(Events, OneShotRaisedAgainFromInsideARaiseFinishesTheOuterListSafely) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    once.Subscribe(&a, &Listener::HearAndRaiseAgain);
    once.Subscribe(&b, &Listener::Hear);
    // If the nested raise called a again it would recurse without end. The log shows a and b once
    // each, so the inner raise neither repeats a subscriber nor costs b its turn.
    once.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a!", "b"}));
    EXPECT_EQ(once.Count(), 0u);
}

TEST_F(Events, ADeadOwnerIsSkippedAndDropped) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    once.Subscribe(&a, &Listener::Hear);
    once.Subscribe(&b, &Listener::Hear);
    multi.Subscribe(&a, &Listener::Hear);
    multi.Subscribe(&b, &Listener::Hear);
    // A function subscriber is tied to its owner just like a member function, so it must also
    // vanish when a dies.
    multi.Subscribe(&a, [](Listener& l) { l.log->push_back(l.id + "()"); });
    Kill(a);
    once.Raise();
    multi.Raise();
    // One "b" comes from each event. The raises do not call into the destroyed component.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(multi.Count(), 1u) << "both of a's entries are dropped";
}

TEST_F(Events, MulticastKeepsDuplicatesAndRemovesTheLastEqualEntry) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    multi.Subscribe(&a, &Listener::Hear);
    multi.Subscribe(&b, &Listener::Hear);
    multi.Subscribe(&a, &Listener::Hear);
    multi.Subscribe(&b, &Listener::HearAndRaiseAgain);
    // The list is a, b, a, b!. This removes the third entry, not the first, and the next line
    // removes the fourth, leaving a before b. Removing the first a instead would log b, a.
    multi.Unsubscribe(&a, &Listener::Hear);
    multi.Unsubscribe(&b, &Listener::HearAndRaiseAgain);
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));  // the first a stayed, ahead of b
    // Not equal: another member, the same member of another owner, a function in its place.
    multi.Unsubscribe(&a, &Listener::HearAndSubscribeAgain);
    Listener& c = Make("c");
    multi.Unsubscribe(&c, &Listener::Hear);
    // Removing something that is not in the list changes nothing, so the count stays at 2.
    multi.Unsubscribe(&a, [](Listener&) {});
    EXPECT_EQ(multi.Count(), 2u);

    // A function subscriber is equal to itself only.
    log.clear();
    // Kept in a variable because each lambda expression has a type of its own: a second one with
    // the same text would not be equal to it.
    auto loud = [](Listener& l) { l.log->push_back(l.id + "!"); };
    multi.Subscribe(&b, loud);
    multi.Subscribe(&b, [](Listener& l) { l.log->push_back(l.id + "?"); });
    multi.Unsubscribe(&b, loud);
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b?"}));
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
    // a tries to remove b again, which is no longer listed, and nothing happens beyond a's own log
    // entry.
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a-"}));
}

TEST_F(Events, ArgumentsReachEverySubscriber) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    MulticastEvent<int, const std::string&> typed;
    OneShotEvent<int, const std::string&> typedOnce;
    typed.Subscribe(&a, &Listener::Took);
    typed.Subscribe(&b, [](Listener& l, int n, const std::string& what) { l.Took(n * 10, what); });
    typedOnce.Subscribe(&b, &Listener::Took);
    const std::string what = " crates";
    typed.Raise(3, what);
    typedOnce.Raise(4, what);
    // typedOnce dropped b after the raise with 4, so 5 reaches nobody. In typed, b's function
    // multiplies 3 by 10 before passing it on, which shows that each subscriber gets the original
    // argument.
    typedOnce.Raise(5, what);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3 crates", "b:30 crates", "b:4 crates"}));
}

TEST_F(Events, AComponentOfADerivedTypeSubscribesABaseMember) {
    // Adds nothing to Listener. The point is that the owner pointer has the derived type while the
    // member belongs to the base, and that Unsubscribe still recognises the pair.
    struct Loud : Listener {};
    Loud& l = scene->AddRoot("loud").AddComponent<Loud>();
    // Only log and id are set because Hear uses nothing else.
    l.log = &log;
    l.id = "loud";
    multi.Subscribe(&l, &Listener::Hear);
    multi.Raise();
    multi.Unsubscribe(&l, &Listener::Hear);
    multi.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"loud"}));
}

// Four producers post 2000 numbered callbacks each while this thread drains, 8000 in total. Order
// is promised only within one producer, so each has its own list. Only callbacks touch the lists,
// and they run on this thread, so the lists need no lock.
TEST(MainThreadQueue, CallbacksFromOtherThreadsRunOnTheDrainingThreadInOrder) {
    MainThreadQueue q;
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&q, &seen, t] {
            for (int i = 0; i < kEach; ++i) q.Post([&seen, t, i] { seen[t].push_back(i); });
        });
    // Counts callbacks that ran, not those posted, and keeps draining while producers are still at
    // work. A lost callback would keep this loop from ending.
    std::size_t ran = 0;
    while (ran < static_cast<std::size_t>(kThreads * kEach)) ran += q.Drain();
    // Must happen before the vector goes out of scope, since destroying a thread that is still
    // joinable ends the program.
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
    // Drain returns 1 for the outer callback alone. Were it to run until the queue was empty, it
    // would return 2, and a callback that keeps posting itself would never let it finish.
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace hr::test
