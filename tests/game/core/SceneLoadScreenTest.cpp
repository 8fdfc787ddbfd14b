/*
 * Tests a screen component that shows an overlay on request, waits two seconds of game time while
 * the next scene loads, and then lets the switch happen. The fixture writes a small build of JSON
 * scenes to a temporary folder and brings up the main menu from it; the tests ask its screen for
 * another scene and step frames until the switch. The other paths covered are a second request
 * during a load, a load refused at once, a scene that fails only when built, and target scenes
 * read from data.
 */
#include "engine/core/Registration.h"
#include "game/core/SceneLoadScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "tests/game/core/TempDir.h"

namespace hr::test {
namespace {

// A screen as the menus and the gameplay scene use the pattern: forward, back, or any name.
class TestScreen : public SceneLoadScreen {
  public:
    // Names SceneLoadScreen as the base, which is where NextScene, PreviousScene and loadingScreen
    // in the scene data come from; this class adds only operations. The fixture registers the base
    // first.
    static void Register(Registry& r) {
        r.Component<TestScreen, SceneLoadScreen>("TestScreen")
            .Operation("Next", &TestScreen::Next)
            .Operation("Back", &TestScreen::Back);
    }
    void Next() { LoadScene(NextScene); }
    void Back() { LoadScene(PreviousScene); }
    void Go(Scenes s) { LoadScene(s); }
    // Starts the sequence from a plain string, so a test can ask for a name that the Scenes enum
    // does not hold.
    void GoByName(const std::string& name) { StartSequence(LoadSceneSequence(name)); }
};

class SceneLoad : public ::testing::Test {
  protected:
    SceneLoad() {
        SceneLoadScreen::Register(engine.registry);
        TestScreen::Register(engine.registry);
        // An ofstream does not create folders, so this must come before the first Write.
        std::filesystem::create_directories(dir.path / "scenes");
        Write("MainMenu", R"({"objects":[
            {"name":"Overlay","active":false},
            {"name":"Screen","components":[{"type":"TestScreen","NextScene":"PlayerSelection",
                                            "PreviousScene":"MainMenu","loadingScreen":"/Overlay"}]}]})");
        Write("PlayerSelection", R"({"objects":[{"name":"Garage"}]})");
        // Listed in the build but impossible to build, as no component type "Nope" is registered:
        // a request for it is accepted and fails later.
        Write("LevelSelection", R"({"objects":[{"name":"X","components":[{"type":"Nope"}]}]})");
        // Gameplay is in the Scenes enum but not in this list, so a request for it is refused at
        // once. The temporary stream closes at the end of the statement, which completes the file
        // before Configure runs.
        std::ofstream(dir.path / "build.json")
            << R"({"scenes":["MainMenu","PlayerSelection","LevelSelection"]})";
        EXPECT_TRUE(engine.scenes.Configure(dir.path.string()));
        EXPECT_TRUE(engine.scenes.LoadNow("MainMenu"));
        engine.Frame(1.0 / 60);
        screen = engine.scenes.FindComponent<TestScreen>();
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path / "scenes" / (name + ".json")) << text;
    }
    std::string ActiveName() const { return engine.scenes.Active()->Name(); }
    // Also false when the object does not exist, as after a switch to a scene without an overlay.
    bool OverlayShown() const {
        SceneObject* o = engine.scenes.Find("/Overlay");
        return o && o->ActiveSelf();
    }
    /// Frames until the live scene changes; the game time that took.
    double SecondsUntilSwitch(double dt = 1.0 / 60) {
        const double from = engine.clock.time;
        // The cap ends the loop if the switch never comes. 1000 frames of 1/60 s make 16.7 s, or
        // about 4.2 s of game time at scale 0.25, still well past the two-second wait.
        for (int i = 0; i < 1000 && ActiveName() == "MainMenu"; ++i) {
            EXPECT_TRUE(OverlayShown());
            engine.Frame(dt);
        }
        return engine.clock.time - from;
    }

    // Declared before the engine and so destroyed after it: the folder outlives the engine that
    // loads from it.
    TempDir dir;
    LogCapture log;
    Engine engine;
    Handle<TestScreen> screen;
};

TEST_F(SceneLoad, TheOverlayShowsAtOnceAndTheSwitchComesTwoSecondsOfGameTimeLater) {
    for (double scale : {1.0, 0.25}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        // The first pass ends in PlayerSelection, so the menu is loaded again and the handle
        // looked up anew, the old screen having gone with its scene.
        ASSERT_TRUE(engine.scenes.LoadNow("MainMenu"));
        engine.Frame(1.0 / 60);
        screen = engine.scenes.FindComponent<TestScreen>();
        engine.clock.SetTimeScale(scale);
        screen->Next();
        EXPECT_TRUE(OverlayShown());
        EXPECT_EQ(screen->async->sceneName, "PlayerSelection");
        EXPECT_FALSE(screen->async->allowSceneActivation);
        const double took = SecondsUntilSwitch();
        // The small allowance covers rounding in the summed frame times. The switch may come at
        // most one frame late, and a frame is scale / 60 of game time, about 0.004 s at scale
        // 0.25.
        EXPECT_GE(took, 2.0 - 1e-9);
        EXPECT_LT(took, 2.0 + scale / 60);
        EXPECT_EQ(ActiveName(), "PlayerSelection");
        EXPECT_FALSE(engine.scenes.Find("/Overlay"));  // the old scene's overlay went with it
    }
}

