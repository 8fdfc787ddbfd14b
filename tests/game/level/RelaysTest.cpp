// The relays a level is scripted with: enable/disable lists and the cut-scene end list.
#include <gtest/gtest.h>

#include "engine/media/TimelinePlayer.h"
#include "engine/ui/Text.h"
#include "game/level/PlayableDirectorHandler.h"
#include "tests/game/level/LevelTestSupport.h"

namespace hr {
namespace {

using test::Get;
using test::LoadScene;
using test::Obj;

// Loads small scenes in which relay components pass an event on to a list of calls, and reads the
// result from a text label. One relay answers to being switched on and off, the other to the end
// of the timeline player on its own object. Each test loads its scene first and then drives the
// switches or players by hand, with frames run only where a timeline has to advance.
class RelaysTest : public ::testing::Test {
  protected:
    test::Session session;
    Engine& engine = session.engine;
    LogCapture& log = session.log;
};

TEST_F(RelaysTest, EnableDisableRunsItsListOnEachSwitch) {
    // The key onDisbale is the spelling the component reads: the label turning to off depends on
    // it.
    LoadScene(engine, R"({ "objects": [
        { "name": "Label", "components": [ { "type": "Text" } ] },
        { "name": "Relay", "components": [ { "type": "EnableDisable",
            "onEnable": [ { "target": "/Label", "call": "SetText", "arg": "on" } ],
            "onDisbale": [ { "target": "/Label", "call": "SetText", "arg": "off" } ] } ] } ] })");
    Text& label = Get<Text>(engine, "/Label");
    EXPECT_EQ(label.text, "on");  // enabled as the scene starts
    // No frame is run between the switch and the check, so the list has to run inside SetActive.
    Obj(engine, "/Relay").SetActive(false);
    EXPECT_EQ(label.text, "off");
    Obj(engine, "/Relay").SetActive(true);
    EXPECT_EQ(label.text, "on");
}

// Neither player starts by itself, so a test decides when a timeline runs. Other lasts 1 s and has
// no handler; Door lasts 2 s and carries the handler under test.
constexpr const char* kCutScene = R"({ "objects": [
    { "name": "Label", "components": [ { "type": "Text" } ] },
    { "name": "Other", "components": [ { "type": "TimelinePlayer", "duration": 1, "playOnAwake": false } ] },
    { "name": "Door", "components": [
        { "type": "TimelinePlayer", "duration": 2, "playOnAwake": false },
        { "type": "PlayableDirectorHandler",
          "onEnd": [ { "target": "/Label", "call": "SetText", "arg": "ended" } ] } ] } ] })";

TEST_F(RelaysTest, CutSceneEndRunsTheListOnceWhenItsOwnPlayerStops) {
    LoadScene(engine, kCutScene);
    Text& label = Get<Text>(engine, "/Label");
    Get<TimelinePlayer>(engine, "/Other").Play();
    // Enough frames for the 1 s timeline of Other to stop, while Door has not been played at all.
    engine.Frames(90);
    EXPECT_EQ(label.text, "") << "another player's stop is not this handler's end";

    Get<TimelinePlayer>(engine, "/Door").Play();
    // The end of the 2 s timeline has to fall after frame 110 and no later than frame 125.
    engine.Frames(110);
    EXPECT_EQ(label.text, "");
    engine.Frames(15);
    EXPECT_EQ(label.text, "ended");

    // The label already reads ended, so it is emptied to make a second run of the list visible.
    label.text.clear();
    Get<TimelinePlayer>(engine, "/Door").Play();
    Get<TimelinePlayer>(engine, "/Door").Stop();
    EXPECT_EQ(label.text, "ended") << "a stop before the end is an end too";
}

// Disabling takes the handler off its player, and an end missed meanwhile is not made up for when
// it is enabled again.
TEST_F(RelaysTest, CutSceneStoppingWhileTheHandlerIsDisabledRunsNothing) {
    LoadScene(engine, kCutScene);
    Text& label = Get<Text>(engine, "/Label");
    auto& handler = Get<PlayableDirectorHandler>(engine, "/Door");
    auto& player = Get<TimelinePlayer>(engine, "/Door");
    handler.SetEnabled(false);
    player.Play();
    engine.Frames(130);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(label.text, "");

    handler.SetEnabled(true);  // listening again, and only once
    player.Play();
    engine.Frames(130);
    EXPECT_EQ(label.text, "ended");
    // A single subscriber shows that disabling and enabling did not leave a second one, which
    // would run the list twice for each end.
    EXPECT_EQ(player.stopped.Count(), 1u);
}

}  // namespace
}  // namespace hr
