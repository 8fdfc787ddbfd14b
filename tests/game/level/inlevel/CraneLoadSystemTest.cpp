// The crane: set-up for each pair of flags, both cycles tap by tap to the frame at 60 fps, the
// hint arrows, calls out of order and pausing. On a small scene whose completion list and button
// lists count their calls.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/core/GameManager.h"
#include "game/level/CraneLoadSystem.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/game/level/inlevel/InLevelSupport.h"

namespace hr {
namespace {

using test::Counter;
using test::FramesOf;
using test::Get;
using test::kFrame;
using test::Obj;

// Builds the scene text from the flags. The cargo starts at /Drop when unload is set alone; every
// other pair, including both flags and neither, starts it at /Ground. Both buttons carry an
// onClick entry of their own that counts into /Clicks, so a test can tell the scene's list apart
// from the listeners the crane attaches.
std::string CraneScene(bool load, bool unload, bool arrows = true) {
    // The text begins with a comma because it follows the last flag directly. With arrows off it
    // adds nothing, and the two arrow objects stay in the scene without the crane referring to
    // them.
    const std::string arrowFields =
        arrows ? R"(, "rotateArrow": "/Canvas/RotateArrow", "loadArrow": "/Canvas/LoadArrow")" : "";
    return R"({ "objects": [
  { "name": "Done", "components": [ { "type": "Counter" } ] },
  { "name": "Clicks", "components": [ { "type": "Counter" } ] },
  { "name": "Crane", "components": [ { "type": "Animator" }, { "type": "CraneLoadSystem",
      "craneAnimator": "/Crane", "rotateBtn": "/Canvas/Rotate", "loadBtn": "/Canvas/Load",
      "groundObject": "/Ground", "loadObject": "/Hook", "craneObject": "/Drop",
      "IsLoadToCrane": )" +
           std::string(load ? "true" : "false") + R"(, "IsDropFromCrane": )" + (unload ? "true" : "false") +
           arrowFields + R"(,
      "onComplete": [ { "target": "/Done", "call": "Count" } ] } ] },
  { "name": "Ground", "active": )" +
           (unload && !load ? "false" : "true") + R"( },
  { "name": "Hook", "active": false },
  { "name": "Drop", "active": )" +
           (unload && !load ? "true" : "false") + R"( },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Rotate", "components": [
          { "type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [150, 80] },
          { "type": "Button", "onClick": [ { "target": "/Clicks", "call": "Count" } ] } ] },
      { "name": "Load", "components": [
          { "type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [150, 80] },
          { "type": "Button", "onClick": [ { "target": "/Clicks", "call": "Count" } ] } ] },
      { "name": "RotateArrow", "active": false },
      { "name": "LoadArrow", "active": false } ] } ] })";
}

class CraneTest : public ::testing::Test {
  protected:
    CraneTest() { Counter::Register(engine.registry); }
    // The game manager goes in before the scene, so the level number is already there when the
    // crane sets itself up. The frame at the end lets set-up finish before a test looks. Tests
    // call this in loops and rely on the counters starting from zero again with each new scene.
    void Load(bool load, bool unload, int level = 0, bool arrows = true) {
        auto gm = std::make_unique<GameManager>();
        gm->currentLevel = level;
        GameManager::SetInstance(std::move(gm));
        test::LoadScene(engine, CraneScene(load, unload, arrows));
        engine.Frame(kFrame);
    }
    Button& Btn(const char* name) { return Get<Button>(engine, std::string("/Canvas/") + name); }
    const std::vector<std::string>& Triggers() { return Get<Animator>(engine, "/Crane").TriggerHistory(); }
    int Done() { return Get<Counter>(engine, "/Done").count; }
    int Clicks() { return Get<Counter>(engine, "/Clicks").count; }
    bool On(const char* path) { return Obj(engine, path).ActiveSelf(); }
    // Joins the paths of the shown cargo objects with "+", in the fixed order ground, hook, drop.
    // A plain "/Hook" therefore also proves that the other two are hidden, and two shown at once
    // read as "/Ground+/Drop".
    std::string Cargo() {
        std::string shown;
        for (const char* c : {"/Ground", "/Hook", "/Drop"})
            if (On(c)) shown += shown.empty() ? c : std::string("+") + c;
        return shown;
    }
    CraneLoadSystem& Crane() { return Get<CraneLoadSystem>(engine, "/Crane"); }

    // Members are built in the order they are declared, and engine is a reference into session, so
    // session has to stay above it.
    test::Session session;
    Engine& engine = session.engine;
};