TEST_F(SceneLoad, ARequestWhileALoadIsPendingIsIgnoredAndLogged) {
    screen->Next();
    // 30 frames use up 0.5 s of the two seconds, which leaves the 1.5 expected below.
    engine.Frames(30);
    screen->Go(Scenes::LevelSelection);
    screen->Back();
    EXPECT_EQ(screen->async->sceneName, "PlayerSelection");
    EXPECT_EQ(
        log.Count(
            "/Screen: request for scene 'LevelSelection' ignored; 'PlayerSelection' is already loading"),
        1);
    // One for Go and one for Back.
    EXPECT_EQ(log.Count("ignored"), 2);
    // The first request's clock is not restarted by the ignored ones.
    EXPECT_LT(SecondsUntilSwitch(), 1.5 + 1.0 / 60);
    EXPECT_EQ(ActiveName(), "PlayerSelection");
}

TEST_F(SceneLoad, ARefusedLoadLeavesTheScreenUsableWithAnError) {
    struct Case {
        std::string what;
        std::function<void(TestScreen&)> request;
        std::string name;
    };
    // Each request fails for its own reason: Gameplay is missing from build.json, 7 has no name
    // and is logged as a number, and Garage is the name of an object, not of a scene.
    const std::vector<Case> cases = {
        {"a catalogue scene not in the build", [](TestScreen& s) { s.Go(Scenes::Gameplay); }, "Gameplay"},
        {"a value outside the catalogue", [](TestScreen& s) { s.Go(static_cast<Scenes>(7)); }, "7"},
        {"a name with no scene", [](TestScreen& s) { s.GoByName("Garage"); }, "Garage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.request(*screen.Get());
        // No frame has run since the request, so the refusal must have put everything back within
        // the call itself.
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(screen->async, nullptr);
        EXPECT_FALSE(screen->LoadPending());
        EXPECT_EQ(screen->RunningSequences(), 0u);
        EXPECT_TRUE(log.Contains("/Screen: cannot load scene '" + c.name + "'; staying on this screen"));
        // 2.5 s, longer than the wait, so a switch that was merely late would show.
        engine.Frames(150);
        EXPECT_EQ(ActiveName(), "MainMenu");
    }
    screen->Next();  // still usable
    SecondsUntilSwitch();
    EXPECT_EQ(ActiveName(), "PlayerSelection");
}

TEST_F(SceneLoad, ASceneThatFailsToBuildGivesTheScreenBackAfterTheWait) {
    screen->GoByName("LevelSelection");
    EXPECT_TRUE(OverlayShown());
    // 122 frames: the two seconds of waiting and two frames to spare for the failure to be
    // handled.
    engine.Frames(2 * 60 + 2);
    EXPECT_EQ(ActiveName(), "MainMenu");
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(screen->async, nullptr);
    EXPECT_TRUE(log.Contains("/Screen: scene 'LevelSelection' failed to load; staying on this screen"));
    screen->Next();
    SecondsUntilSwitch();
    EXPECT_EQ(ActiveName(), "PlayerSelection");
}

TEST_F(SceneLoad, TargetsAreReadFromDataByNameOrNumber) {
    struct Case {
        std::string value;
        Scenes expected;
    };
    // The values are pasted into the JSON as they stand, so the raw strings keep their quotes and
    // become names, while 3 and 0 become bare numbers.
    for (const Case& c : {Case{R"("PlayerSelection")", Scenes::PlayerSelection}, Case{"3", Scenes::Gameplay},
                          Case{"0", Scenes::MainMenu}, Case{R"("LevelSelection")", Scenes::LevelSelection}}) {
        SCOPED_TRACE(c.value);
        std::vector<LoadError> errors;
        auto scene =
            SceneLoader(engine.registry)
                .LoadText(R"({"objects":[{"name":"S","components":[{"type":"TestScreen","NextScene":)" +
                              c.value + R"(,"PreviousScene":)" + c.value + "}]}]}",
                          "Menu.json", "Menu", errors);
        ASSERT_TRUE(scene);
        auto* s = scene->FindComponent<TestScreen>();
        EXPECT_EQ(s->NextScene, c.expected);
        EXPECT_EQ(s->PreviousScene, c.expected);
    }
    std::vector<LoadError> errors;
    auto bad =
        SceneLoader(engine.registry)
            .LoadText(
                R"({"objects":[{"name":"S","components":[{"type":"TestScreen","NextScene":"Garage"}]}]})",
                "Menu.json", "Menu", errors);
    EXPECT_FALSE(bad);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].object, "/S");
    EXPECT_EQ(errors[0].field, "NextScene");
    // The message offers the whole enum, Gameplay included, so the field is checked against the
    // enum and not against the scenes in build.json.
    EXPECT_NE(errors[0].message.find("MainMenu, PlayerSelection, LevelSelection, Gameplay"),
              std::string::npos);
}

}  // namespace
}  // namespace hr::test
