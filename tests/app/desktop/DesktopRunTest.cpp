/*
 * Checks the desktop program from its command line to what it does when it cannot start. Argument
 * lists are parsed into a CommandLine; the screenshot tests fill in the same structure by hand and
 * pass it to RunScreenshot, which plays the fixture content and writes a PNG. Failures are judged
 * from outside, by exit code or return value, standard error, files and the log. The message
 * screen is drawn off screen and then driven through engine frames.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/Desktop.h"
#include "app/desktop/MessageScreen.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/app/desktop/DesktopFixture.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Takes args by value because argv needs writable characters that stay alive during the call. The
// pointers are collected only after the program name is inserted, since the insertion may move the
// strings. An empty result means the line was accepted.
std::string Parse(std::vector<std::string> args, CommandLine& out) {
    args.insert(args.begin(), "haulroad");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), Host::Desktop, out);
}

TEST(DesktopOptions, ReadsEveryOption) {
    CommandLine o;
    ASSERT_EQ(Parse({"--content", "c", "--save", "s.db", "--scene", "MainMenu", "--fps", "30", "--seed", "7",
                     "--fullscreen", "--screenshot", "shot.png", "--after", "2.5", "--ads", "flaky",
                     "--renderer", "software"},
                    o),
              "");
    EXPECT_EQ(o.game.contentDir, "c");
    EXPECT_EQ(o.game.savePath, "s.db");
    EXPECT_EQ(o.game.scene, "MainMenu");
    EXPECT_EQ(o.game.fps, 30);
    EXPECT_EQ(o.game.seed, 7u);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_DOUBLE_EQ(o.after, 2.5);
    EXPECT_EQ(o.game.ads, sandbox::Preset::Flaky);
    EXPECT_TRUE(o.softwareRenderer);
}

TEST(DesktopOptions, SaysWhatIsWrongWithABadCommandLine) {
    // Each text is a piece of the expected message, looked up with find. 29.5 must be refused and
    // not read as 29, and nan needs its own case because ordered comparisons with it are false, so
    // a test such as v < 0 would let it through.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--scene"}, "--scene needs a value"},
        {{"--fps", "fast"}, "--fps expects a whole number of frames per second, 1 to 1000, got 'fast'"},
        {{"--fps", "0"}, "--fps expects a whole number"},
        {{"--fps", "29.5"}, "--fps expects a whole number"},
        {{"--seed", "-1"}, "--seed expects a whole number"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after expects seconds"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after expects seconds"},
        {{"--after", "3"}, "--after goes with --screenshot FILE"},
        {{"--window"}, "unknown option '--window'"},
        {{"--ads", "sometimes"}, "--ads expects fill, none or flaky, got 'sometimes'"},
        {{"--renderer", "opengl"}, "--renderer expects auto or software, got 'opengl'"},
    };
    for (const auto& [args, want] : bad) {
        CommandLine o;
        EXPECT_NE(Parse(args, o).find(want), std::string::npos) << args[0] << ": " << Parse(args, o);
    }
}

TEST(DesktopWithoutDisplay, SaysSoInOneLineAndPointsToHeadless) {
    // In a child process: the failed start leaves the desktop bus library's own allocations
    // behind, which are not ours to free.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Puts the three variables back when the scope ends. An optional keeps unset apart from set
    // but empty, and the values are copied because later setenv calls may invalidate what getenv
    // returned.
    struct SavedEnv {
        std::vector<std::pair<const char*, std::optional<std::string>>> vars;
        SavedEnv() {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
                const char* v = std::getenv(name);
                vars.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            }
        }
        ~SavedEnv() {
            for (const auto& [name, v] : vars)
                if (v)
                    ::setenv(name, v->c_str(), 1);
                else
                    ::unsetenv(name);
        }
    } saved;
    // No desktop at all, and a desktop that cannot be reached.
    for (const char* display : {static_cast<const char*>(nullptr), ":59"}) {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("WAYLAND_DISPLAY");
        if (display)
            ::setenv("DISPLAY", display, 1);
        else
            ::unsetenv("DISPLAY");
        std::string arg0 = "haulroad";
        char* argv[] = {arg0.data(), nullptr};
        // The child leaves through _exit, so no exit handlers or static destructors run after
        // RunDesktop. The pattern is anchored at both ends and allows no newline in the middle, so
        // any extra line on standard error fails the test.
        EXPECT_EXIT(::_exit(RunDesktop(1, argv)), testing::ExitedWithCode(1),
                    "^haulroad: no display to open a window on [^\n]*; to play without one, run "
                    "haulroad --headless --script FILE\n$")
            << (display ? display : "DISPLAY unset");
    }
}

class Screenshot : public ::testing::Test {
  protected:
    // dir is initialised before this body runs, although it is declared below. The process id in
    // its name keeps test programs running at the same time apart.
    Screenshot() { fs::create_directories(dir); }
    ~Screenshot() override { fs::remove_all(dir); }
    const fs::path dir = fs::temp_directory_path() / ("hr_desktop_shot_" + std::to_string(::getpid()));
};

TEST_F(Screenshot, DrawsTheGameIntoAPngWithNoDisplay) {
    CommandLine o;
    o.game.contentDir = kFixtureContent;
    o.game.savePath = (dir / "progress.db").string();
    o.screenshot = (dir / "shot.png").string();
    o.after = 0.5;
    ASSERT_EQ(RunScreenshot(o), 0);
    SDL_Surface* png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    Offscreen copy;
    // The blit converts the loaded picture to the pixel format of the Offscreen, which is the type
    // the golden comparison takes.
    SDL_BlitSurface(png, nullptr, copy.Surface(), nullptr);
    SDL_FreeSurface(png);
    ExpectMatchesGolden(copy, "screenshot");
}

TEST_F(Screenshot, WithoutASaveItPlaysOnATemporaryOneAndLeavesThePlayersAlone) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // No save path is set here. XDG_DATA_HOME now names a directory that does not exist yet, so a
    // run that saved in the player's folder would give itself away by creating it.
    CommandLine o;
    o.game.contentDir = kFixtureContent;
    o.screenshot = (dir / "shot.png").string();
    o.after = 0.1;
    EXPECT_EQ(RunScreenshot(o), 0);
    if (before)
        ::setenv("XDG_DATA_HOME", before->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fs::exists(o.screenshot));
    EXPECT_FALSE(fs::exists(dir / "data")) << "the player's save folder was not touched";
}

TEST_F(Screenshot, FailsWithoutWritingWhenTheGameCannotStart) {
    CommandLine o;
    // Only the content is missing. The folder for the picture exists, so a missing picture shows
    // that the run failed before writing it.
    o.game.contentDir = (dir / "no_content").string();
    o.game.savePath = (dir / "progress.db").string();
    o.screenshot = (dir / "shot.png").string();
    testing::internal::CaptureStderr();
    EXPECT_NE(RunScreenshot(o), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(o.screenshot));
}

TEST_F(Screenshot, AnUnwritableFileIsAFailure) {
    CommandLine o;
    o.game.contentDir = kFixtureContent;
    o.game.savePath = (dir / "progress.db").string();
    o.screenshot = (dir / "missing_folder" / "shot.png").string();
    EXPECT_NE(RunScreenshot(o), 0);
    // The run's session logged it into its log file beside the save.
    std::ifstream logFile(dir / "haulroad.log");
    // The extra parentheses keep this from being read as a function declaration.
    const std::string logged((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("cannot write"), std::string::npos) << logged;
}

class MessageScreenTest : public DesktopFixture {};

TEST_F(MessageScreenTest, SaysWhyTheGameDoesNotStartAndQuitsOnEscapeOrItsButton) {
    ShowMessageScreen(engine, "Haulroad cannot start",
                      "Your progress is in use by another copy of Haulroad. This copy will not start, so it "
                      "cannot show or save anything in its place. Close the other copy and start again.");
    // Declared before the presenter that uses its renderer and surface, so it is destroyed after
    // it.
    Offscreen small{640, 360};
    Presenter presenter{small.Renderer(), {kFixtureContent, kDefaultFontPath, small.Surface()}};
    engine.Frame(1.0 / 60);
    presenter.Draw(engine);
    ExpectMatchesGolden(small, "save_in_use");
    // Still false after a first frame, so the true below comes from the Escape key and not from
    // showing the screen.
    EXPECT_FALSE(Platform::Current().QuitRequested());
    engine.input.SetKey(Key::Escape, true);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(Platform::Current().QuitRequested());
}

}  // namespace
}  // namespace hr
