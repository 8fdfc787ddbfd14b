// A run given no save gets a folder of its own under $TMPDIR, and leaves nothing behind there,
// whether it passes or fails: folders of failed runs used to pile up on shared machines.
// HR_KEEP_RUN=1 keeps a failing run's folder (save, log, analytics) for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/Runner.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's length (or unsets it), then puts it back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class RunFolder : public ::testing::Test {
  protected:
    RunFolder() {
        char pattern[] = "/tmp/hr-runfolder-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        tmp_ = pattern;
        fs::create_directories(tmp_ / "tmp");
        std::ofstream(tmp_ / "pass.script") << "expect scene Start\n";
        std::ofstream(tmp_ / "fail.script") << "run 1\nexpect scene Elsewhere\n";
    }
    ~RunFolder() override {
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }

    // Runs a script on the small fixture, with $TMPDIR in the test's own folder.
    int Run(const std::string& script, std::string& err) {
        ScopedEnv tmpdir("TMPDIR", (tmp_ / "tmp").c_str());
        std::vector<std::string> args = {"haulroad",  "--headless",
                                         "--script",  (tmp_ / script).string(),
                                         "--content", std::string(HR_TESTS_DIR) + "/scenarios/fixtures/basic",
                                         "--scene",   "Start"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int exit = RunHeadless(static_cast<int>(argv.size()), argv.data());
        std::cout.flush();
        ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
        return exit;
    }

    std::vector<fs::path> Left() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(tmp_ / "tmp")) out.push_back(e.path());
        return out;
    }

    fs::path tmp_;
};

TEST_F(RunFolder, NoRunLeavesItsFolderBehindUnlessAskedTo) {
    std::string err;
    {
        ScopedEnv keep("HR_KEEP_RUN", nullptr);
        EXPECT_EQ(Run("pass.script", err), 0) << err;
        EXPECT_TRUE(Left().empty());
        EXPECT_EQ(Run("fail.script", err), 1) << err;
        EXPECT_TRUE(Left().empty()) << "a failing run cleans up too";
        EXPECT_NE(err.find("the run's save and log are removed (HR_KEEP_RUN=1 keeps them)"),
                  std::string::npos)
            << err;
    }
    {
        ScopedEnv keep("HR_KEEP_RUN", "0");
        EXPECT_EQ(Run("fail.script", err), 1) << err;
        EXPECT_TRUE(Left().empty()) << "0 asks for nothing";
    }
    ScopedEnv keep("HR_KEEP_RUN", "1");
    EXPECT_EQ(Run("pass.script", err), 0) << err;
    EXPECT_TRUE(Left().empty()) << "a passing run has nothing to look at";
    EXPECT_EQ(Run("fail.script", err), 1) << err;
    const std::vector<fs::path> left = Left();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename().string().rfind("haulroad-run-", 0), 0u) << left[0];
    EXPECT_TRUE(fs::exists(left[0] / "haulroad.log"));
    EXPECT_NE(err.find("the run's save and log are kept in " + left[0].string()), std::string::npos) << err;
}

}  // namespace
}  // namespace hr
