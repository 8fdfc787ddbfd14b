// Every saved key of the game, declared once per owner: the tables are sound, docs/saved-keys.md
// is what they write, the accessors read their defaults, and a script's `pref` and `expect pref`
// take only a declared key and a whole number within its range.
#include "app/SavedKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/ScriptCommands.h"
#include "engine/store/Store.h"
#include "engine/store/StoreScriptCommands.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/level/Tutorial.h"
#include "game/menus/KeyBindingsPanel.h"
#include "packages/daily_rewards/DailyRewardsCalendar.h"
#include "packages/daily_rewards/DailyRewardsScreen.h"

namespace hr {
namespace {

TEST(SavedKeys, TheListInDocsIsWhatTheTablesWrite) {
    const std::vector<SavedKeyTable> keys = GameSavedKeys();
    // The tables are checked first, and comparing with an empty list makes a failure print the
    // errors themselves.
    EXPECT_EQ(CheckSavedKeys(keys), std::vector<std::string>{});
    std::ostringstream written;
    WriteSavedKeyList(written, keys);
    // A file that can't be opened leaves the text empty, which then fails the comparison.
    std::ifstream in(std::string(HR_SOURCE_DIR) + "/docs/saved-keys.md");
    std::stringstream committed;
    committed << in.rdbuf();
    // The texts are compared inside EXPECT_TRUE so that a failure prints the command to run
    // instead of both whole lists.
    EXPECT_TRUE(committed.str() == written.str())
        << "docs/saved-keys.md is out of date: run `build/debug/app/haulroad check --keys > "
           "docs/saved-keys.md`";
}

// A mistake in a declaration is found before any key is read: the tables are checked whole.
TEST(SavedKeys, UnsoundDeclarationsAreNamed) {
    static constexpr SavedKeyPart kId[] = {{.name = "id"}};
    // Five declarations give four errors: item<id> is sound by itself and is there for item3 to
    // collide with.
    static constexpr SavedKey kBad[] = {
        {"gold", 500, 0, 100, "the default is out of range"},
        {"gem<n>", 0, 0, 1, "the part is called id, not n", kId},
        {"Gold", 0, 0, 1, "not lower case"},
        {"item<id>", 0, 0, 1, "a family", kId},
        {"item3", 0, 0, 1, "a member of the family above, declared again"},
    };
    const std::vector<SavedKeyTable> tables = {{"Test", "", kBad}};
    const std::vector<std::string> errors = CheckSavedKeys(tables);
    // The whole texts are compared, in the order of the declarations, so a second error for one
    // key would fail this too.
    const std::vector<std::string> want = {
        "Test: gold: the default 500 is outside 0..100",
        "Test: gem<n>: the parts in angle brackets are not the declared parts, in order",
        "Test: Gold: a key is lower-case letters and digits",
        "Test: item3: the key 'item3' is also declared as item<id> (Test)",
    };
    EXPECT_EQ(errors, want);
}

// The names are stored data that saves rely on: each declaration still forms them as before.
TEST(SavedKeys, EveryOwnerFormsTheKeysItHasAlwaysStored) {
    EXPECT_EQ(PlayerPrefsManager::TruckKey(3), "truck3");
    EXPECT_EQ(PlayerPrefsManager::LevelSelectKey(10), "levelselect10");
    // Slots count from 0 in code but from 1 in the stored key: slot 0 of Brake is keybrake1.
    EXPECT_EQ(KeyBindingsPanel::StoreKey(Action::Brake, 0), "keybrake1");
    EXPECT_EQ(KeyBindingsPanel::StoreKey(Action::Forward, 1), "keyforward2");
    // The words are a list of their own, indexed by Action, so an action that is added, renamed or
    // moved without its word fails here.
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
        EXPECT_EQ(KeyBindingsPanel::kActionWords[static_cast<std::size_t>(a)],
                  ActionName(static_cast<Action>(a)));
    const std::vector<SavedKeyTable> keys = GameSavedKeys();
    // Plain keys and members of families such as truck<n> are found through the same lookup.
    for (const char* key :
         {"coin", "sound", "control", "quality", "truck0", "truck12", "selectedtruck", "level",
          "levelselect1", "tut1", "tut2", "keyinteract2", "keypause1", "dailylastclaim", "dailylastreward"})
        EXPECT_NE(FindSavedKey(keys, key), nullptr) << key;
    // Near misses of several kinds: a family without its number, a leading zero, a minus sign, a
    // number past the end, an action that doesn't exist, a capital letter and the mere beginning
    // of a key.
    for (const char* key : {"coins", "truck", "truck03", "truck-1", "levelselect", "tut3", "keyjump1",
                            "keybrake3", "Coin", "dailylast"})
        EXPECT_EQ(FindSavedKey(keys, key), nullptr) << key;
    // Days are stored from 0, so the highest stored day is one less than the number of days on the
    // screen; a change to one side alone fails here.
    EXPECT_EQ(DailyRewardsCalendar::kLastRewardDay.hi, DailyRewardsScreen::kDays - 1);
}

TEST(SavedKeys, TheAccessorsReadTheDeclaredDefaults) {
    ScopedMemoryStore store;
    EXPECT_EQ(PlayerPrefsManager::Coin(), 200);
    EXPECT_EQ(PlayerPrefsManager::Quality(), -1);
    EXPECT_EQ(PlayerPrefsManager::Sound(), 0);
    EXPECT_EQ(PlayerPrefsManager::TruckGet(12), 0);
    // A default must come from the declaration without being stored, or a mere look at a value
    // would change the save.
    EXPECT_EQ(store.store.Writes(), 0u) << "reading writes nothing";
    PlayerPrefsManager::TruckSet(12, 1);
    PlayerPrefsManager::LevelSelectSet(10, 1);
    // Read from the store itself with 0 as the fallback, so a write under another key would show
    // as 0 here.
    EXPECT_EQ(store.store.GetInt("truck12", 0), 1);
    EXPECT_EQ(store.store.GetInt("levelselect10", 0), 1);
}

class SavedKeyWords : public ::testing::Test {
  protected:
    SavedKeyWords() { AddSavedKeyCommands(words, GameSavedKeys()); }
    ScriptOutcome Run(const std::string& line) { return words.RunLine(line, host); }

