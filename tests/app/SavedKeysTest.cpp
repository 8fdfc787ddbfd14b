// Every saved key of the game, declared once per owner: the tables are sound, docs/saved-keys.md
// is what they write, and the accessors read their defaults.
#include "app/SavedKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/store/Store.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/level/Tutorial.h"
#include "game/menus/KeyBindingsPanel.h"
#include "packages/daily_rewards/DailyRewardsCalendar.h"
#include "packages/daily_rewards/DailyRewardsScreen.h"

namespace hr {
namespace {

TEST(SavedKeys, TheListInDocsIsWhatTheTablesWrite) {
    const std::vector<SavedKeyTable> keys = GameSavedKeys();
    EXPECT_EQ(CheckSavedKeys(keys), std::vector<std::string>{});
    std::ostringstream written;
    WriteSavedKeyList(written, keys);
    std::ifstream in(std::string(HR_SOURCE_DIR) + "/docs/saved-keys.md");
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_TRUE(committed.str() == written.str())
        << "docs/saved-keys.md is out of date: run `build/debug/app/haulroad check --keys > "
           "docs/saved-keys.md`";
}

// A mistake in a declaration is found before any key is read: the tables are checked whole.
TEST(SavedKeys, UnsoundDeclarationsAreNamed) {
    static constexpr SavedKeyPart kId[] = {{.name = "id"}};
    static constexpr SavedKey kBad[] = {
        {"gold", 500, 0, 100, "the default is out of range"},
        {"gem<n>", 0, 0, 1, "the part is called id, not n", kId},
        {"Gold", 0, 0, 1, "not lower case"},
        {"item<id>", 0, 0, 1, "a family", kId},
        {"item3", 0, 0, 1, "a member of the family above, declared again"},
    };
    const std::vector<SavedKeyTable> tables = {{"Test", "", kBad}};
    const std::vector<std::string> errors = CheckSavedKeys(tables);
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
    EXPECT_EQ(KeyBindingsPanel::StoreKey(Action::Brake, 0), "keybrake1");
    EXPECT_EQ(KeyBindingsPanel::StoreKey(Action::Forward, 1), "keyforward2");
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
        EXPECT_EQ(KeyBindingsPanel::kActionWords[static_cast<std::size_t>(a)],
                  ActionName(static_cast<Action>(a)));
    const std::vector<SavedKeyTable> keys = GameSavedKeys();
    for (const char* key :
         {"coin", "sound", "control", "quality", "truck0", "truck12", "selectedtruck", "level",
          "levelselect1", "tut1", "tut2", "keyinteract2", "keypause1", "dailylastclaim", "dailylastreward"})
        EXPECT_NE(FindSavedKey(keys, key), nullptr) << key;
    for (const char* key : {"coins", "truck", "truck03", "truck-1", "levelselect", "tut3", "keyjump1",
                            "keybrake3", "Coin", "dailylast"})
        EXPECT_EQ(FindSavedKey(keys, key), nullptr) << key;
    EXPECT_EQ(DailyRewardsCalendar::kLastRewardDay.hi, DailyRewardsScreen::kDays - 1);
}

TEST(SavedKeys, TheAccessorsReadTheDeclaredDefaults) {
    ScopedMemoryStore store;
    EXPECT_EQ(PlayerPrefsManager::Coin(), 200);
    EXPECT_EQ(PlayerPrefsManager::Quality(), -1);
    EXPECT_EQ(PlayerPrefsManager::Sound(), 0);
    EXPECT_EQ(PlayerPrefsManager::TruckGet(12), 0);
    EXPECT_EQ(store.store.Writes(), 0u) << "reading writes nothing";
    PlayerPrefsManager::TruckSet(12, 1);
    PlayerPrefsManager::LevelSelectSet(10, 1);
    EXPECT_EQ(store.store.GetInt("truck12", 0), 1);
    EXPECT_EQ(store.store.GetInt("levelselect10", 0), 1);
}

}  // namespace
}  // namespace hr
