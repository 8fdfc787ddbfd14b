/*
 * Adds the payout to the package's claim handler: the base runs first, then the reward is stored
 * and the label takes the resulting balance.
 */
#include "game/menus/DailyRewardPayout.h"

#include <string>

#include "engine/core/Registration.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefsManager.h"

namespace hr {

void DailyRewardPayout::Register(Registry& r) {
    r.Component<DailyRewardPayout, DailyRewardsScreen>("DailyRewardPayout")
        .Field("coinText", &DailyRewardPayout::coinText);
}

void DailyRewardPayout::OnClaimPrize(int day) {
    DailyRewardsScreen::OnClaimPrize(day);
    // The day counts from zero: with seven rewards, 0 to 6 pay out and 7 ends here.
    if (day < 0 || day >= static_cast<int>(rewards.size())) return;
    const int reward = rewards[static_cast<std::size_t>(day)].reward;
    // A reward of 0 adds nothing, so it writes nothing either.
    const int coins = reward != 0 ? PlayerPrefsManager::AddToCoin(reward) : PlayerPrefsManager::Coin();
    if (Text* t = coinText.Get()) t->text = std::to_string(coins);
}

}  // namespace hr
