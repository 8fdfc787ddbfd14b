/*
 * Sends analytics events and reads them back from the file they are written to, one JSON object
 * per line, comparing status, names and score. The fixture points Analytics at a file in a
 * temporary directory before each test body runs, so a test sees only its own lines.
 * Initialisation through a component is checked apart from this, by running a scene for one frame.
 */
#include "game/core/GA.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/CoreComponents.h"
#include "packages/analytics/Analytics.h"
#include "tests/game/core/TempDir.h"

namespace hr::test {
namespace {

using json = nlohmann::json;
using PS = ProgressionStatus;

// The member order matters: file is built from dir.path, so dir has to be declared before it. The
// constructor body runs after all members are initialised, which is why it can already use file.
class GAEvents : public ::testing::Test {
  protected:
    GAEvents() { Analytics::SetOutputFile(file.string()); }
    // Reads the whole file again on each call. A file that cannot be opened gives an empty list,
    // and a line that is not valid JSON makes parse throw, which fails the test.
    std::vector<json> Lines() const {
        std::vector<json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    LogCapture log;
    TempDir dir;
    std::filesystem::path file = dir.path / "analytics.jsonl";
};

// Putting the scene in place does not start its components; the first frame does. Analytics is
// therefore still uninitialised after Replace and ready after one Frame.
TEST_F(GAEvents, TheComponentInitialisesAnalyticsWhenItStarts) {
    Engine engine;
    RegisterGameCoreComponents(engine.registry);
    auto scene = std::make_unique<Scene>("Splash");
    scene->AddRoot("GA").AddComponent(engine.registry.Create("GA"), "GA");
    engine.scenes.Replace(std::move(scene));
    EXPECT_FALSE(Analytics::IsInitialized());
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_FALSE(log.Contains("event before initialisation"));
}

// Every event the game sends, in the shape its sender uses, as it lands in the file.
TEST_F(GAEvents, EveryEventOfTheGameLandsInTheFileWithEqualNamesAndTheLevelAsSeen) {
    Analytics::Initialize();
    struct Case {
        std::function<void()> send;
        int code;
        std::vector<std::string> names;
        json score;
    };
    std::vector<Case> cases;
    // The lowest and highest index of ten levels. The sender adds one, so the expected scores are
    // 1 and 10.
    for (int level : {0, 9}) {
        // The level is captured by value because the lambda runs only after this loop has ended.
        cases.push_back({[level] { GA::Event(PS::Start, "level_started", "level_started", level + 1); },
                         1,
                         {"level_started", "level_started"},
                         level + 1});
        cases.push_back(
            {[level] { GA::Event(PS::Complete, "level_completed", "level_completed", level + 1); },
             2,
             {"level_completed", "level_completed"},
             level + 1});
        cases.push_back({[level] { GA::Event(PS::Fail, "level_failed", "level_failed", level + 1); },
                         3,
                         {"level_failed", "level_failed"},
                         level + 1});
    }
    // With text as the last argument the event has three names and no score, which the file holds
    // as null.
    cases.push_back({[] { GA::Event(PS::Start, "main_menu_start", "main_menu_start", "started"); },
                     1,
                     {"main_menu_start", "main_menu_start", "started"},
                     nullptr});
    cases.push_back({[] { GA::Event(PS::Complete, "main_menu_end", "main_menu_end", "ended"); },
                     2,
                     {"main_menu_end", "main_menu_end", "ended"},
                     nullptr});
    cases.push_back({[] { GA::Event(PS::Start, "level_seletion_start", "level_seletion_start", "started"); },
                     1,
                     {"level_seletion_start", "level_seletion_start", "started"},
                     nullptr});
    cases.push_back({[] { GA::Event(PS::Complete, "level_seletion_end", "level_seletion_end", "ended"); },
                     2,
                     {"level_seletion_end", "level_seletion_end", "ended"},
                     nullptr});
    for (const Case& c : cases) c.send();

    const auto lines = Lines();
    // Events are appended in the order sent, so line i belongs to case i. The size has to match
    // before the loop below may index both lists together.
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].names[0]);
        EXPECT_EQ(lines[i]["statusCode"], cases[i].code);
        EXPECT_EQ(lines[i]["progression"], json(cases[i].names));
        EXPECT_EQ(lines[i]["progression"][0], lines[i]["progression"][1]);
        EXPECT_EQ(lines[i]["score"], cases[i].score);
    }
    EXPECT_EQ(lines[0]["score"], 1);  // level index 0 is reported as level 1
    EXPECT_EQ(lines[0]["status"], "Start");
}

// A trailing integer becomes the score and each text argument becomes a name, whether there are
// one, two or three of them.
TEST_F(GAEvents, TheShortShapesPassTheirArgumentsOnUnchanged) {
    GA::Event(PS::Undefined, "only");
    GA::Event(PS::Fail, "only", 5);
    GA::Event(PS::Complete, "one", "two");
    GA::Event(PS::Start, "one", "two", "three", 8);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Compares the whole object, so an extra or missing key fails too. The time cannot be
    // predicted, so it is copied from the line itself.
    EXPECT_EQ(lines[0], json({{"time", lines[0]["time"]},
                              {"status", "Undefined"},
                              {"statusCode", 0},
                              {"progression", {"only"}},
                              {"score", nullptr}}));
    EXPECT_EQ(lines[1]["score"], 5);
    EXPECT_EQ(lines[1]["status"], "Fail");
    EXPECT_EQ(lines[2]["progression"], json({"one", "two"}));
    EXPECT_EQ(lines[3]["progression"], json({"one", "two", "three"}));
    EXPECT_EQ(lines[3]["score"], 8);
}

}  // namespace
}  // namespace hr::test
