#pragma once
// Registers the daily-rewards package's types: the reward calendar, its claim screen and its
// reward panel.
namespace hr {

class Registry;

void RegisterDailyRewardsComponents(Registry& r);

}  // namespace hr