TEST_F(CraneTest, SetUpWiresTheButtonThatStartsEachCycleAndEnablesNothing) {
    struct Case {
        bool load, unload;
        bool rotateOn, loadOn;     // interactable after set-up
        const char* rotateStarts;  // trigger of the operation the button carries ("" none)
        const char* loadStarts;
    };
    const Case cases[] = {
        {true, true, false, false, "RotateGround", "PickCrane"},  // neither cycle can start
        {true, false, true, false, "RotateGround", ""},
        {false, true, false, true, "", "PickCrane"},
        {false, false, true, true, "", ""},  // nothing attached: the buttons start nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("load ") + (c.load ? "on" : "off") + ", unload " +
                     (c.unload ? "on" : "off"));
        Load(c.load, c.unload);
        EXPECT_EQ(Btn("Rotate").interactable, c.rotateOn);
        EXPECT_EQ(Btn("Load").interactable, c.loadOn);
        // The count covers listeners attached by code and not the scene's onClick entries: the
        // last row expects 0 although both buttons still have their counting entry.
        EXPECT_EQ(Btn("Rotate").ListenerCount(), std::string(c.rotateStarts).empty() ? 0u : 1u);
        EXPECT_EQ(Btn("Load").ListenerCount(), std::string(c.loadStarts).empty() ? 0u : 1u);
        // What each carries, seen by what it asks of the animator when clicked.
        Btn("Rotate").Click();
        // Click runs the listeners even on a button that is not interactable, unlike ui::Tap. The
        // first row depends on this: both buttons are disabled there, yet both triggers are
        // expected.
        Btn("Load").Click();
        // The expected history follows the click order, Rotate before Load. Rows without a trigger
        // add nothing, so the last row expects an empty history.
        std::vector<std::string> want;
        for (const char* t : {c.rotateStarts, c.loadStarts})
            if (*t) want.push_back(t);
        EXPECT_EQ(Triggers(), want);
    }
}

// One cycle as a player plays it: each button tapped on the frame it becomes usable.
struct CycleStep {
    const char* button;
    const char* trigger;
    std::vector<double> waits;  // the sequence's waits, in order
    const char* cargo;          // the cargo shown once the step is over
};
// The load flag is passed to Load together with its opposite, so exactly one cycle is switched on.
// startCargo is what shows before the first tap.
struct Cycle {
    const char* name;
    bool load;
    std::vector<CycleStep> steps;
    const char* startCargo;
};
// The hint test picks these by position, load at 0 and unload at 1, so the order matters. The
// waits of both add up to the same time: 2 + 0.83 + 0.54 + 2 + 0.82 + 0.42 = 6.61 for loading, and
// 0.42 + 0.82 + 2 + 0.83 + 0.54 + 2 = 6.61 for unloading.
const Cycle kCycles[] = {
    {"load",
     true,
     {{"Rotate", "RotateGround", {2}, "/Ground"},
      {"Load", "PickGround", {0.83, 0.54}, "/Hook"},
      {"Rotate", "RotateCrane", {2}, "/Hook"},
      {"Load", "DropCrane", {0.82, 0.42}, "/Drop"}},
     "/Ground"},
    {"unload",
     false,
     {{"Load", "PickCrane", {0.42, 0.82}, "/Hook"},
      {"Rotate", "RotateGround", {2}, "/Hook"},
      {"Load", "PickGround", {0.83, 0.54, 2}, "/Ground"}},
     "/Drop"},
};

TEST_F(CraneTest, EachCycleCompletesOnceAfterItsSequencesToTheFrame) {
    for (const Cycle& cycle : kCycles) {
        SCOPED_TRACE(cycle.name);
        Load(cycle.load, !cycle.load);
        EXPECT_EQ(Cargo(), cycle.startCargo);
        double total = 0;
        int taps = 0;
        for (std::size_t i = 0; i < cycle.steps.size(); ++i) {
            const CycleStep& s = cycle.steps[i];
            SCOPED_TRACE(s.trigger);
            ASSERT_EQ(ui::Tap(Btn(s.button)), TapResult::Clicked);
            ++taps;
            // Read before any frame has run, so the animator must be asked during the tap itself.
            EXPECT_EQ(Triggers().back(), s.trigger);
            // Both buttons wait while the sequence runs; a second tap is refused.
            EXPECT_FALSE(Btn("Rotate").interactable);
            EXPECT_FALSE(Btn("Load").interactable);
            EXPECT_EQ(ui::Tap(Btn(s.button)), TapResult::NotInteractable);
            int frames = 0;
            // Each wait is turned into frames separately because one starts on the frame where the
            // previous one ended. At 60 fps 0.82 s and 0.42 s are 49.2 and 25.2 frames, and
            // rounding them one by one can give another sum than rounding 74.4 once.
            for (double w : s.waits) {
                frames += FramesOf(w);
                total += w;
            }
            const bool last = i + 1 == cycle.steps.size();
            // After the last step no button becomes usable, so the completion count is watched
            // instead. Rotate merely gives the reference something to bind to in that case; its
            // state is not read.
            const Button& next = last ? Btn("Rotate") : Btn(cycle.steps[i + 1].button);
            EXPECT_EQ(test::FramesUntil(engine, [&] { return last ? Done() > 0 : next.interactable; }),
                      frames);
            EXPECT_EQ(Cargo(), s.cargo);
        }
        EXPECT_NEAR(total, 6.61, 1e-9);
        // The refused second taps are not in this number: the load cycle ends at 4 and the unload
        // cycle at 3.
        EXPECT_EQ(Clicks(), taps);  // the buttons' own lists ran on every tap and stay
        // Done: nothing is wired any more and nothing runs again.
        engine.Frames(600, kFrame);
        EXPECT_EQ(Done(), 1);
        EXPECT_FALSE(Btn("Rotate").interactable);
        EXPECT_FALSE(Btn("Load").interactable);
        // The crane has taken its own listeners off both buttons, while the entry the scene gave
        // to Rotate is still in place on the next line.
        EXPECT_EQ(Btn("Rotate").ListenerCount() + Btn("Load").ListenerCount(), 0u);
        EXPECT_EQ(Btn("Rotate").onClick.calls.size(), 1u);
    }
}

