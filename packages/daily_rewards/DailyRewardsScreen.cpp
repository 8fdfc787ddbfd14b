/*
 * Draws the reward calendar and handles claims. Refresh reads the stored state for the current
 * date and writes it to the tiles, button and status line; it runs on enable, when the date
 * changes and after every claim attempt. ClaimPrize reads the state afresh, records the claim and
 * then calls OnClaimPrize, which here fills and opens the reward panel. shown_ and shownDay_
 * remember which date is on screen.
 */
#include "packages/daily_rewards/DailyRewardsScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/WallClock.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/daily_rewards/DailyRewardTile.h"
#include "packages/daily_rewards/DailyRewardsCalendar.h"

namespace hr {

void DailyReward::Register(Registry& r) {
    r.Record<DailyReward>("DailyReward")
        .Field("unit", &DailyReward::unit)
        .Field("reward", &DailyReward::reward)
        .AtLeast(0)
        .Field("sprite", &DailyReward::sprite)
        .Picture();
}

void DailyRewardsScreen::Register(Registry& r) {
    r.Component<DailyRewardsScreen>("DailyRewardsScreen")
        .Field("rewards", &DailyRewardsScreen::rewards)
        .Field("days", &DailyRewardsScreen::days)
        .Field("claimButton", &DailyRewardsScreen::claimButton)
        .Field("statusText", &DailyRewardsScreen::statusText)
        .Field("rewardPanel", &DailyRewardsScreen::rewardPanel)
        .Field("rewardImage", &DailyRewardsScreen::rewardImage)
        .Field("rewardText", &DailyRewardsScreen::rewardText)
        .Operation("ClaimPrize", &DailyRewardsScreen::ClaimPrize)
        .Operation("CloseRewardPanel", &DailyRewardsScreen::CloseRewardPanel)
        .Check(&DailyRewardsScreen::CheckDays);
}

// The checks don't stop at the first fault, and each sets ctx.field before its error to name the
// part concerned.
void DailyRewardsScreen::CheckDays(const DailyRewardsScreen& s, LoadContext& ctx) {
    if (s.rewards.size() != kDays) {
        ctx.field = "rewards";
        ctx.Error("the calendar has " + std::to_string(kDays) + " days: expected " + std::to_string(kDays) +
                  " rewards, got " + std::to_string(s.rewards.size()));
    }
    // Refresh pairs tiles and rewards by index, so the two lists must be equally long.
    if (s.days.size() != s.rewards.size()) {
        ctx.field = "days";
        ctx.Error("expected one tile per reward (" + std::to_string(s.rewards.size()) + "), got " +
                  std::to_string(s.days.size()));
    }
    for (std::size_t i = 0; i < s.days.size(); ++i)
        if (!s.days[i]) {
            ctx.field = "days[" + std::to_string(i) + "]";
            ctx.Error("every day needs its tile");
        }
}

// A reward of 50 with unit "coins" gives "50 coins"; a reward of 0 shows the unit text alone.
std::string DailyRewardsScreen::AmountText(const DailyReward& r) {
    return r.reward >= 1 ? std::to_string(r.reward) + " " + r.unit : r.unit;
}

std::string DailyRewardsScreen::RewardPanelText(const DailyReward& r) {
    return "You got " + AmountText(r) + "!";
}

void DailyRewardsScreen::OnEnable() {
    Refresh();
}

void DailyRewardsScreen::OnUpdate() {
    // A day that turns while the screen is open (or a clock set by a script) shows at once.
    if (!shown_ || WallClock::Current().Today() != shownDay_) Refresh();
}

void DailyRewardsScreen::Refresh() {
    const std::int64_t today = WallClock::Current().Today();
    shownDay_ = today;
    shown_ = true;
    const int count = static_cast<int>(rewards.size());
    const DailyRewardsCalendar::Status s = DailyRewardsCalendar::Read(today, count);
    for (int i = 0; i < count && i < static_cast<int>(days.size()); ++i) {
        DailyRewardTile* tile = days[static_cast<std::size_t>(i)].Get();
        if (!tile) continue;
        using State = DailyRewardTile::State;
        // With three days claimed and the fourth due, claimed and day are both 3: tiles 0 to 2 are
        // claimed, 3 is today, the rest upcoming. After that claim both are 4 and nothing is
        // available, so tile 4 is marked next. After the seventh claim, claimed is 7 and day is 0,
        // so all tiles stay claimed until the date moves on.
        const State state = i < s.claimed               ? State::Claimed
                            : s.available && i == s.day ? State::Today
                                                        : State::Upcoming;
        tile->Show(rewards[static_cast<std::size_t>(i)], i, state, !s.available && i == s.day);
    }
    if (Button* b = claimButton.Get()) b->interactable = s.available;
    if (Text* t = statusText.Get()) {
        // Without rewards Read offers no claim, and the last branch would wrongly speak of one
        // already made.
        if (count == 0)
            t->text = "";
        else if (s.available)
            t->text = "Day " + std::to_string(s.day + 1) + " is ready: claim " +
                      AmountText(rewards[static_cast<std::size_t>(s.day)]) + "!";
        else if (s.claimedToday)
            t->text = "Claimed today. Come back tomorrow for day " + std::to_string(s.day + 1) + ".";
        else
            t->text = "Already claimed. The next reward comes on a later day.";
    }
}

void DailyRewardsScreen::ClaimPrize() {
    const std::int64_t today = WallClock::Current().Today();
    // Reads again instead of relying on what is drawn: the date may have turned since, and a
    // second call on the same day finds nothing available.
    const DailyRewardsCalendar::Status s =
        DailyRewardsCalendar::Read(today, static_cast<int>(rewards.size()));
    if (!s.available) {
        Log::Info("daily rewards: nothing to claim today");
        Refresh();
        return;
    }
    {
        // The claim state and whatever the handler pays land in one commit.
        StoreBatch batch(Store::Current());
        DailyRewardsCalendar::Record(today, s.day);
        // `s` was read before Record, so s.day is still the day being paid; a fresh read here
        // would give the following one.
        OnClaimPrize(s.day);
    }
    Log::Info("daily rewards: day " + std::to_string(s.day + 1) + " claimed");
    Refresh();
}

void DailyRewardsScreen::OnClaimPrize(int day) {
    // `day` indexes rewards, so a day outside the list shows nothing.
    if (day < 0 || day >= static_cast<int>(rewards.size())) return;
    const DailyReward& r = rewards[static_cast<std::size_t>(day)];
    if (SceneObject* p = rewardPanel.Get()) p->SetActive(true);
    if (Image* i = rewardImage.Get()) i->sprite = r.sprite;
    if (Text* t = rewardText.Get()) t->text = RewardPanelText(r);
}

// Only hides the panel; the claim was stored before the panel could be closed.
void DailyRewardsScreen::CloseRewardPanel() {
    if (SceneObject* p = rewardPanel.Get()) p->SetActive(false);
}

}  // namespace hr
