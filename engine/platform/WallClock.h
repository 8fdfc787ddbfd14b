#pragma once
// The wall clock's local date and time, for what follows the calendar rather than game time
// (the daily rewards). One per session context: the device's clock by default; a headless
// script sets it (`clock set 2027-01-05T09:00`, `clock advance 1d`) so a run repeats, and from
// then on it runs with the game's unscaled time.
//
// Times are local civil seconds: seconds since 1970-01-01 00:00 of the local calendar, counted
// as if every day had 86400 s, so a local calendar day is a plain division whatever the zone
// or its daylight saving does.
#include <cstdint>
#include <optional>
#include <string>

namespace hr {

class ScriptCommands;
class SessionContext;

class WallClock {
  public:
    static constexpr std::int64_t kDay = 86400;

    /// The wall clock of the current session context, made on first use.
    static WallClock& Current();
    /// A clock that runs, once set, with the unscaled time of `session`'s engine.
    explicit WallClock(const SessionContext& session) : session_(&session) {}

    /// Local civil seconds now.
    std::int64_t Now() const;
    /// Days since 1970-01-01 of the local calendar (negative before it).
    std::int64_t Today() const;

    /// From now on the clock reads `localSeconds` and runs on with the game's unscaled time.
    void Set(std::int64_t localSeconds);
    /// Moves the clock by `seconds` (back when negative).
    void Advance(std::int64_t seconds);
    bool IsSet() const { return set_; }

  private:
    double GameSeconds() const;

    const SessionContext* session_;
    bool set_ = false;
    std::int64_t base_ = 0;    // what the clock read at gameBase_
    double gameBase_ = 0;      // the game's unscaled time when it was set
    std::int64_t offset_ = 0;  // advances of the device clock before any Set
};

/// "2027-01-05T09:00", "2027-01-05T09:00:30" or "2027-01-05" (midnight) as local civil
/// seconds; nothing for anything else (a month 13, a 30 February, trailing words).
std::optional<std::int64_t> ParseLocalDateTime(const std::string& text);
/// "2027-01-05 09:00:00".
std::string FormatLocalDateTime(std::int64_t localSeconds);
/// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

/// The script words `clock set DATE[THH:MM[:SS]]` and `clock advance N(d|h|m|s)`.
void AddWallClockCommands(ScriptCommands& commands);

}  // namespace hr
