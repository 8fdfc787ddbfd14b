// The masked effect: strict edges, one play per entry and one stop per exit, and an effect that
// plays by itself outside left alone.
#include <string>

#include <gtest/gtest.h>

#include "engine/media/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/level/maskcontroler.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/game/level/inlevel/InLevelSupport.h"

namespace hr {
namespace {

using test::Get;
using test::kFrame;
using test::Obj;

// The area spans x 100..300 and y 200..300 of the canvas; the effect's pivot is its position.
std::string MaskScene(bool playOnAwake) {
    // The effect starts at (50, 50), outside the area, so a fresh scene has made no entry yet. The
    // raw string is broken around playOnAwake so that a bare JSON true or false goes in.
    return R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
  { "name": "Area", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 200], "sizeDelta": [200, 100] },
      { "type": "maskcontroler", "maskObject": "/Canvas/Area", "particle": "/Canvas/Effect" } ] },
  { "name": "Effect", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
        "anchoredPosition": [50, 50], "sizeDelta": [10, 10] },
      { "type": "ParticleSystem", "playOnAwake": )" +
           std::string(playOnAwake ? "true" : "false") + R"( } ] } ] } ] })";
}

class MaskTest : public ::testing::Test {
  protected:
    // One frame runs after the load, so a test first looks at the scene once its components have
    // been through a frame.
    void Load(bool playOnAwake = false) {
        test::LoadScene(engine, MaskScene(playOnAwake));
        engine.Frame(kFrame);
    }
    void MoveEffect(Vec2 to) { Get<RectTransform>(engine, "/Canvas/Effect").anchoredPosition = to; }
    maskcontroler& Mask() { return Get<maskcontroler>(engine, "/Canvas/Area"); }
    ParticleSystem& Effect() { return Get<ParticleSystem>(engine, "/Canvas/Effect"); }

    // Must stay declared before engine, which is a reference into it; members are initialised in
    // the order they are declared.
    test::Session session;
    Engine& engine = session.engine;
};

TEST_F(MaskTest, TheAreaIsTakenOnCreationAndAPositionOnItsEdgeIsOutside) {
    Load();
    // The addresses are compared: maskRect has to be the very RectTransform on the object
    // maskObject names, not one with equal numbers.
    EXPECT_EQ(Mask().maskRect.Get(), &Get<RectTransform>(engine, "/Canvas/Area"));
    struct Case {
        const char* name;
        Vec2 at;
        bool inside;
    };
    // The far edges come from position plus size: 100 + 200 = 300 across and 200 + 100 = 300 down.
    // So (100.5, 299.5) is half a unit inside on both axes, while x = 300 is already out.
    const Case cases[] = {
        {"middle", {200, 250}, true},     {"just inside a corner", {100.5f, 299.5f}, true},
        {"left edge", {100, 250}, false}, {"right edge", {300, 250}, false},
        {"top edge", {200, 200}, false},  {"bottom edge", {200, 300}, false},
        {"corner", {100, 200}, false},    {"left of it", {99, 250}, false},
        {"below it", {200, 301}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs between the move and the question, so the answer has to come from the
        // effect's present position.
        MoveEffect(c.at);
        EXPECT_EQ(Mask().EffectInside(), c.inside);
    }
}

TEST_F(MaskTest, OnePlayPerEntryAndOneStopPerExit) {
    Load();
    EXPECT_FALSE(Mask().isPlaying);
    engine.Frames(10, kFrame);
    EXPECT_EQ(Effect().PlayCalls() + Effect().StopCalls(), 0);  // outside and never told
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        MoveEffect({200, 250});
        // Twenty frames inside must still add a single play: PlayCalls equals the round number, so
        // a call repeated per frame would show at once.
        engine.Frames(20, kFrame);
        EXPECT_TRUE(Effect().IsPlaying());
        EXPECT_TRUE(Mask().isPlaying);
        EXPECT_EQ(Effect().PlayCalls(), round);
        MoveEffect({300, 250});  // onto the edge: out
        engine.Frames(20, kFrame);
        EXPECT_FALSE(Effect().IsPlaying());
        EXPECT_EQ(Effect().StopCalls(), round);
    }
}

TEST_F(MaskTest, AnEffectPlayingByItselfOutsideIsLeftAloneUntilItHasBeenInside) {
    Load(true);
    engine.Frames(30, kFrame);
    EXPECT_TRUE(Effect().IsPlaying());
    // The effect began outside, so there was no exit to answer with a stop.
    EXPECT_EQ(Effect().StopCalls(), 0);
    MoveEffect({200, 250});
    engine.Frame(kFrame);
    EXPECT_EQ(Effect().PlayCalls(), 2);  // its own on enable, then the entry's
    // Back at its starting place, but this time after an entry, so one frame is enough for the
    // stop.
    MoveEffect({50, 50});
    engine.Frame(kFrame);
    EXPECT_FALSE(Effect().IsPlaying());
    EXPECT_EQ(Effect().StopCalls(), 1);
}

}  // namespace
}  // namespace hr