    // Members are made in this order and destroyed in reverse, so the store is there before the
    // commands and outlasts them.
    ScopedMemoryStore store;
    ScriptCommands words;
    ScriptHost host;
};

// One rule for both words: a key that some owner declares, and a whole number (digits with an
// optional minus, nothing else) within that key's range, or none.
TEST_F(SavedKeyWords, OnlyADeclaredKeyAndAWholeNumberInItsRange) {
    // The error is only a part of the message to look for, so a row can name just what matters to
    // it.
    struct Case {
        const char* key;
        const char* value;
        const char* error;  // empty: the line fits
    };
    // The coin rows test both ends of the range: 2147483647 is the largest 32-bit value, and one
    // more is refused, not wrapped round. A quoted 5 is refused although the message shows it
    // without its quotes. The tut3 row stops before the suggestion, since tut1 and tut2 are
    // equally close; highscore resembles no key and gets no suggestion.
    const Case cases[] = {
        {"coin", "500", ""},
        {"coin", "0", ""},
        {"coin", "2147483647", ""},
        {"coin", "none", ""},
        {"coin", "1e3", "coin takes a whole number (0 to 2147483647) or none, got 1e3"},
        {"coin", "+7", "got +7"},
        {"coin", "1000.0", "got 1000.0"},
        {"coin", "2147483648", "got 2147483648"},
        {"coin", "-5", "got -5"},
        {"coin", "0x10", "got 0x10"},
        {"coin", "\"5\"", "got 5"},
        {"quality", "-1", ""},
        {"quality", "3", "quality takes a whole number (-1 to 2) or none, got 3"},
        {"sound", "2", "(0 to 1)"},
        {"truck3", "1", ""},
        {"levelselect10", "1", ""},
        {"levelselect10", "2", "(0 to 1)"},
        {"keybrake1", "50", ""},
        {"keybrake1", "51", "(0 to 50)"},
        {"dailylastclaim", "-20000", ""},
        {"tut2", "1", ""},
        {"coins", "5000",
         "'coins' is not a saved key; did you mean 'coin'? (docs/saved-keys.md lists them all)"},
        {"Coin", "1", "did you mean 'coin'?"},
        {"levelselct5", "1", "did you mean 'levelselect5'?"},
        {"truck03", "1", "did you mean 'truck3'?"},
        {"keyforwad1", "1", "did you mean 'keyforward1'?"},
        {"tut3", "1", "'tut3' is not a saved key; did you mean"},
        {"highscore", "1", "'highscore' is not a saved key (docs/saved-keys.md lists them all)"},
    };
    for (const char* word : {"pref", "expect pref"})
        for (const Case& c : cases) {
            const std::string line = std::string(word) + " " + c.key + " " + c.value;
            SCOPED_TRACE(line);
            ScriptLine read;
            ScriptLineError error;
            // Read only takes the line apart and checks it; Run in the next test also carries it
            // out.
            const bool fits = words.Read(line, read, error);
            EXPECT_EQ(fits, std::string(c.error).empty()) << error.message;
            // A line that fits has no message to compare; an empty error would be found in any
            // text.
            if (!fits) {
                EXPECT_NE(error.message.find(c.error), std::string::npos) << error.message;
            }
        }
    // Checked after all rows and both words, so a single write by any of them fails it.
    EXPECT_EQ(store.store.Writes(), 0u) << "reading a line changes nothing";
}

TEST_F(SavedKeyWords, PrefSetsUpASaveAndExpectPrefReadsIt) {
    EXPECT_EQ(Run("pref coin 500").message, "coin = 500");
    // The store is asked directly, because the message alone would not prove that anything was
    // written.
    EXPECT_EQ(store.store.GetInt("coin", 0), 500);
    EXPECT_EQ(Run("expect pref coin 500").kind, ScriptOutcome::Ok);
    // A well-formed expectation that doesn't hold is Failed, while the undeclared key further down
    // is a ScriptError: the first is about the save, the second about the script.
    const ScriptOutcome wrong = Run("expect pref coin 499");
    EXPECT_EQ(wrong.kind, ScriptOutcome::Failed);
    EXPECT_EQ(wrong.message, "expected coin = 499, got 500");
    // The steps build on each other: removing the key here is what the two expectations after it
    // rely on.
    EXPECT_EQ(Run("pref coin none").message, "coin removed");
    EXPECT_FALSE(store.store.HasKey("coin"));
    EXPECT_EQ(Run("expect pref coin none").kind, ScriptOutcome::Ok);
    EXPECT_EQ(Run("expect pref coin 200").message, "expected coin = 200, got none")
        << "absent is not the default: the save holds nothing";
    // The issue's own example: a mistyped key is refused, never written and never read.
    const ScriptOutcome coins = Run("pref coins 5000");
    EXPECT_EQ(coins.kind, ScriptOutcome::ScriptError);
    EXPECT_NE(coins.message.find("'coins' is not a saved key; did you mean 'coin'?"), std::string::npos);
    // The refusal must also leave no trace under the mistyped name.
    EXPECT_FALSE(store.store.HasKey("coins"));
}

}  // namespace
}  // namespace hr
