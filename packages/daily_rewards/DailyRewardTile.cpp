/*
 * Fills one calendar tile from a reward and its state. Every handle is checked before use, so a
 * tile that lacks a part still shows the others.
 */
#include "packages/daily_rewards/DailyRewardTile.h"

#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/daily_rewards/DailyRewardsScreen.h"

namespace hr {

void DailyRewardTile::Register(Registry& r) {
    r.Component<DailyRewardTile>("DailyRewardTile")
        .Field("dayText", &DailyRewardTile::dayText)
        .Field("amountText", &DailyRewardTile::amountText)
        .Field("picture", &DailyRewardTile::picture)
        .Field("stateText", &DailyRewardTile::stateText)
        .Field("claimedMark", &DailyRewardTile::claimedMark)
        .Field("todayMark", &DailyRewardTile::todayMark);
}

void DailyRewardTile::Show(const DailyReward& reward, int day, State state, bool next) {
    if (Text* t = dayText.Get()) t->text = "Day " + std::to_string(day + 1);
    if (Text* t = amountText.Get()) t->text = DailyRewardsScreen::AmountText(reward);
    if (Image* i = picture.Get()) i->sprite = reward.sprite;
    // `next` counts only for an upcoming day; a claimed day says "Claimed" even when it is also
    // the next to pay.
    if (Text* t = stateText.Get())
        t->text = state == State::Claimed ? "Claimed" : state == State::Today ? "Today" : next ? "Next" : "";
    // Both marks are set on every call, so a tile going from today to claimed loses its frame as
    // it gains its tick.
    if (SceneObject* m = claimedMark.Get()) m->SetActive(state == State::Claimed);
    if (SceneObject* m = todayMark.Get()) m->SetActive(state == State::Today);
}

}  // namespace hr
