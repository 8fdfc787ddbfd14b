/*
 * Checks that each progression event becomes one JSON line in a file and one readable line in the
 * log, and that trouble with the file is logged instead of thrown. Each test points the service at
 * a path in its own temporary folder, sends events, then reads the file back and searches the
 * captured log. The service is used through static calls whose state belongs to the current
 * SessionContext, so a nested context stands for another run. An event must reach the file before
 * the call returns, because the tests read it straight away.
 */
#include "engine/core/SessionContext.h"
#include "packages/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using S = Analytics::Status;

// log is a member, so it is already capturing when the constructor body initialises the service.
// The folder and everything in it are removed when the test ends.
class AnalyticsFile : public ::testing::Test {
  protected:
    AnalyticsFile() {
        std::string pattern = (fs::temp_directory_path() / "hr-analytics-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
        // temporary string. It also creates the folder, which gives each test one of its own.
        dir = mkdtemp(pattern.data());
        file = dir / "analytics.jsonl";
        Analytics::Initialize();
        Analytics::SetOutputFile(file.string());
    }
    ~AnalyticsFile() override { fs::remove_all(dir); }
    // Reads the file afresh on each call and gives an empty list when it does not exist. A line
    // that is not valid JSON makes parse throw, which fails the test.
    std::vector<json> Lines() const {
        std::vector<json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    LogCapture log;
    fs::path dir;
    fs::path file;
};

TEST_F(AnalyticsFile, EveryShapeOfEventBecomesOneLineAndOneLogLine) {
    // score is a json value so that a row can hold either a number or null, null standing for an
    // event sent without a score. A score of 0 is a real score and must be written and logged as
    // such.
    struct Case {
        std::function<void()> send;
        std::string status;
        int code;
        std::vector<std::string> names;
        json score;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {[] { Analytics::ProgressionEvent(S::Start, "a"); },
         "Start",
         1,
         {"a"},
         nullptr,
         "analytics: progression Start a"},
        {[] { Analytics::ProgressionEvent(S::Complete, "a", 3); },
         "Complete",
         2,
         {"a"},
         3,
         "analytics: progression Complete a score 3"},
        {[] { Analytics::ProgressionEvent(S::Fail, "a", "b"); },
         "Fail",
         3,
         {"a", "b"},
         nullptr,
         "analytics: progression Fail a:b"},
        {[] { Analytics::ProgressionEvent(S::Undefined, "a", "b", -4); },
         "Undefined",
         0,
         {"a", "b"},
         -4,
         "analytics: progression Undefined a:b score -4"},
        {[] { Analytics::ProgressionEvent(S::Start, "a", "b", "c"); },
         "Start",
         1,
         {"a", "b", "c"},
         nullptr,
         "analytics: progression Start a:b:c"},
        {[] { Analytics::ProgressionEvent(S::Complete, "a", "b", "c", 0); },
         "Complete",
         2,
         {"a", "b", "c"},
         0,
         "analytics: progression Complete a:b:c score 0"},
    };
    for (const Case& c : cases) c.send();

    const auto lines = Lines();
    // Stops here on a wrong count, because the loop below indexes lines by the case number.
    ASSERT_EQ(lines.size(), cases.size());
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].logged);
        EXPECT_EQ(lines[i]["status"], cases[i].status);
        EXPECT_EQ(lines[i]["statusCode"], cases[i].code);
        EXPECT_EQ(lines[i]["progression"], json(cases[i].names));
        // lines is const, so reading a key does not create it. The comparison with null therefore
        // relies on the score key being written even when the event has no score.
        EXPECT_EQ(lines[i]["score"], cases[i].score);
        EXPECT_TRUE(std::regex_match(lines[i]["time"].get<std::string>(), utc)) << lines[i]["time"];
        // Exactly one match is wanted, so an event logged twice fails too. All six texts differ,
        // so no row can be counted for another.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [&](const LogLine& l) { return l.text == cases[i].logged; }),
                  1);
    }
}

TEST_F(AnalyticsFile, EventsAppendToWhatEarlierRunsWrote) {
    Analytics::ProgressionEvent(S::Start, "first", "first", 1);
    {
        // Becomes the current session until the block ends, so the service has to be initialised
        // and pointed at the file again. The second event must then be added after the first
        // instead of truncating the file.
        SessionContext nextRun;  // a new run of the game
        Analytics::Initialize();
        Analytics::SetOutputFile(file.string());
        Analytics::ProgressionEvent(S::Fail, "second", "second", 1);
    }
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["progression"][0], "first");
    EXPECT_EQ(lines[1]["progression"][0], "second");
}

TEST_F(AnalyticsFile, AnEventBeforeInitialisationIsKeptAndInitialisesTheService) {
    SessionContext fresh;  // nothing initialised the service in this session
    LogCapture lines;
    EXPECT_FALSE(Analytics::IsInitialized());
    // The path is set before the service is initialised and must survive the initialisation that
    // the event triggers; otherwise the line would not reach the file.
    Analytics::SetOutputFile(file.string());
    Analytics::ProgressionEvent(S::Start, "level_started", "level_started", 1);
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_TRUE(lines.Contains("analytics: event before initialisation; initialising now"));
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsFile, AFileThatCannotBeOpenedIsLoggedAndTheNextEventTriesAgain) {
    // The parent folder does not exist yet, so opening the file fails although the path itself is
    // well formed.
    const fs::path later = dir / "not-yet" / "analytics.jsonl";
    Analytics::SetOutputFile(later.string());
    EXPECT_NO_THROW(Analytics::ProgressionEvent(S::Start, "lost", "lost", 1));
    EXPECT_TRUE(log.Contains("analytics: cannot open " + later.string()));
    EXPECT_TRUE(log.Contains("analytics: progression Start lost:lost score 1"));  // still logged

    fs::create_directories(later.parent_path());
    Analytics::ProgressionEvent(S::Start, "kept", "kept", 1);
    std::ifstream in(later);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(json::parse(line)["progression"][0], "kept");
    // Only the second event is in the file: one that could not be written is dropped, not held
    // back for a later try.
    EXPECT_FALSE(std::getline(in, line));
}

TEST_F(AnalyticsFile, AWriteThatFailsIsLoggedAsAnErrorNotRaised) {
    // On Linux this device opens normally but fails each write as if the disk were full, which
    // reaches the write error instead of the open error. Other systems may lack it.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    Analytics::SetOutputFile("/dev/full");
    EXPECT_NO_THROW(Analytics::ProgressionEvent(S::Complete, "x", "x", 2));
    EXPECT_NO_THROW(Analytics::ProgressionEvent(S::Complete, "y", "y", 3));
    int errors = 0;
    for (const LogLine& l : log.Lines())
        if (l.level == LogLevel::Error && l.text.starts_with("analytics: cannot write to /dev/full"))
            ++errors;
    // Two errors for two events also means that each event is flushed at once; a failure left in a
    // buffer would not have been noticed yet.
    EXPECT_EQ(errors, 2);  // each failed event says so; none claims success silently
}

TEST_F(AnalyticsFile, WithoutAnOutputFileEventsAreOnlyLogged) {
    Analytics::SetOutputFile("");
    Analytics::ProgressionEvent(S::Start, "a", "a");
    EXPECT_TRUE(log.Contains("analytics: progression Start a:a"));
    // The fixture's path was replaced before any event was sent, so this also shows that setting a
    // path does not create the file.
    EXPECT_FALSE(fs::exists(file));
    for (const LogLine& l : log.Lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

}  // namespace
}  // namespace hr::test
