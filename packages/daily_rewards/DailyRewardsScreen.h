#pragma once
// The daily-rewards claim screen: the seven-day calendar of rewards (data), the claim button,
// a line that says what can be claimed, and the reward panel shown after a claim.
//
// A claim, in order: the claim state is stored, then the claim handler OnClaimPrize(day) runs,
// all inside one store batch, so the state and what the handler pays land together. The
// handler shows the reward panel with the day's picture and "You got {reward} {unit}!" (or
// "You got {unit}!" for a reward below 1); a game derives from this screen to pay the reward
// in it. Timing and state: DailyRewardsCalendar. The screen follows the wall clock while it is
// open, so a day that turns while it shows makes the next claim ready.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "packages/daily_rewards/DailyRewardsCalendar.h"

namespace hr {

class Registry;
class Button;
class Image;
class Text;
class SceneObject;
class DailyRewardTile;
class LoadContext;

/// One day of the calendar: what it pays and how the player sees it.
struct DailyReward {
    std::string unit;         // as shown: "coins"
    std::int32_t reward = 0;  // the amount, 0 or more
    std::string sprite;       // its picture, under the content's pictures/

    static void Register(Registry& r);
};

class DailyRewardsScreen : public Component {
  public:
    static constexpr int kDays = DailyRewardsCalendar::kDays;

    static void Register(Registry& r);

    std::vector<DailyReward> rewards;           // one per day of the calendar, seven
    std::vector<Handle<DailyRewardTile>> days;  // the calendar's tiles, one per reward
    Handle<Button> claimButton;
    Handle<Text> statusText;          // what can be claimed, or when
    Handle<SceneObject> rewardPanel;  // shown by a claim
    Handle<Image> rewardImage;
    Handle<Text> rewardText;

    /// The claim button: claims the day that is due, if any.
    void ClaimPrize();
    /// The reward panel's button.
    void CloseRewardPanel();
    /// Shows the calendar as it stands now.
    void Refresh();

    /// "50 coins", or the unit alone for a reward below 1.
    static std::string AmountText(const DailyReward& reward);
    /// The reward panel's text: "You got 50 coins!", or "You got {unit}!" for a reward below 1.
    static std::string RewardPanelText(const DailyReward& reward);

    void OnEnable() override;
    void OnUpdate() override;

  protected:
    /// The claim handler, called with the day claimed (0-based) inside the claim's store
    /// batch: shows the reward panel with that day's picture and text. Derived screens add the
    /// payout after it.
    virtual void OnClaimPrize(int day);

  private:
    static void CheckDays(const DailyRewardsScreen& s, LoadContext& ctx);

    std::int64_t shownDay_ = 0;
    bool shown_ = false;
};

}  // namespace hr
