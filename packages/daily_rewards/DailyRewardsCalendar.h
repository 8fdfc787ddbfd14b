#pragma once
// The daily-reward calendar's timing and claim state: seven days of rewards, one claim per
// local calendar day (the wall clock's, see engine/platform/WallClock.h).
//
// - The first claim is day 1. A claim on the calendar day after the last one is the next day;
//   after day 7 the calendar starts again at day 1.
// - A missed day (no claim on the day after the last) starts the calendar again at day 1.
// - A clock set back gives nothing: until the calendar passes the day of the last claim,
//   there is no claim, so no day is claimed twice.
//
// The state is two keys of the progress store, the package's own, declared in kKeys:
// "dailylastclaim" (the local calendar day of the last claim, days since 1970-01-01) and
// "dailylastreward" (which day of the calendar it paid, 0..6). A stored day outside the
// calendar is read as no streak.
#include <cstdint>

#include "engine/store/SavedKey.h"

namespace hr {

class DailyRewardsCalendar {
  public:
    static constexpr int kDays = 7;  // the calendar's length; the screen's data has as many rewards
    static constexpr SavedKey kLastClaimDay{
        .name = "dailylastclaim",
        .defaultValue = std::nullopt,
        .lo = kSavedMin,
        .hi = kSavedMax,
        .meaning =
            "the local calendar day of the last claim, in days since 1970-01-01; absent: nothing "
            "claimed yet, so day 1 can be claimed"};
    static constexpr SavedKey kLastRewardDay{
        .name = "dailylastreward",
        .defaultValue = std::nullopt,
        .lo = 0,
        .hi = kDays - 1,
        .meaning =
            "the day of the calendar the last claim paid, from 0; read only with dailylastclaim. "
            "Absent or outside the calendar: no streak, the next claim pays day 1"};
    static constexpr SavedKey kKeys[] = {kLastClaimDay, kLastRewardDay};

    struct Status {
        bool available = false;     // a claim can be made today
        int day = 0;                // the day of the calendar it pays, or the next one to come
        bool claimedToday = false;  // the last claim was made today
        int claimed = 0;            // days of the current run already claimed (shown as claimed)
    };

    /// Where a calendar of `days` days stands on `today`, from the stored state.
    static Status Read(std::int64_t today, int days);
    /// Stores a claim of `day` made on `today`: each key written once, and only when it changes.
    /// The caller holds a store batch around it and the payout.
    static void Record(std::int64_t today, int day);
};

}  // namespace hr
