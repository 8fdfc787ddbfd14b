/*
 * Checks the services the game asks of its host: opening web addresses, the quality level, pause
 * notices and the settings each session keeps for itself. An address passes the refusal check, is
 * recorded, and then, unless the platform is headless, goes either to the host's own opener or to
 * xdg-open. FakeOpener puts a script in place of the real xdg-open, and the file it writes is the
 * evidence that a process was started. Tests reach the platform through Platform::Current(), which
 * follows the current session.
 */
#include "engine/core/SessionContext.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

class PlatformTest : public ::testing::Test {
  protected:
    LogCapture log;
};

/// A stand-in `xdg-open` first on PATH that writes its pid and arguments, one a line, to a file.
class FakeOpener {
  public:
    // The process id in the name keeps test processes that run side by side apart. Tests within
    // one process share the directory name, so the destructor has to remove it: an args.txt left
    // over would look like a new run.
    FakeOpener() : dir_(fs::temp_directory_path() / ("hr_platform_" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
        const fs::path script = dir_ / "xdg-open";
        // printf repeats its format for every argument, giving the script's pid, the argument
        // count and then each argument on its own line. Writing to a .part file and renaming it
        // means a reader that sees args.txt sees all of it. The temporary stream closes at the end
        // of this statement, before the script can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$$\" \"$#\" \"$@\" > '" << Out().string()
                              << ".part'\nmv '" << Out().string() << ".part' '" << Out().string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* old = std::getenv("PATH");
        // Copied, because setenv may invalidate the pointer that getenv returned.
        oldPath_ = old ? old : "";
        // The old directories stay behind the new one, since the script itself needs to find mv.
        setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() {
        setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor.
        fs::remove_all(dir_, ec);
    }
    fs::path Out() const { return dir_ / "args.txt"; }
    fs::path Dir() const { return dir_; }

    /// The lines the opener wrote; empty when it did not run within a few seconds.
    std::vector<std::string> WaitForRun() const {
        // 500 waits of 10 ms give up after about 5 seconds. Opening the missing file then fails
        // and the read loop adds no lines.
        for (int i = 0; i < 500 && !fs::exists(Out()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(Out());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

  private:
    fs::path dir_;
    std::string oldPath_;
};

TEST_F(PlatformTest, HeadlessOpenURLOnlyRecords) {
    FakeOpener opener;
    Platform& p = Platform::Current();
    ASSERT_TRUE(p.headless);
    p.OpenURL("https://example.org/privacy");
    p.OpenURL("http://example.org/store/apps/details?id=com.haulroad.game");
    EXPECT_EQ(p.OpenedUrls(), (std::vector<std::string>{"https://example.org/privacy",
                                                        "http://example.org/store/apps/details?id=com.haulroad.game"}));
    EXPECT_TRUE(log.Contains("open url: https://example.org/privacy"));
    // A process started by mistake needs a moment to write its file; checking at once could pass
    // before it had run.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(opener.Out())) << "nothing is started headless";
}

// Only web addresses reach the opener: anything it could read as an option, or that would open
// a file or a program, is refused and logged, on the desktop as headless.
TEST_F(PlatformTest, OnlyHttpAndHttpsAddressesAreOpened) {
    FakeOpener opener;
    Platform& p = Platform::Current();
    // With headless off an accepted address would start the opener, so the missing output file
    // shows that the refusal itself stopped it.
    p.headless = false;
    struct Case {
        // A std::string and not a character pointer, because one case has a zero byte inside. Its
        // length of 22 is 20 characters up to the slash, the zero byte and the x; read as a C
        // string it would end at the slash and be an acceptable address.
        std::string url;
        const char* why;
    };
    // The near misses matter most: a leading dash is refused even with a web address after it,
    // "https:" without slashes is not enough, and neither is a longer scheme that merely begins
    // with https.
    const Case cases[] = {
        {"--help", "starts with '-'"},
        {"-https://example.org/", "starts with '-'"},
        {"file:///etc/passwd", "only http:// and https://"},
        {"javascript:alert(1)", "only http:// and https://"},
        {"market://details?id=com.haulroad.game", "only http:// and https://"},
        {"/etc/passwd", "only http:// and https://"},
        {"https:example.org", "only http:// and https://"},
        {"httpsx://example.org/", "only http:// and https://"},
        {"https://example.org/a b", "holds a space"},
        {"https://example.org/\nrm", "holds a control character"},
        {std::string("https://example.org/\0x", 22), "holds a control character"},
        {"https://example.org/\x7f", "holds a control character"},
        {"", "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new capture for each case, so that exactly one line can be demanded of each refusal.
        LogCapture caught;
        p.OpenURL(c.url);
        ASSERT_EQ(caught.Lines().size(), 1u);
        EXPECT_EQ(caught.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(caught.Lines()[0].text.find("open url: refused"), std::string::npos) << caught.Lines()[0].text;
        EXPECT_NE(caught.Lines()[0].text.find(c.why), std::string::npos) << caught.Lines()[0].text;
        EXPECT_EQ(caught.Lines()[0].text.find('\n'), std::string::npos) << "a control character is shown escaped";
    }
    EXPECT_TRUE(p.OpenedUrls().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(opener.Out())) << "nothing was started";
    // Either case of the scheme is a web address.
    EXPECT_EQ(Platform::RefusedURL("HTTPS://example.org/"), "");
}

// A host with a way of its own (the browser's new tab) gets the accepted addresses instead of
// xdg-open; refused ones never reach it, and headless runs still only record.
TEST_F(PlatformTest, AHostsOwnOpenerGetsTheAcceptedAddressesOnly) {
    FakeOpener opener;
    Platform& p = Platform::Current();
    std::vector<std::string> opened;
    p.openAddress = [&](const std::string& url) { opened.push_back(url); };
    // Recorded but not handed on, since the platform is still headless here.
    p.OpenURL("https://example.org/while-headless");
    p.headless = false;
    p.OpenURL("https://example.org/privacy");
    p.OpenURL("javascript:alert(1)");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy"}));
    // The headless address and the accepted one are both recorded, while only the second reached
    // the host; the refused one is in neither list.
    EXPECT_EQ(p.OpenedUrls().size(), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(opener.Out())) << "xdg-open was not started";
}

TEST_F(PlatformTest, DesktopOpenURLPassesTheAddressAsOneArgumentToNoShell) {
    FakeOpener opener;
    Platform& p = Platform::Current();
    p.headless = false;
    // This file appears only if a shell interprets the address, since the commands hidden in it
    // would create it.
    const fs::path planted = opener.Dir() / "planted";
    // A shell would run these (spaces are refused, so ${IFS} stands in for them).
    const std::string url = "https://example.org/?a=1;touch${IFS}" + planted.string() + "&b=$(touch${IFS}" +
                            planted.string() + ")|`id`'quoted'\"double\"";
    p.OpenURL(url);
    const std::vector<std::string> lines = opener.WaitForRun();
    // Split into several arguments, the address would give more lines and a count above 1.
    ASSERT_EQ(lines.size(), 3u) << "pid, count, the address";
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[2], url);
    EXPECT_FALSE(fs::exists(planted)) << "no shell saw the address";
    EXPECT_EQ(p.OpenedUrls().back(), url);

    // The opener is collected once it exits, not left behind as a zombie.
    const std::string proc = "/proc/" + lines[0];
    // On Linux an exited child keeps its /proc entry until its parent waits for it, so the entry
    // going away shows that the opener was collected and not merely finished.
    for (int i = 0; i < 500 && fs::exists(proc); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(fs::exists(proc)) << "opener " << lines[0] << " was not reaped";
}

TEST_F(PlatformTest, DesktopWithoutAnOpenerLogsAndStillRecords) {
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    setenv("PATH", "/nonexistent", 1);
    Platform& p = Platform::Current();
    p.headless = false;
    p.OpenURL("https://example.org/");
    // Restored before the checks. They do not wait, so the failed start has to be logged by the
    // time OpenURL returns.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(log.Contains("open url: could not start xdg-open for https://example.org/"));
    EXPECT_EQ(p.OpenedUrls().size(), 1u);
}

TEST_F(PlatformTest, QualityLevelIsClampedToTheThreeLevels) {
    // The extreme integers would expose arithmetic that overflows before the clamp.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 0}, {3, 2}, {INT_MIN, 0}, {INT_MAX, 2}};
    for (auto [asked, set] : cases) {
        Platform::Current().SetQualityLevel(asked);
        EXPECT_EQ(Platform::Current().QualityLevel(), set) << "asked " << asked;
    }
}

TEST_F(PlatformTest, PauseListenersWhoseOwnerWasDestroyedAreSkipped) {
    Engine engine;
    engine.scenes.Replace(std::make_unique<Scene>("Test"));
    SceneObject& kept = engine.scenes.Active()->AddRoot("AppOpenAd");
    SceneObject& gone = engine.scenes.Active()->AddRoot("MenuPanel");
    SceneObject& left = engine.scenes.Active()->AddRoot("Leaver");
    std::vector<std::string> calls;
    Platform& p = Platform::Current();
    p.Subscribe(&kept, [&](bool paused) { calls.push_back(std::string("kept ") + (paused ? "bg" : "fg")); });
    p.Subscribe(&gone, [&](bool) { calls.push_back("gone"); });
    p.Subscribe(&left, [&](bool) { calls.push_back("left"); });
    // Two ways to stop hearing: this owner unsubscribes itself, while the destroyed one leaves its
    // subscription behind and must be skipped.
    p.Unsubscribe(&left);
    engine.Destroy(gone);
    // Lets the destruction take effect before the first pause notice goes out.
    engine.Frame(1.0 / 60);

    p.SetPaused(true);
    p.SetPaused(true);  // no change, no call
    p.SetPaused(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept bg", "kept fg"}));
    EXPECT_FALSE(p.Paused());
}

TEST_F(PlatformTest, EverySessionHasAFreshHeadlessPlatformOfItsOwn) {
    Platform& outer = Platform::Current();
    // Has to come before headless is switched off, or it would start a real xdg-open. Each value
    // set from here on differs from its default, so anything leaking into the inner session would
    // show.
    outer.OpenURL("https://example.org/");
    outer.headless = false;
    outer.Quit();
    outer.SetQualityLevel(2);
    outer.targetFrameRate = 60;
    outer.sleepTimeout = Platform::kNeverSleep;
    {
        // Makes itself the current session while it lives; the end of the block brings the outer
        // one back.
        SessionContext session;
        Platform& p = Platform::Current();
        EXPECT_NE(&p, &outer);
        EXPECT_TRUE(p.headless);
        EXPECT_TRUE(p.OpenedUrls().empty());
        EXPECT_FALSE(p.QuitRequested());
        EXPECT_EQ(p.QualityLevel(), 1);
        EXPECT_EQ(p.targetFrameRate, -1);
        EXPECT_EQ(p.sleepTimeout, Platform::kSystemSleep);
    }
    EXPECT_EQ(&Platform::Current(), &outer) << "the outer session's platform comes back as it was";
    EXPECT_TRUE(outer.QuitRequested());
}

}  // namespace
}  // namespace hr
