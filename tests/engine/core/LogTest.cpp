// Beyond writing lines, the log promises that an error always reaches someone, and that the
// file stays readable: stamped lines, a separator per run, rotation past a size.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/engine/store/TempDir.h"

namespace hr {
namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

const std::regex kStamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(info|error)\] .*$)");
const std::regex kSeparator(
    R"(^==== \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} haulroad started \(process \d+\) ====$)");

class LogFile : public ::testing::Test {
  protected:
    LogFile() { Log::SetStderr(false); }
    ~LogFile() override { Log::Reset(); }
    test::TempDir dir;
    std::string path = dir / "haulroad.log";
};

TEST_F(LogFile, EachRunStartsWithASeparatorAndEveryLineIsStamped) {
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Log::SetFile(path));
        Log::Info("ads: interstitial loaded");
        Log::Error("audio: no sound device");
        Log::SetFile("");
    }
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 6u);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(std::regex_match(lines[3 * run], kSeparator)) << lines[3 * run];
        EXPECT_TRUE(std::regex_match(lines[3 * run + 1], kStamped)) << lines[3 * run + 1];
        EXPECT_NE(lines[3 * run + 1].find("[info] ads: interstitial loaded"), std::string::npos);
        EXPECT_NE(lines[3 * run + 2].find("[error] audio: no sound device"), std::string::npos);
    }
}

TEST_F(LogFile, AFullFileMovesAsideAtStartAndDuringARun) {
    {
        std::ofstream big(path);
        big << std::string(300, 'x') << "\n";
    }
    // Past the limit already: the old file becomes .1 and the run starts a fresh one.
    ASSERT_TRUE(Log::SetFile(path, 256));
    EXPECT_EQ(Lines(path + ".1").size(), 1u);
    ASSERT_EQ(Lines(path).size(), 1u);
    // Filling it during the run rotates again, and the new file says where the rest went.
    // The separator and three lines of about 75 bytes pass 256.
    for (int i = 0; i < 4; ++i) Log::Info("a line of about forty characters " + std::to_string(i));
    Log::SetFile("");
    const auto rotated = Lines(path + ".1");
    ASSERT_EQ(rotated.size(), 4u);
    EXPECT_TRUE(std::regex_match(rotated.front(), kSeparator));
    const auto current = Lines(path);
    ASSERT_FALSE(current.empty());
    EXPECT_NE(current.front().find("the log goes on from"), std::string::npos) << current.front();
    EXPECT_LE(std::filesystem::file_size(path), 256u);
    ASSERT_EQ(current.size(), 2u);
    EXPECT_NE(current.back().find("characters 3"), std::string::npos);
}

TEST_F(LogFile, ErrorsGoToStderrWhenTheLogFileCannotBeOpened) {
    // A file stands where the save folder should be.
    std::ofstream(dir / "haulroad") << "a file where the save folder should be";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::SetFile(dir / "haulroad/haulroad.log"));
    Log::Info("a line of no consequence");
    Log::Error("progress store: cannot create the folder");
    std::string seen = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(seen.find("[error] progress store: cannot create the folder"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("of no consequence"), std::string::npos) << "information stays quiet: " << seen;

    // With a log file that opens, silenced stderr is silent again.
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Log::SetFile(path));
    Log::Error("written to the file");
    seen = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, "");
    Log::SetFile("");
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("[error] written to the file"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace hr
