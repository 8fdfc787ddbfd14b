/*
 * Sends "expect game" lines through the shared script commands and checks the outcome: Ok when the
 * expectation holds, Failed when it does not, and ScriptError when the line itself cannot be
 * understood.
 */
#include "game/menus/MenuScriptCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ScriptCommands.h"
#include "game/core/GameManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace hr::test {
namespace {

class MenuScriptCommands : public MenuTest {
  protected:
    // Reads and runs one line as the runner would.
    ScriptOutcome Run(const std::string& word, const std::vector<std::string>& args) {
        // Joins the words with single spaces, as in "expect game currentPlayer 4".
        std::string line = word;
        for (const std::string& a : args) line += " " + a;
        ScriptHost host;
        return ScriptCommands::Current().RunLine(line, host);
    }
};

TEST_F(MenuScriptCommands, ExpectGameReadsTheGameStateWithoutMakingOne) {
    EXPECT_EQ(Run("expect game", {"none"}).kind, ScriptOutcome::Ok);
    // Without a game state even the value 0 fails, and the check must not create a state to
    // compare with.
    EXPECT_EQ(Run("expect game", {"currentLevel", "0"}).kind, ScriptOutcome::Failed);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    GameManager::GetOrCreate().currentPlayer = 4;
    EXPECT_EQ(Run("expect game", {"currentPlayer", "4"}).kind, ScriptOutcome::Ok);
    const ScriptOutcome wrong = Run("expect game", {"currentPlayer", "3"});
    EXPECT_EQ(wrong.kind, ScriptOutcome::Failed);
    EXPECT_EQ(wrong.message, "expected currentPlayer 3, got 4");
    EXPECT_EQ(Run("expect game", {"none"}).kind, ScriptOutcome::Failed);
    // An unknown field and a value that is not a number are mistakes in the script, not failed
    // expectations.
    EXPECT_EQ(Run("expect game", {"levels", "10"}).kind, ScriptOutcome::ScriptError);
    EXPECT_EQ(Run("expect game", {"totalLevels", "ten"}).kind, ScriptOutcome::ScriptError);
}

}  // namespace
}  // namespace hr::test
