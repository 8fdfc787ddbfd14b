#pragma once
// The game's daily-rewards claim screen: the package's screen (calendar, claim, reward panel)
// with the game's payout in its claim handler. After the package has shown the reward panel,
// the day's reward is added to the stored coins (saturating at the balance's limit), inside the
// claim's store batch, and the claim screen's coin label, when it has one, shows the new coins.
#include "engine/core/Handle.h"
#include "packages/daily_rewards/DailyRewardsScreen.h"

namespace hr {

class Registry;
class Text;

class DailyRewardPayout : public DailyRewardsScreen {
  public:
    static void Register(Registry& r);

    Handle<Text> coinText;  // optional

  protected:
    void OnClaimPrize(int day) override;
};

}  // namespace hr
