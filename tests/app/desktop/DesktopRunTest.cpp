#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/Desktop.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/app/desktop/DesktopFixture.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

std::string Parse(std::vector<std::string> args, DesktopOptions& out) {
    args.insert(args.begin(), "haulroad");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseDesktopOptions(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(DesktopOptions, ReadsEveryOption) {
    DesktopOptions o;
    ASSERT_EQ(Parse({"--content", "c", "--save", "s.db", "--scene", "MainMenu", "--fps", "30", "--seed", "7",
                     "--fullscreen", "--screenshot", "shot.png", "--after", "2.5"},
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
}

TEST(DesktopOptions, SaysWhatIsWrongWithABadCommandLine) {
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--scene"}, "--scene needs a value"},
        {{"--fps", "fast"}, "--fps expects a number, got 'fast'"},
        {{"--fps", "0"}, "--fps expects a whole number"},
        {{"--fps", "29.5"}, "--fps expects a whole number"},
        {{"--seed", "-1"}, "--seed expects a whole number"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after expects seconds"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after expects a number"},
        {{"--after", "3"}, "--after goes with --screenshot FILE"},
        {{"--window"}, "unknown option '--window'"},
    };
    for (const auto& [args, want] : bad) {
        DesktopOptions o;
        EXPECT_NE(Parse(args, o).find(want), std::string::npos) << args[0] << ": " << Parse(args, o);
    }
}

TEST(DesktopWithoutDisplay, SaysSoInOneLineAndPointsToHeadless) {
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
        testing::internal::CaptureStderr();
        const int rc = RunDesktop(1, argv);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 1) << (display ? display : "unset");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("no display"), std::string::npos) << err;
        EXPECT_NE(err.find("haulroad --headless --script FILE"), std::string::npos) << err;
    }
}

class Screenshot : public ::testing::Test {
  protected:
    Screenshot() {
        Platform::Reset();
        fs::create_directories(dir);
    }
    ~Screenshot() override {
        Log::SetFile("");
        Platform::Reset();
        fs::remove_all(dir);
    }
    const fs::path dir = fs::temp_directory_path() / ("hr_desktop_shot_" + std::to_string(::getpid()));
};

TEST_F(Screenshot, DrawsTheGameIntoAPngWithNoDisplay) {
    DesktopOptions o;
    o.game.contentDir = kFixtureContent;
    o.game.savePath = (dir / "progress.db").string();
    o.screenshot = (dir / "shot.png").string();
    o.after = 0.5;
    ASSERT_EQ(RunScreenshot(o), 0);
    SDL_Surface* png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    // The backdrop, not the bare clear colour, fills the corner: the scene was drawn.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    const Uint8* px = static_cast<const Uint8*>(rgba->pixels);
    EXPECT_NEAR(px[0], 31, 3);
    EXPECT_NEAR(px[1], 51, 3);
    EXPECT_NEAR(px[2], 77, 3);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST_F(Screenshot, FailsWithoutWritingWhenTheGameCannotStart) {
    DesktopOptions o;
    o.game.contentDir = (dir / "no_content").string();
    o.game.savePath = (dir / "progress.db").string();
    o.screenshot = (dir / "shot.png").string();
    testing::internal::CaptureStderr();
    EXPECT_NE(RunScreenshot(o), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(o.screenshot));
}

TEST_F(Screenshot, AnUnwritableFileIsAFailure) {
    DesktopOptions o;
    o.game.contentDir = kFixtureContent;
    o.game.savePath = (dir / "progress.db").string();
    o.screenshot = (dir / "missing_folder" / "shot.png").string();
    LogCapture log;
    EXPECT_NE(RunScreenshot(o), 0);
    EXPECT_TRUE(log.Contains("cannot write"));
}

}  // namespace
}  // namespace hr
