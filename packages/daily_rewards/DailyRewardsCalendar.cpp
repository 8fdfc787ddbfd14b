#include "packages/daily_rewards/DailyRewardsCalendar.h"

#include <limits>
#include <string>
#include <utility>

#include "engine/store/Store.h"

namespace hr {
namespace {

void WriteIfChanged(KeyValueStore& store, const SavedKey& declared, std::int32_t value) {
    const std::string key = declared.Name();
    if (store.HasKey(key) && store.GetInt(key, 0) == value) return;
    store.SetInt(key, value);
}

}  // namespace

DailyRewardsCalendar::Status DailyRewardsCalendar::Read(std::int64_t today, int days) {
    Status s;
    if (days <= 0) return s;
    KeyValueStore& store = Store::Current();
    if (!std::in_range<std::int32_t>(today)) return s;  // a date the store cannot hold: no claim
    const std::string lastKey = kLastClaimDay.Name(), paidKey = kLastRewardDay.Name();
    if (!store.HasKey(lastKey)) {
        s.available = true;
        return s;
    }
    const std::int64_t last = store.GetInt(lastKey, 0);
    int paid = store.HasKey(paidKey) ? store.GetInt(paidKey, 0) : -1;
    if (!kLastRewardDay.Holds(paid) || paid >= days) paid = -1;  // an edited save: no streak to go on from
    const int next = paid + 1 < days ? paid + 1 : 0;
    if (today == last + 1) {
        s.available = true;
        s.day = next;
        s.claimed = next;
    } else if (today > last + 1) {
        s.available = true;  // a missed day: the calendar starts again
    } else {
        // Claimed today, or the clock was set back before the last claim: nothing to claim.
        s.claimedToday = today == last;
        s.day = next;
        s.claimed = paid + 1;
    }
    return s;
}

void DailyRewardsCalendar::Record(std::int64_t today, int day) {
    if (!std::in_range<std::int32_t>(today)) return;
    KeyValueStore& store = Store::Current();
    WriteIfChanged(store, kLastClaimDay, static_cast<std::int32_t>(today));
    WriteIfChanged(store, kLastRewardDay, day);
}

}  // namespace hr
