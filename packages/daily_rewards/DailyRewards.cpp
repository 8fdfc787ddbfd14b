#include "packages/daily_rewards/DailyRewards.h"

#include "packages/daily_rewards/DailyRewardTile.h"
#include "packages/daily_rewards/DailyRewardsScreen.h"

namespace hr {

void RegisterDailyRewardsComponents(Registry& r) {
    DailyReward::Register(r);
    DailyRewardTile::Register(r);
    DailyRewardsScreen::Register(r);  // before the game's screens that derive from it
}

}  // namespace hr
