// The log's one promise beyond writing lines: an error always reaches someone. When the log
// file cannot be opened (its folder is read-only, or a file stands where the folder should be),
// error lines go to stderr even where stderr is silenced.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

TEST(Log, ErrorsGoToStderrWhenTheLogFileCannotBeOpened) {
    char pattern[] = "/tmp/hr-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "haulroad") << "a file where the save folder should be";

    Log::SetStderr(false);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::SetFile((dir / "haulroad" / "haulroad.log").string()));
    Log::Info("a line of no consequence");
    Log::Error("progress store: cannot create the folder");
    std::string seen = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(seen.find("[error] progress store: cannot create the folder"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("of no consequence"), std::string::npos) << "information stays quiet: " << seen;

    // With a log file that opens, silenced stderr is silent again.
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Log::SetFile((dir / "haulroad.log").string()));
    Log::Error("written to the file");
    seen = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, "");
    Log::SetFile("");
    std::ifstream in(dir / "haulroad.log");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[error] written to the file");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hr
