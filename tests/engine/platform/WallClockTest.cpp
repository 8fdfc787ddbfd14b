// The wall clock's local dates: how a script writes them, the calendar arithmetic under them,
// and a set clock that runs on with the game.
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ScriptCommands.h"

namespace hr {
namespace {

TEST(WallClock, LocalDatesAreReadStrictly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> want;
    };
    // Local times are counted in seconds from midnight of 1970-01-01, so a date is its day number
    // times the seconds in a day, and 09:00 adds 9 * 3600 = 32400.
    const std::int64_t jan5 = DaysFromCivil(2027, 1, 5) * WallClock::kDay;
    // Text that nearly fits is refused, not repaired: 24:00 does not roll over to the next day,
    // single digits are not padded and a zone letter is not skipped. 2100 has no 29 February
    // because it divides by 100 but not by 400.
    const Case cases[] = {
        {"2027-01-05T09:00", jan5 + 9 * 3600},
        {"2027-01-05T09:00:30", jan5 + 9 * 3600 + 30},
        {"2027-01-05", jan5},
        {"2028-02-29", DaysFromCivil(2028, 2, 29) * WallClock::kDay},
        {"2027-02-29", std::nullopt},  // not a leap year
        {"2100-02-29", std::nullopt},
        {"2027-13-01", std::nullopt},
        {"2027-01-05T24:00", std::nullopt},
        {"2027-01-05 09:00", std::nullopt},
        {"2027-1-5", std::nullopt},
        {"2027-01-05T09:00Z", std::nullopt},
        {"", std::nullopt},
        {"tomorrow", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLocalDateTime(c.text), c.want);
    }
}

TEST(WallClock, CivilDaysRoundTripAcrossCenturiesAndBeforeTheEpoch) {
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DaysFromCivil(1969, 12, 31), -1);
    // Two days apart because 2000, which divides by 400, does have a 29 February.
    EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);
    // Covers roughly the years -220 to 10180. The round trip only proves that the two functions
    // undo each other; the fixed dates above pin down where the count starts.
    for (std::int64_t d = -800000; d <= 3000000; d += 997) {
        int y = 0, m = 0, day = 0;
        CivilFromDays(d, y, m, day);
        ASSERT_EQ(DaysFromCivil(y, m, day), d) << y << "-" << m << "-" << day;
    }
    // This is second -1. Rounding towards zero when splitting off the day would place it on 1
    // January 1970.
    EXPECT_EQ(FormatLocalDateTime(*ParseLocalDateTime("1969-12-31T23:59:59")), "1969-12-31 23:59:59");
}

TEST(WallClock, ASetClockRunsWithTheGameAndItsDaysTurnAtLocalMidnight) {
    Engine engine;
    WallClock& clock = WallClock::Current();
    EXPECT_FALSE(clock.IsSet());
    clock.Set(*ParseLocalDateTime("2027-01-05T23:59:00"));
    const std::int64_t day = clock.Today();
    // 3540 frames of 1/60 s bring the clock to 23:59:59, still the same day; the 60 frames after
    // that reach midnight.
    engine.Frames(59 * 60, 1.0 / 60);  // 59 s of game time
    EXPECT_EQ(clock.Today(), day);
    engine.Frames(60, 1.0 / 60);
    EXPECT_EQ(clock.Today(), day + 1);
    EXPECT_EQ(FormatLocalDateTime(clock.Now()), "2027-01-06 00:00:00");
    // Takes seconds and may go backwards: two days before 6 January is 4 January.
    clock.Advance(-2 * WallClock::kDay);
    EXPECT_EQ(FormatLocalDateTime(clock.Now()), "2027-01-04 00:00:00");
    // A separate clock that was never set, so the time given to the current one does not show in
    // it.
    EXPECT_EQ(WallClock(SessionContext::Current()).Today() > 0, true) << "an unset clock reads the device's";
}

TEST(WallClock, TheScriptWordsSetAndAdvanceItAndRefuseWhatDoesNotFit) {
    Engine engine;
    ScriptCommands commands;
    AddWallClockCommands(commands);
    ScriptHost host;
    struct Case {
        const char* line;
        ScriptOutcome::Kind kind;
        const char* message;
    };
    // The cases share one clock and depend on their order: each advance starts from the time the
    // line before left, so 06:00 plus 90 minutes is 07:30. The refusals include a count with a
    // valid form but too large a size, and "nand", which a floating-point parser could take as nan
    // followed by the unit d.
    const Case cases[] = {
        {"clock set 2027-01-05T09:00", ScriptOutcome::Ok, "local time 2027-01-05 09:00:00"},
        {"clock advance 1d", ScriptOutcome::Ok, "local time 2027-01-06 09:00:00"},
        {"clock advance -3h", ScriptOutcome::Ok, "local time 2027-01-06 06:00:00"},
        {"clock advance 90m", ScriptOutcome::Ok, "local time 2027-01-06 07:30:00"},
        {"clock advance 1.5d", ScriptOutcome::ScriptError, "whole number and a unit"},
        {"clock advance +1d", ScriptOutcome::ScriptError, "whole number and a unit"},
        {"clock advance 2w", ScriptOutcome::ScriptError, "whole number and a unit"},
        {"clock advance 99999999d", ScriptOutcome::ScriptError, "whole number and a unit"},
        {"clock advance nand", ScriptOutcome::ScriptError, "whole number and a unit"},
        {"clock set 2027-02-30", ScriptOutcome::ScriptError, "local date and time"},
        {"clock set", ScriptOutcome::ScriptError, "usage: clock set YYYY-MM-DD[THH:MM[:SS]]"},
        {"clock rewind 1d", ScriptOutcome::ScriptError, "usage: clock advance N(d|h|m|s) | clock set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptOutcome o = commands.RunLine(c.line, host);
        EXPECT_EQ(o.kind, c.kind);
        // Looks for a fragment, so an error message may say more than the words listed.
        EXPECT_NE(o.message.find(c.message), std::string::npos) << o.message;
    }
}

}  // namespace
}  // namespace hr
