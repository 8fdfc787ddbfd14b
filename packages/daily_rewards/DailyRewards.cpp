#include "packages/daily_rewards/DailyRewards.h"

namespace hr {

void RegisterDailyRewardsComponents(Registry&) {}

}  // namespace hr
