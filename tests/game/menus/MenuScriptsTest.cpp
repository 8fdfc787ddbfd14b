// The menu panels end to end: every script under tests/game/menus/scripts runs in the runner's
// language on a fixture scene (named by its `# scene:` line) that places the game's own
// prefabs, in a fresh session with a fresh memory store, and every expectation must hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/Script.h"
#include "app/runner/ScriptRunner.h"
#include "engine/store/Store.h"
#include "tests/Session.h"
#include "tests/game/menus/PanelFixture.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Scripts() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(std::string(HR_TESTS_DIR) + "/game/menus/scripts"))
        if (e.path().extension() == ".script") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The scene a script runs on: its `# scene: NAME` line.
std::string SceneOf(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "# scene:";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return line.substr(line.find_first_not_of(' ', key.size()));
    return "";
}

class MenuScripts : public ::testing::TestWithParam<std::string> {};

TEST_P(MenuScripts, EveryExpectationHolds) {
    const std::string file = std::string(HR_TESTS_DIR) + "/game/menus/scripts/" + GetParam() + ".script";
    const std::string scene = SceneOf(file);
    ASSERT_FALSE(scene.empty()) << file << " names no scene";
    Session session;
    ScopedMemoryStore store;
    LoadMenuScene(session.engine, scene);
    Script script;
    std::vector<ScriptError> errors;
    ASSERT_TRUE(LoadScript(file, script, errors)) << (errors.empty() ? "" : errors[0].ToString());
    std::ostringstream transcript;
    ScriptRunner runner(session.engine, transcript);
    const RunExit exit = runner.Run(script);
    EXPECT_EQ(exit, kAllHeld) << transcript.str() << runner.Error();
    EXPECT_GT(runner.Passed(), 0) << transcript.str();
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuScripts, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace hr::test