TEST_F(CraneTest, HintArrowsPointAtTheNextButtonOfTheLoadCycleInTheFirstLevelOnly) {
    struct Case {
        const char* name;
        bool load;
        int level;
        bool arrows;
        bool shown;
    };
    const Case cases[] = {
        {"first level, load cycle", true, 0, true, true},
        {"second level", true, 1, true, false},
        {"unload cycle", false, 0, true, false},
        {"no arrows assigned", true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.load, !c.load, c.level, c.arrows);
        const Cycle& cycle = kCycles[c.load ? 0 : 1];
        // Compares the arrows that are on with the name of the wanted button. Rows with shown
        // false expect no arrow whatever is asked for, and both arrows on at once would read
        // "RotateLoad", which matches no step.
        auto arrowsAre = [&](const char* wanted) {
            std::string shown;
            if (On("/Canvas/RotateArrow")) shown += "Rotate";
            if (On("/Canvas/LoadArrow")) shown += "Load";
            return shown == (c.shown ? wanted : "");
        };
        EXPECT_TRUE(arrowsAre(cycle.steps[0].button));
        for (std::size_t i = 0; i < cycle.steps.size(); ++i) {
            ASSERT_EQ(ui::Tap(Btn(cycle.steps[i].button)), TapResult::Clicked);
            EXPECT_TRUE(arrowsAre(""));  // hidden as its button is tapped
            // Four seconds outlast the longest step, the final unload one with 0.83 + 0.54 + 2 =
            // 3.37 s, so the next arrow is already settled when it is checked.
            engine.Frames(FramesOf(4), kFrame);
            EXPECT_TRUE(arrowsAre(i + 1 < cycle.steps.size() ? cycle.steps[i + 1].button : ""));
        }
    }
}

TEST_F(CraneTest, AnOperationCalledOutOfOrderRunsAnywayAndRewiresTheButtons) {
    Load(true, true);  // neither cycle can start from the buttons
    // Called directly, since both buttons are disabled with this pair of flags. The crane does not
    // check that something hangs on the hook: it sets the trigger and changes the listeners at
    // once, before a frame runs.
    Crane().OnDropCrane();
    EXPECT_EQ(Triggers(), std::vector<std::string>{"DropCrane"});
    EXPECT_EQ(Btn("Load").ListenerCount(), 0u);  // its OnPickCrane was cleared
    EXPECT_EQ(Btn("Rotate").ListenerCount(), 1u);
    // The first wait ends with /Drop being shown. /Ground was on from the start with both flags
    // set, and this operation leaves it alone, hence the two cargo objects together.
    engine.Frames(FramesOf(0.82), kFrame);
    EXPECT_EQ(Cargo(), "/Ground+/Drop");  // the hook's stand-in was already hidden
    engine.Frames(FramesOf(0.42), kFrame);
    EXPECT_EQ(Done(), 1);

    Crane().OnRotateGround();  // the rotate button's own listener, called from a list
    // Once the 2 s turn is over, Load is usable and has its listener back, and Rotate has lost its
    // own, just as after the same step in a normal cycle.
    engine.Frames(FramesOf(2), kFrame);
    EXPECT_TRUE(Btn("Load").interactable);
    EXPECT_EQ(Btn("Load").ListenerCount(), 1u);
    EXPECT_EQ(Btn("Rotate").ListenerCount(), 0u);
}

TEST_F(CraneTest, ATimeScaleOfZeroHoldsARunningSequence) {
    Load(true, false);
    ASSERT_EQ(ui::Tap(Btn("Rotate")), TapResult::Clicked);
    engine.Frames(60, kFrame);
    engine.clock.SetTimeScale(0);
    engine.Frames(600, kFrame);
    // The 600 frames are 10 s of real time, five times the wait, so a sequence that ignored the
    // time scale would have enabled the button by now.
    EXPECT_FALSE(Btn("Load").interactable);
    engine.clock.SetTimeScale(1);
    // The 60 frames from before the pause still count. A wait that started over would need the
    // full FramesOf(2) here.
    EXPECT_EQ(test::FramesUntil(engine, [&] { return Btn("Load").interactable; }), FramesOf(2) - 60);
}

}  // namespace
}  // namespace hr
