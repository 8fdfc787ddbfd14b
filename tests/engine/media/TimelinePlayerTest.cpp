/*
 * Plays timelines against game time and checks when the stopped event reaches its subscribers.
 * MakePlayer and Listen build each object switched off, fill it in and switch it on, because
 * enabling can start playback and is what subscribes a listener. Playback then advances with
 * engine frames, and ends by reaching the duration, by Stop, or silently when the object is
 * switched off. Listeners record the player passed to them, so the tests count endings by the size
 * of that list.
 */
#include "engine/media/TimelinePlayer.h"

#include "tests/engine/media/MediaFixture.h"

namespace hr {
namespace {

/// Listens to a player while enabled, the way a cut-scene end relay does.
class EndListener : public Component {
  public:
    Handle<TimelinePlayer> player;
    std::vector<TimelinePlayer*> heard;
    void OnEnable() override {
        // Get() yields null when there is no player to reach, and then there is nothing to
        // subscribe to.
        if (TimelinePlayer* p = player.Get()) p->stopped.Subscribe(this, &EndListener::OnStopped);
    }
    void OnDisable() override {
        if (TimelinePlayer* p = player.Get()) p->stopped.Unsubscribe(this, &EndListener::OnStopped);
    }
    void OnStopped(TimelinePlayer& p) { heard.push_back(&p); }
};

class TimelinePlayerTest : public MediaFixture {
  protected:
    TimelinePlayer& MakePlayer(const char* name, float seconds) {
        SceneObject& o = Add(name);
        o.SetActive(false);  // set up before it wakes, or it plays at once
        auto& p = o.AddComponent<TimelinePlayer>();
        p.playOnAwake = false;
        p.duration = seconds;
        o.SetActive(true);
        return p;
    }
    EndListener& Listen(TimelinePlayer& p, const char* name) {
        SceneObject& o = Add(name);
        o.SetActive(false);
        auto& l = o.AddComponent<EndListener>();
        // Must be set while the object is off: OnEnable subscribes through it, and a player
        // assigned later would not be heard until the next enable.
        l.player = &p;
        o.SetActive(true);
        return l;
    }
};

TEST_F(TimelinePlayerTest, StopsAfterItsLengthInGameTimeAndNamesItself) {
    TimelinePlayer& enter = MakePlayer("EnterCutscene", 1.5f);
    TimelinePlayer& other = MakePlayer("ExitCutscene", 9);
    EndListener& relay = Listen(enter, "Relay");
    // The relay also hears the other player, so the single entry below shows that only enter
    // ended; other needs 9 s and gets 210 frames, or 3.5 s.
    other.stopped.Subscribe(&relay, &EndListener::OnStopped);

    enter.Play();
    other.Play();
    EXPECT_TRUE(enter.IsPlaying());
    engine.Frames(89);
    EXPECT_TRUE(enter.IsPlaying());
    EXPECT_NEAR(enter.Time(), 89 / 60.0, 1e-9);
    EXPECT_TRUE(relay.heard.empty());
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(enter.IsPlaying());
    ASSERT_EQ(relay.heard.size(), 1u);
    EXPECT_EQ(relay.heard[0], &enter) << "the notification carries the player that stopped";
    engine.Frames(120);
    EXPECT_EQ(relay.heard.size(), 1u);
}

TEST_F(TimelinePlayerTest, SkipsSubscribersThatWereDisabledOrDestroyed) {
    TimelinePlayer& p = MakePlayer("Cutscene", 0.5f);
    EndListener& live = Listen(p, "Live");
    EndListener& disabled = Listen(p, "Disabled");
    EndListener& destroyed = Listen(p, "Destroyed");
    disabled.Object().SetActive(false);
    engine.Destroy(destroyed.Object());
    engine.Frame(1.0 / 60);

    p.Play();
    engine.Frames(40);
    EXPECT_EQ(live.heard.size(), 1u);
    EXPECT_TRUE(disabled.heard.empty());
    EXPECT_EQ(p.stopped.Count(), 1u) << "the destroyed subscriber is dropped";
}

TEST_F(TimelinePlayerTest, SwitchedOffMidwayItEndsWithoutTellingAnyone) {
    TimelinePlayer& p = MakePlayer("Cutscene", 1);
    p.playOnAwake = true;
    EndListener& relay = Listen(p, "Relay");
    p.Play();
    engine.Frames(30);
    p.Object().SetActive(false);
    EXPECT_FALSE(p.IsPlaying());
    engine.Frames(120);
    EXPECT_TRUE(relay.heard.empty());

    p.Object().SetActive(true);  // plays on awake, from the start
    EXPECT_TRUE(p.IsPlaying());
    // 60 frames are the full second, so the 30 played before the switch-off do not count.
    engine.Frames(60);
    EXPECT_EQ(relay.heard.size(), 1u);

    p.SetEnabled(false);
    p.Play();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(log.Contains("TimelinePlayer /Cutscene: Play ignored"));
}

TEST_F(TimelinePlayerTest, StopTellsOnceAndPlayAgainStartsOver) {
    TimelinePlayer& p = MakePlayer("Cutscene", 1);
    EndListener& relay = Listen(p, "Relay");
    p.Stop();
    EXPECT_TRUE(relay.heard.empty()) << "stopping a player that is not playing says nothing";

    p.Play();
    engine.Frames(30);
    p.Stop();
    EXPECT_EQ(relay.heard.size(), 1u);
    engine.Frames(60);
    EXPECT_EQ(relay.heard.size(), 1u) << "the stopped run does not end a second time";

    p.Play();
    engine.Frames(45);
    p.Play();  // restart: the end moves to one second from here
    // 90 frames have passed since the first of these two plays but only 45 since the restart, so
    // there is no new end yet; 15 more complete the second.
    engine.Frames(45);
    EXPECT_EQ(relay.heard.size(), 1u);
    engine.Frames(15);
    EXPECT_EQ(relay.heard.size(), 2u);
}

TEST_F(TimelinePlayerTest, PausedGameHoldsPlayback) {
    TimelinePlayer& p = MakePlayer("Cutscene", 1);
    EndListener& relay = Listen(p, "Relay");
    p.Play();
    engine.Frames(30);
    // At time scale 0 frames still run but add no game time: the 30 frames before and the 30 after
    // make up the second.
    engine.clock.SetTimeScale(0);
    engine.Frames(600);
    EXPECT_TRUE(p.IsPlaying());
    engine.clock.SetTimeScale(1);
    engine.Frames(30);
    EXPECT_EQ(relay.heard.size(), 1u);
}

TEST_F(TimelinePlayerTest, AHandlerMayPlayTheSameTimelineAgain) {
    TimelinePlayer& p = MakePlayer("Loop", 0.5f);
    struct Again : Component {
        int ends = 0;
        void OnStopped(TimelinePlayer& tl) {
            // Play is called from inside the stopped notification. Three runs of 30 frames end
            // after about 90, so 120 frames leave room, and the third end does not restart it.
            if (++ends < 3) tl.Play();
        }
    };
    auto& again = Add("Again").AddComponent<Again>();
    p.stopped.Subscribe(&again, &Again::OnStopped);
    p.Play();
    engine.Frames(120);
    EXPECT_EQ(again.ends, 3);
    EXPECT_FALSE(p.IsPlaying());
}

}  // namespace
}  // namespace hr
