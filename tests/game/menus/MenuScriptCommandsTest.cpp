/*
 * Looks a command up by its word in the current command table, calls its run function directly,
 * and checks the outcome kind, the message and the state left behind. Two commands are exercised:
 * pref, which writes and removes store keys, and expect game, which compares the game state with a
 * wanted value. ScriptError is the answer to arguments a command cannot take, while Failed is the
 * answer to a well-formed expectation that does not hold.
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
    // An unknown word fails the test here, yet a default outcome is returned so that the test
    // carries on without calling through null.
    ScriptOutcome Run(const std::string& word, const std::vector<std::string>& args) {
        const ScriptCommands::Entry* e = ScriptCommands::Current().Find(word);
        EXPECT_NE(e, nullptr) << word;
        return e ? e->run(args) : ScriptOutcome{};
    }
};

TEST_F(MenuScriptCommands, PrefWritesAndRemovesStoreKeysAndRefusesWhatTheStoreCannotHold) {
    struct Case {
        std::vector<std::string> args;
        ScriptOutcome::Kind kind;
    };
    const std::vector<Case> cases = {
        {{"coin", "500"}, ScriptOutcome::Ok},
        {{"levelselect5", "-2147483648"}, ScriptOutcome::Ok},
        {{"coin", "2147483648"}, ScriptOutcome::ScriptError},  // past 32 bits
        {{"coin", "1.5"}, ScriptOutcome::ScriptError},
        {{"coin", "nan"}, ScriptOutcome::ScriptError},
        {{"Coin", "1"}, ScriptOutcome::ScriptError},  // the game's keys are lower case
        {{"coin"}, ScriptOutcome::ScriptError},
        {{"truck3", "none"}, ScriptOutcome::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        EXPECT_EQ(Run("pref", c.args).kind, c.kind);
    }
    EXPECT_EQ(store.GetInt("coin", 0), 500);
    EXPECT_EQ(store.GetInt("levelselect5", 0), -2147483648);
    // The table never sets truck3, so its last row shows only that the removal is accepted. Here
    // the key exists first, which makes HasKey a real check of the removal.
    store.SetInt("truck3", 1);
    Run("pref", {"truck3", "none"});
    EXPECT_FALSE(store.HasKey("truck3"));
}

TEST_F(MenuScriptCommands, ExpectGameReadsTheGameStateWithoutMakingOne) {
    EXPECT_EQ(Run("expect game", {"none"}).kind, ScriptOutcome::Ok);
    EXPECT_EQ(Run("expect game", {"currentLevel", "0"}).kind, ScriptOutcome::Failed);
    // The failed currentLevel expectation above had no game state to read and must not have
    // created one.
    EXPECT_EQ(GameManager::Instance(), nullptr);
    GameManager::GetOrCreate().currentPlayer = 4;
    EXPECT_EQ(Run("expect game", {"currentPlayer", "4"}).kind, ScriptOutcome::Ok);
    const ScriptOutcome wrong = Run("expect game", {"currentPlayer", "3"});
    EXPECT_EQ(wrong.kind, ScriptOutcome::Failed);
    EXPECT_EQ(wrong.message, "expected currentPlayer 3, got 4");
    // The same words held at the start of the test; they fail now because an instance exists.
    EXPECT_EQ(Run("expect game", {"none"}).kind, ScriptOutcome::Failed);
    EXPECT_EQ(Run("expect game", {"levels", "10"}).kind, ScriptOutcome::ScriptError);
    EXPECT_EQ(Run("expect game", {"totalLevels", "ten"}).kind, ScriptOutcome::ScriptError);
}

}  // namespace
}  // namespace hr::test
