/*
 * Runs short scripts against a live engine with a small scene and reads the outcome from three
 * places: the exit value, the transcript text, and the state left in a probe component. The
 * fixture registers the component types, then for each script parses it, applies what must precede
 * start-up, loads a fresh scene and hands both to the runner at 60 frames a second. The scene is
 * replaced on each run, but the engine's clock and input, the log and the saved values carry over
 * within one test, and several tests use that.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/runner/Script.h"
#include "app/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/ScriptCommands.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/store/StoreScriptCommands.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

// A test-only component with one of each kind of field and operation the runner reaches.
class Probe : public Component {
  public:
    // These defaults are what the field tests compare with. The scene overrides only count, to 2
    // on /Game; the second probe, on /Canvas/Pedal, keeps 0.
    int count = 0;
    float speed = 1.5f;
    std::string label = "idle";
    bool armed = false;
    Handle<SceneObject> target;
    std::vector<int> steps{1, 2};
    int rounds = 0;  // kept by the probe
    int heldFrames = 0;
    int memoryAtStart = 0;
    int presses = 0, releases = 0;
    // Holds each pause notice in the order it came, so a test can check the sequence as well as
    // the number.
    std::vector<bool> pauses;

    // The strings are the names that scripts and scene files use. ReadOnly and Range qualify the
    // entry just before them: rounds can be read but not set by a call, and Turn accepts 0 to 9.
    // Moving either call would change which entry it applies to.
    static void Register(Registry& r) {
        r.Component<Probe>("Probe")
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("armed", &Probe::armed)
            .Field("target", &Probe::target)
            .Field("steps", &Probe::steps)
            .Field("rounds", &Probe::rounds)
            .ReadOnly()
            .Operation("Add", &Probe::Add)
            .Operation("Turn", &Probe::Turn)
            .Range(0, 9)
            .Operation("Aim", &Probe::Aim)
            .Operation("OpenPage", &Probe::OpenPage)
            .Operation("SetTimeScale", &Probe::SetTimeScale)
            .Operation("Say", &Probe::Say)
            .Operation("Quit", &Probe::Quit);
    }
    void Add(int n) { count += n; }
    // Writes rounds from inside the component, which the read-only mark allows; the mark stops a
    // script from naming the field in a call.
    void Turn(int n) { rounds = n; }
    void Aim(SceneObject* o) { target = o; }
    // Goes through the platform, where `expect url` later looks for the address.
    void OpenPage(const std::string& url) { Platform::Current().OpenURL(url); }
    void SetTimeScale(float s) { Engine().clock.SetTimeScale(s); }
    void Say(const std::string& s) { Log::Info(s); }
    void Quit() { Platform::Current().Quit(); }
    void OnPointerDown() override { ++presses; }
    void OnPointerUp() override { ++releases; }

    // The callback captures this, so the subscription must not outlive the time the component is
    // enabled; OnDisable withdraws it with the same pointer as its key.
    void OnEnable() override {
        Platform::Current().Subscribe(this, [this](bool paused) { pauses.push_back(paused); });
    }
    void OnDisable() override { Platform::Current().Unsubscribe(this); }
    // Takes a copy at start-up, which lets the tests tell a memory size set before the first frame
    // from one set later.
    void OnStart() override { memoryAtStart = Platform::Current().systemMemoryMB; }
    // Adds one for each update with Space down, so the count equals the number of frames the key
    // was held.
    void OnUpdate() override {
        if (Engine().input.KeyDown(Key::Space)) ++heldFrames;
    }
};

// The layout makes hits predictable. Locked and Pedal sit 200 units either side of Play, far more
// than their half-heights of 40 to 50, so no two overlap. Shade stretches over its whole canvas at
// sorting order 5 and hides everything on the other canvas once /Cover is switched on. Panel is
// inactive while its child Close is not, which separates an object's own flag from its parent's.
// /Game stands on no canvas and cannot be pressed.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Game", "components": [ { "type": "Probe", "count": 2 } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Title", "components": [ { "type": "Text", "text": "Welcome" } ] },
      { "name": "Play", "components": [
          { "type": "RectTransform", "sizeDelta": [200, 80] },
          { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "/Game", "call": "Add", "arg": 10 } ] } ] },
      { "name": "Locked", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [200, 80] },
          { "type": "Button", "interactable": false, "onClick": [ { "target": "/Game", "call": "Add", "arg": 1 } ] } ] },
      { "name": "Pedal", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [100, 100] },
          { "type": "Image" }, { "type": "Probe" } ] },
      { "name": "Panel", "active": false, "children": [
          { "name": "Close", "components": [ { "type": "Button" }, { "type": "RectTransform" } ] } ] } ] },
  { "name": "Cover", "active": false, "components": [ { "type": "Canvas", "sortingOrder": 5 } ], "children": [
      { "name": "Shade", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image" } ] } ] }
] })";

constexpr SavedKey kKeys[] = {{"coin", 200, 0, kSavedMax, "coins"}, {"tut1", 0, 0, 1, "a flag"}};

// gtest builds a new fixture for each test, so nothing carries over from one test to the next
// through its members.
class Runner : public ::testing::Test {
  protected:
    // Types have to be registered before Load, which looks them up by name. The saved-key words go
    // into the current command table, the one ParseScript uses when it is given no table.
    Runner() {
        RegisterUiComponents(engine.registry);
        Probe::Register(engine.registry);
        AddSavedKeyCommands(ScriptCommands::Current(), {{"test", "", kKeys}});
    }

    // Replaces the running scene, so each run starts with new probes at their scene values. Load
    // errors are reported as test failures with their text.
    void Load() {
        std::vector<LoadError> errors;
        auto scene = SceneLoader(engine.registry).LoadText(kScene, "probe.json", "Probe", errors);
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        engine.scenes.Replace(std::move(scene));
    }

    // Parses and runs `text` on the probe scene; the transcript lands in `out`.
    RunExit Run(const std::string& text, bool load = true) {
        // A script that does not parse fails the test at once and returns kScriptError, the same
        // value as a run stopped by an error, so the added failure is what tells the two apart.
        std::vector<ScriptError> errors;
        Script script;
        if (!ParseScript(text, "t.script", script, errors)) {
            for (auto& e : errors) ADD_FAILURE() << e.ToString();
            return kScriptError;
        }
        // Has to come before Load and the first frame: a leading `device memory` line must be in
        // place when components read it in OnStart.
        ApplyBeforeStart(script);
        if (load) Load();
        // At 60 frames a second, `run 0.5` becomes 30 frames.
        ScriptRunner runner(engine, out, 60);
        const RunExit r = runner.Run(script);
        runError = runner.Error();
        return r;
    }

    // Looks the probe up afresh each time because a run replaces the scene; a reference kept from
    // before a run would point into the old one.
    Probe& P() { return *engine.scenes.Find("/Game")->GetComponent<Probe>(); }
    bool Says(const std::string& s) const { return out.str().find(s) != std::string::npos; }

    // Members are destroyed in reverse order, so the engine goes first, while the log capture and
    // the memory store it may still use are standing.
    LogCapture log;
    ScopedMemoryStore store;
    Engine engine;
    std::ostringstream out;
    std::string runError;
};

TEST_F(Runner, TapsDoWhatAPlayersTapDoesAndTheTranscriptSaysWhy) {
    // A tap that cannot land is reported with its reason but is not a failure, so the run still
    // ends with kAllHeld. The last tap repeats the first with the cover switched on.
    EXPECT_EQ(Run("tap /Canvas/Play\n"
                  "tap /Canvas/Locked\n"
                  "tap /Canvas/Panel/Close\n"
                  "call /Cover SetActive true\n"
                  "tap /Canvas/Play\n"),
              kAllHeld);
    // The scene starts count at 2 and Play adds 10. Locked would have added 1 more, and a second
    // hit on Play another 10.
    EXPECT_EQ(P().count, 12) << "only the first tap reached a button";
    EXPECT_TRUE(Says("[  0.000s] tap /Canvas/Play -> clicked\n")) << out.str();
    EXPECT_TRUE(Says("tap /Canvas/Locked -> ignored: button is not interactable\n"));
    EXPECT_TRUE(Says("tap /Canvas/Panel/Close -> ignored: button is not active\n"));
    EXPECT_TRUE(Says("tap /Canvas/Play -> ignored: button is covered by /Cover/Shade\n"));
    // Only expectations are counted, and this script has none.
    EXPECT_TRUE(Says("0 passed, 0 failed\n"));
}

TEST_F(Runner, TimeAdvancesInWholeFixedFrames) {
    EXPECT_EQ(Run("run 0.5\nframes 3\nrun 0\ntap /Canvas/Play\n"), kAllHeld);
    // 30 + 3 + 0 frames, and 33 / 60 is the 0.550 s stamped on the last line. A stamp shows the
    // time at which its line began, so `frames 3` carries 0.500.
    EXPECT_EQ(engine.clock.frameCount, 33u);
    EXPECT_TRUE(Says("[  0.000s] run 0.5 -> 30 frames\n")) << out.str();
    EXPECT_TRUE(Says("[  0.500s] frames 3 -> 3 frames\n"));
    EXPECT_TRUE(Says("[  0.550s] run 0 -> 0 frames\n"));
    EXPECT_TRUE(Says("[  0.550s] tap /Canvas/Play"));
}

TEST_F(Runner, PressAndReleaseTakeTheWindowsPath) {
    // Goes through one press that lands and three that cannot: covered, not on a canvas, and
    // inactive. The cover is switched off again before the last two, so that it is not the reason
    // they are ignored.
    EXPECT_EQ(Run("press /Canvas/Pedal\nframes 2\nrelease /Canvas/Pedal\n"
                  "call /Cover SetActive true\npress /Canvas/Pedal\ncall /Cover SetActive false\n"
                  "press /Game\n"
                  "call /Canvas/Pedal SetActive false\npress /Canvas/Pedal\nrelease /Canvas/Pedal\n"),
              kAllHeld);
    // The pedal is inactive by now, and Find still returns it. One press and one release mean that
    // none of the ignored attempts reached the component.
    const Probe& pedal = *engine.scenes.Find("/Canvas/Pedal")->GetComponent<Probe>();
    EXPECT_EQ(pedal.presses, 1);
    EXPECT_EQ(pedal.releases, 1);
    EXPECT_EQ(P().presses, 0);
    EXPECT_TRUE(Says("] press /Canvas/Pedal\n")) << out.str();
    EXPECT_TRUE(Says("] press /Canvas/Pedal -> ignored: object is covered by /Cover/Shade\n"));
    EXPECT_TRUE(Says("] press /Game -> ignored: object is not on a canvas"));
    EXPECT_TRUE(Says("] press /Canvas/Pedal -> ignored: object is not active\n"));
    EXPECT_TRUE(Says("] release /Canvas/Pedal -> ignored: object is not active\n"));
}

TEST_F(Runner, AGameThatQuitRunsNoMoreFrames) {
    // Quitting stops frames but not the script: time commands after it advance nothing, and the
    // expectation is still checked and passes. The first time command after the quit has its own
    // wording, different from the later ones.
    EXPECT_EQ(Run("frames 2\ncall /Game Quit\nrun 1\nframes 5\nexpect scene Probe\n"), kAllHeld);
    EXPECT_EQ(engine.clock.frameCount, 2u);
    EXPECT_TRUE(Says("run 1 -> 0 frames; the game quit\n")) << out.str();
    EXPECT_TRUE(Says("frames 5 -> 0 frames (the game has quit)\n"));
    EXPECT_TRUE(Says("expect scene Probe -> ok\n"));
}

TEST_F(Runner, TheTranscriptKeepsCountingWhileTheGameIsPaused) {
    // The transcript's clock counts frames run, not game time: with a scale of 0, `run 2` moves
    // the stamp to 2.000 s while the engine's time stays at 0. The operation is called both with
    // and without its component name.
    EXPECT_EQ(Run("call /Game Probe.SetTimeScale 0\nrun 2\nexpect timescale 0\ncall /Game SetTimeScale 1\n"
                  "expect timescale 1\n"),
              kAllHeld);
    EXPECT_TRUE(Says("[  2.000s] expect timescale 0 -> ok")) << out.str();
    EXPECT_DOUBLE_EQ(engine.clock.time, 0.0);
}

TEST_F(Runner, ExpectationsPassFailAndAreCountedInTheClosingLine) {
    // A failed expectation does not stop the run. Of the eight lines seven are expectations: four
    // hold and three fail, and `run 1` counts as neither.
    const RunExit r =
        Run("expect text /Canvas/Title \"Welcome\"\n"
            "expect text /Canvas/Title \"Goodbye\"\n"
            "expect active /Canvas/Panel no\n"
            "expect active /Canvas/Panel/Close yes\n"
            "expect scene Probe\n"
            "expect scene MainMenu\n"
            "run 1\n"
            "expect timescale 1\n");
    EXPECT_EQ(r, kSomeFailed);
    EXPECT_TRUE(Says("expect text /Canvas/Title \"Welcome\" -> ok\n")) << out.str();
    EXPECT_TRUE(Says(
        "expect text /Canvas/Title \"Goodbye\" -> FAIL t.script:2: expected \"Goodbye\", got \"Welcome\"\n"));
    // Close is active by its own flag; the check looks at its parents as well and names the one
    // that switches it off.
    EXPECT_TRUE(Says("-> FAIL t.script:4: expected active yes, got no (/Canvas/Panel is inactive)\n"));
    EXPECT_TRUE(Says("-> FAIL t.script:6: expected scene MainMenu, got Probe\n"));
    EXPECT_TRUE(Says("failures:\n  t.script:2: expect text"));
    EXPECT_TRUE(Says("[  1.000s] expect timescale 1 -> ok\n"));
    // The transcript ends in a line break, so the search starts one character before it to find
    // the previous break; what follows that is the closing line.
    EXPECT_EQ(out.str().substr(out.str().rfind('\n', out.str().size() - 2) + 1), "4 passed, 3 failed\n");
}

TEST_F(Runner, ScriptErrorsStopTheRunWithTheirLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each of these lines parses, since its form is right; the mistake shows only against the
    // loaded scene or the types of the target. 4294967297 is 2^32 + 1, which would turn into 1 if
    // it were cut down to 32 bits, so it must be refused and not narrowed.
    const Case cases[] = {
        {"tap /Canvas/Nope", "no object /Canvas/Nope in scene Probe"},
        {"tap /Canvas/Title", "/Canvas/Title has no Button"},
        {"press /Nowhere", "no object /Nowhere"},
        {"expect text /Game \"x\"", "/Game has no Text"},
        {"expect active /Gone yes", "no object /Gone"},
        {"call /Game Probe.Jump", "no operation 'Probe.Jump' on /Game"},
        {"call /Game Widget.Add 1", "unknown component type 'Widget'"},
        {"call /Game Add \"ten\"", "expected an int argument, got the string \"ten\""},
        {"call /Game Add", "expected an int argument, got null"},
        {"call /Game Aim /Missing", "/Missing"},
        {"call /Game Turn 12", "argument 12 is outside the range 0..9 of Turn"},
        {"call /Game Add 4294967297", "the number 4294967297 does not fit an int"},
        {"call /Game rounds 3",
         "'rounds' is a read-only field of Probe, not an operation: a call cannot set it"},
        {"call /Game count 3", "'count' is a field of Probe, not an operation"},
        {"expect field /Game Probe.colour 1", "Probe has no field 'colour' (fields: count, speed"},
        {"expect field /Game Text.text \"x\"", "/Game has no Text"},
        {"expect field /Game Gadget.x 1", "unknown component type 'Gadget'"},
        {"dump /Nope", "no object /Nope"},
    };
    for (const Case& c : cases) {
        // Empties the transcript so that the checks below cannot match text from an earlier case.
        out.str("");
        SessionContext::Current().Emplace<Platform>();  // a fresh device for each case
        // The bad line stands between two good ones. The scene reloads with count 2, the first
        // call makes it 3, and a run that went on after the error would reach 103.
        EXPECT_EQ(Run(std::string("call /Game Add 1\n") + c.line + "\ncall /Game Add 100\n"), kScriptError)
            << c.line;
        EXPECT_EQ(P().count, 3) << c.line << ": the run stops at the error";
        EXPECT_TRUE(Says(std::string(c.line) + " -> ERROR t.script:2: ")) << out.str();
        EXPECT_TRUE(Says(c.error)) << c.line << "\n" << out.str();
        EXPECT_TRUE(Says("stopped by a script error at t.script:2\n"));
        EXPECT_EQ(runError.rfind("t.script:2: error: ", 0), 0u) << runError;
    }
}

TEST_F(Runner, CallsRunOperationsAsAnEventListWould) {
    // Arguments are turned into what the operation takes: a number for Add, a path looked up as an
    // object for Aim, and a quoted string with its escapes resolved for SetText. The target field
    // is then compared by the object's path.
    EXPECT_EQ(Run("call /Game Probe.Add 5\n"
                  "call /Game Aim /Canvas/Title\n"
                  "call /Canvas/Title Text.SetText \"Hello \\\"you\\\"\"\n"
                  "call /Canvas/Panel SetActive true\n"
                  "expect text /Canvas/Title \"Hello \\\"you\\\"\"\n"
                  "expect active /Canvas/Panel/Close yes\n"
                  "expect field /Game Probe.target /Canvas/Title\n"),
              kAllHeld)
        << out.str();
    EXPECT_EQ(P().count, 7);
}

TEST_F(Runner, FieldsCompareByKindWithATolerantEyeForNumbers) {
    struct Case {
        const char* expect;
        bool holds;
    };
    // Numbers match within a small tolerance: 1.50001 passes for 1.5 and 1.51 does not. Kinds are
    // not mixed, so 0 does not equal false. Strings match by exact case, and lists need the same
    // length.
    const Case cases[] = {
        {"Probe.count 2", true},      {"Probe.count 2.0", true},        {"Probe.count 3", false},
        {"Probe.speed 1.5", true},    {"Probe.speed 1.50001", true},    {"Probe.speed 1.51", false},
        {"Probe.label idle", true},   {"Probe.label \"idle\"", true},   {"Probe.label Idle", false},
        {"Probe.armed false", true},  {"Probe.armed 0", false},         {"Probe.target null", true},
        {"Probe.steps [1, 2]", true}, {"Probe.steps [1, 2, 3]", false}, {"Probe.rounds 0", true},
    };
    for (const Case& c : cases) {
        out.str("");
        const RunExit r = Run(std::string("expect field /Game ") + c.expect + "\n");
        EXPECT_EQ(r, c.holds ? kAllHeld : kSomeFailed) << c.expect << "\n" << out.str();
    }
    out.str("");
    // The message shows the value as the component holds it, next to the one that was asked for.
    Run("expect field /Game Probe.speed 2\n");
    EXPECT_TRUE(Says("-> FAIL t.script:1: expected 2, got 1.5\n")) << out.str();
}

TEST_F(Runner, KeysAndControlsStayHeldUntilReleased) {
    // The frame before the press and the five after the release must not count, which leaves 5.
    EXPECT_EQ(Run("frames 1\nkey space down\nframes 5\nkey space up\nframes 5\n"), kAllHeld);
    EXPECT_EQ(P().heldFrames, 5);
    EXPECT_FALSE(engine.input.KeyDown(Key::Space));
    // A held control is a controller's stick: it adds to the keys and stays until set to 0.
    EXPECT_EQ(Run("hold throttle -0.5\nkey w down\nframes 3\n"), kAllHeld);
    // The W key gives +1 and the held control -0.5, which sum to 0.5. Input still reads as held
    // after the script has ended, since the runner does not reset it.
    EXPECT_FLOAT_EQ(engine.input.Axis(Control::Throttle), 0.5f);
    // A second script lets go of what the first one held, which works because input belongs to the
    // engine and not to the scene that was replaced.
    EXPECT_EQ(Run("key w up\nhold Throttle 0\n"), kAllHeld);
    EXPECT_FLOAT_EQ(engine.input.Axis(Control::Throttle), 0);
}

TEST_F(Runner, PrefsLogsAndAddresses) {
    // Set before the script runs; the store belongs to the fixture, so both runs below see 250.
    Store::Current().SetInt("coin", 250);
    EXPECT_EQ(Run("expect pref coin 250\n"
                  "expect pref tut1 none\n"
                  "call /Game Say \"level_started 1\"\n"
                  "call /Game OpenPage \"https://example.org/privacy\"\n"
                  "expect log \"level_started\"\n"
                  "expect nolog \"level_failed\"\n"
                  "expect url \"privacy\"\n"),
              kAllHeld)
        << out.str();
    out.str("");
    // Relies on the log line and the opened address from the first run still being recorded. Each
    // of the six expectations is wrong on purpose, to check what is shown as found, including
    // `none` for a key or line that is absent.
    EXPECT_EQ(Run("expect pref coin 0\n"
                  "expect pref tut1 1\n"
                  "expect pref coin none\n"
                  "expect nolog \"level_started\"\n"
                  "expect log \"level_completed\"\n"
                  "expect url \"store\"\n"),
              kSomeFailed);
    EXPECT_TRUE(Says("expected coin = 0, got 250")) << out.str();
    EXPECT_TRUE(Says("expected tut1 = 1, got none"));
    EXPECT_TRUE(Says("expected coin = none, got 250"));
    EXPECT_TRUE(Says("expected no log line containing \"level_started\", got \"level_started 1\""));
    EXPECT_TRUE(Says("expected a log line containing \"level_completed\", got none"));
    EXPECT_TRUE(Says("expected an opened address containing \"store\", got https://example.org/privacy"));
    EXPECT_TRUE(Says("0 passed, 6 failed\n"));
}

TEST_F(Runner, DeviceMemoryBeforeTheFirstFrameIsInPlaceForStartUp) {
    // The line stands before any frame, so it is applied ahead of the scene load and OnStart
    // already sees 512.
    EXPECT_EQ(Run("device memory 512\nrun 1\n"), kAllHeld);
    EXPECT_EQ(P().memoryAtStart, 512);
    EXPECT_TRUE(Says("device memory 512 -> in place for start-up")) << out.str();
}

TEST_F(Runner, DeviceMemoryAfterTheFirstFrameChangesOnlyWhatComesAfter) {
    // One frame has passed, so OnStart has already copied the default of 4096; the new size
    // reaches the platform but not that copy.
    EXPECT_EQ(Run("frames 1\ndevice memory 512\nrun 1\n"), kAllHeld);
    EXPECT_EQ(P().memoryAtStart, 4096);
    EXPECT_EQ(Platform::Current().systemMemoryMB, 512);
}

TEST_F(Runner, BackgroundAndForegroundReachTheGame) {
    EXPECT_EQ(Run("app background\nrun 1\napp foreground\n"), kAllHeld);
    // True for going to the background and false for coming back, once each.
    EXPECT_EQ(P().pauses, (std::vector<bool>{true, false}));
}

TEST_F(Runner, DumpShowsTheTreeWithFlagsTextsAndFields) {
    // Without a path the whole scene is shown, with one only that object and what is below it. No
    // frame has run yet, so the values are those from the scene file.
    EXPECT_EQ(Run("dump\ndump /Canvas/Panel\n"), kAllHeld);
    const std::string s = out.str();
    EXPECT_NE(s.find("  scene Probe:\n"), std::string::npos) << s;
    EXPECT_NE(
        s.find("    /Game  [active]\n      - Probe count=2 speed=1.5 label=\"idle\" armed=false target=null"),
        std::string::npos)
        << s;
    EXPECT_NE(s.find("      Title  [active]\n        - Text text=\"Welcome\""), std::string::npos) << s;
    // A button's event list is written as calls: target, operation and argument.
    EXPECT_NE(s.find("onClick=[\"/Game Add(10)\"]"), std::string::npos) << s;
    EXPECT_NE(s.find("    /Cover  [inactive]"), std::string::npos) << s;
    EXPECT_NE(s.find("] dump /Canvas/Panel\n  /Canvas/Panel  [inactive]\n    Close  [active, under an "
                     "inactive parent]\n"
                     "      - Button interactable=true onClick=[]\n"),
              std::string::npos)
        << s;
}

// A library's word is read with the rest of the script: one with bad arguments stops it
// before its first frame, however late in the script it stands.
TEST_F(Runner, ALibrarysWordWithBadArgumentsIsRefusedBeforeAnyFrameRuns) {
    int runs = 0;
    ScriptCommands::Current().Add({.word = "ads fill",
                                   .params = {ScriptParam::Choice({"a", "b"}, "network"),
                                              ScriptParam::Number("RATE", 0, 1, "a fill rate")},
                                   .run = [&](const ScriptArgs&, ScriptHost&) {
                                       ++runs;
                                       return ScriptOutcome{};
                                   }});
    Script script;
    std::vector<ScriptError> errors;
    // Only the parser is called. The first two lines are valid, yet neither the command nor a
    // frame may run, because the third is refused.
    EXPECT_FALSE(ParseScript("ads fill a 0.5\nrun 0.1\nads fill a 2\n", "t.script", script, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "t.script:3: error: ads fill takes a fill rate (0 to 1), got 2");
    EXPECT_EQ(engine.clock.frameCount, 0u);
    EXPECT_EQ(runs, 0);
}

TEST_F(Runner, CommandsOfOtherLibrariesReportThroughTheTranscript) {
    int completed = 0;
    // The handler's outcome decides what happens next: Ok prints its message after the line, while
    // ScriptError stops the run. Here the error carries no message, and the runner fills in the
    // usage.
    ScriptCommands::Current().Add({.word = "ad",
                                   .params = {ScriptParam::Choice({"complete", "skip"})},
                                   .run = [&](const ScriptArgs& a, ScriptHost&) {
                                       if (a[0].text != "complete")
                                           return ScriptOutcome{ScriptOutcome::ScriptError};
                                       ++completed;
                                       return ScriptOutcome{ScriptOutcome::Ok, "rewarded video completed"};
                                   }});
    // Words that begin with `expect` are counted as expectations. A Failed outcome is counted and
    // the script goes on, unlike ScriptError.
    ScriptCommands::Current().Add(
        {.word = "expect ad shown",
         .params = {ScriptParam::Value("FORMAT")},
         .run = [&](const ScriptArgs& a, ScriptHost& host) {
             EXPECT_EQ(host.GetEngine(), &engine) << "a line reaches the engine it drives";
             if (a[0].text == "rewarded") return ScriptOutcome{};
             return ScriptOutcome{ScriptOutcome::Failed, "expected a rewarded ad shown, got none"};
         }});
    EXPECT_EQ(Run("ad complete\nexpect ad shown rewarded\nexpect ad shown banner\n"), kSomeFailed);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Says("ad complete -> rewarded video completed\n")) << out.str();
    EXPECT_TRUE(Says("expect ad shown rewarded -> ok\n"));
    EXPECT_TRUE(Says("expect ad shown banner -> FAIL t.script:3: expected a rewarded ad shown, got none\n"));
    // `ad complete` ran without trouble but is no expectation, so it is in neither count.
    EXPECT_TRUE(Says("1 passed, 1 failed\n"));
    // A run-time refusal without a message prints the usage.
    out.str("");
    // `skip` is an allowed choice, so the line passes the parser and is refused only by the
    // handler as it runs.
    EXPECT_EQ(Run("ad skip\n"), kScriptError);
    EXPECT_TRUE(Says("ad skip -> ERROR t.script:1: usage: ad complete|skip")) << out.str();
}

}  // namespace
}  // namespace hr
