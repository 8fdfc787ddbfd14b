/*
 * Gathers the key tables of the classes that keep saved keys into one list, each with its owner's
 * name and a description.
 */
#include "app/SavedKeys.h"

#include "game/core/PlayerPrefsManager.h"
#include "game/level/Tutorial.h"
#include "game/menus/KeyBindingsPanel.h"
#include "packages/daily_rewards/DailyRewardsCalendar.h"

namespace hr {

// The keys come from each owner's own kKeys, so a key added there needs no change here, while a
// new owner needs a new row.
std::vector<SavedKeyTable> GameSavedKeys() {
    return {
        {"PlayerPrefsManager (game/core)",
         "The progress and the settings: coins, bought trucks, unlocked levels, sound, steering and "
         "graphics quality.",
         PlayerPrefsManager::kKeys},
        {"Tutorial (game/level)", "Which tutorial panels have been shown: each is shown once per install.",
         Tutorial::kKeys},
        {"KeyBindingsPanel (game/menus)",
         "The keyboard keys the player rebound in the settings; a reset deletes them all.",
         KeyBindingsPanel::kKeys},
        {"DailyRewardsCalendar (packages/daily_rewards)",
         "The daily reward calendar's claim state: one claim per local calendar day, seven days in a run.",
         DailyRewardsCalendar::kKeys},
    };
}

}  // namespace hr
