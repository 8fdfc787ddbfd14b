// The calendar's timing: one claim per local day, day after day through the seven, a missed day
// starting again, a clock set back giving nothing, and the claim state written sparingly.
#include "packages/daily_rewards/DailyRewardsCalendar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace hr {
namespace {

using Calendar = DailyRewardsCalendar;
constexpr int kDays = 7;
// The tests use it as a base and add whole days, so what counts is the distance between two dates.
constexpr std::int64_t kMonday = 20823;  // 2027-01-05 as days since 1970-01-01

// What Read should report. The day counts from 0, so day 0 is the first reward; claimed is how
// many days of the current run are shown as taken.
struct Want {
    bool available;
    int day;
    bool claimedToday;
    int claimed;
};

void Expect(const Calendar::Status& s, const Want& w) {
    EXPECT_EQ(s.available, w.available);
    EXPECT_EQ(s.day, w.day);
    EXPECT_EQ(s.claimedToday, w.claimedToday);
    EXPECT_EQ(s.claimed, w.claimed);
}

TEST(DailyRewardsCalendar, OneClaimADayThroughTheWeekAMissedDayStartsAgainASetBackClockGivesNothing) {
    struct Step {
        const char* what;
        std::int64_t today;
        Want want;
        bool claim;  // claim what is due after checking
    };
    // The steps share one store, so each builds on the claims before it. A gap of one day moves
    // on: claimed on kMonday, kMonday + 1 offers day 1. A gap of two, from kMonday + 2 to kMonday
    // + 4, falls back to day 0. With the clock set back the day is neither available nor claimed,
    // and the run is kept.
    const std::vector<Step> steps = {
        {"the first opening: day 1 is due", kMonday, {true, 0, false, 0}, true},
        {"claimed: nothing more today, day 2 comes next", kMonday, {false, 1, true, 1}, false},
        {"the clock set back a day: still nothing", kMonday - 1, {false, 1, false, 1}, false},
        {"the next day: day 2", kMonday + 1, {true, 1, false, 1}, true},
        {"the day after: day 3", kMonday + 2, {true, 2, false, 2}, true},
        {"a day missed: day 1 again", kMonday + 4, {true, 0, false, 0}, true},
        {"and on from there", kMonday + 5, {true, 1, false, 1}, true},
    };
    ScopedMemoryStore store;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const Calendar::Status st = Calendar::Read(s.today, kDays);
        Expect(st, s.want);
        // Records the day that Read offered, the order a caller has to follow: read, then claim
        // that day under the same date.
        if (s.claim) Calendar::Record(s.today, st.day);
    }
}

TEST(DailyRewardsCalendar, AfterDaySevenTheCalendarStartsAgainAtDayOne) {
    ScopedMemoryStore store;
    for (int d = 0; d < kDays; ++d) {
        const Calendar::Status s = Calendar::Read(kMonday + d, kDays);
        ASSERT_TRUE(s.available);
        ASSERT_EQ(s.day, d);
        Calendar::Record(kMonday + d, s.day);
    }
    // On the day of the seventh claim all 7 still show as taken while the next day has already
    // wrapped to 0. The count clears only when the date moves on.
    Expect(Calendar::Read(kMonday + 6, kDays), {false, 0, true, 7});
    Expect(Calendar::Read(kMonday + 7, kDays), {true, 0, false, 0});
}

TEST(DailyRewardsCalendar, AnEditedStateIsReadAsNoStreakAndNeverAsADayOutsideTheCalendar) {
    ScopedMemoryStore store;
    store.store.SetInt(Calendar::kLastClaimDay.Name(), static_cast<int>(kMonday));
    // All lie outside 0 to 6, with 7 just past the end. The run is lost, but the stored date still
    // counts, so the same day gives no second claim.
    for (int stored : {-3, 7, 1000}) {
        SCOPED_TRACE(stored);
        store.store.SetInt(Calendar::kLastRewardDay.Name(), stored);
        Expect(Calendar::Read(kMonday + 1, kDays), {true, 0, false, 0});
        Expect(Calendar::Read(kMonday, kDays), {false, 0, true, 0});
    }
    // The store keeps dates as int, and 2^40 does not fit in 32 bits.
    EXPECT_FALSE(Calendar::Read(std::int64_t{1} << 40, kDays).available) << "a date the store cannot hold";
}

TEST(DailyRewardsCalendar, AClaimWritesEachChangedKeyOnce) {
    ScopedMemoryStore store;
    Calendar::Record(kMonday, 0);
    EXPECT_EQ(store.store.Writes(), 2u) << "both keys are new";
    // The reward day is 0 again and equals the stored value, so it is skipped and the total rises
    // from 2 to 3.
    Calendar::Record(kMonday + 2, 0);  // a missed day: day 1 again, only the date changes
    EXPECT_EQ(store.store.Writes(), 3u);
    EXPECT_EQ(store.store.GetInt(Calendar::kLastClaimDay.Name(), 0), kMonday + 2);
    // The fallback -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.store.GetInt(Calendar::kLastRewardDay.Name(), -1), 0);
}

}  // namespace
}  // namespace hr
