/*
 * Tells local calendar time as a single count of seconds, and converts that count to and from
 * dates and text. Until it is set, the clock reads the device's time plus an offset; afterwards it
 * reads a base plus the game time elapsed since. The script commands parse their argument into
 * seconds first, then change the session's clock and report the new reading.
 */
#include "engine/platform/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/ScriptCommands.h"
#include "engine/core/SessionContext.h"

namespace hr {
namespace {

// Rounds down where C++ division rounds toward zero. One second before 1970 is -1 / 86400 = 0 in
// plain division, but day -1 here; exact multiples need no correction.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The device's clock as local civil seconds.
std::int64_t DeviceNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // Built from the local calendar fields, so the zone and daylight saving are already in the
    // result. tm_year counts from 1900 and tm_mon from 0.
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * WallClock::kDay +
           local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

bool ReadDigits(const std::string& s, std::size_t at, std::size_t n, int& out) {
    // Checked before any character is read, so callers may ask for digits past the end. Signs and
    // spaces fail too; on failure out may hold a partial number.
    if (at + n > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// The month must be 1..12, since it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

WallClock& WallClock::Current() {
    SessionContext& session = SessionContext::Current();
    // Looked up first because the constructor needs the session passed to it.
    if (WallClock* w = session.Find<WallClock>()) return *w;
    return session.Emplace<WallClock>(session);
}

double WallClock::GameSeconds() const {
    // The session's engine: none before the game starts (or after it ends), when no time runs.
    const Engine* e = session_->Find<Engine>();
    return e ? e->clock.unscaledTime : 0.0;
}

std::int64_t WallClock::Now() const {
    // offset_ counts only in this mode; once set, the clock no longer reads the device.
    if (!set_) return DeviceNow() + offset_;
    // Frame times add up with a little error (3600 frames of 1/60 s come to 59.99999 s): a
    // microsecond's grace keeps a minute of frames a minute.
    return base_ + static_cast<std::int64_t>(std::floor(GameSeconds() - gameBase_ + 1e-6));
}

std::int64_t WallClock::Today() const {
    return FloorDiv(Now(), kDay);
}

void WallClock::Set(std::int64_t localSeconds) {
    set_ = true;
    base_ = localSeconds;
    // Taken together with base_, so elapsed time starts at zero: set to 1000 at game time 10, the
    // clock reads 1002 at 12.5.
    gameBase_ = GameSeconds();
}

void WallClock::Advance(std::int64_t seconds) {
    if (set_)
        base_ += seconds;
    else
        offset_ += seconds;
}

// Howard Hinnant's days_from_civil.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    // Days before the month, counted from March: April (mp 1) gives 155 / 5 = 31, May (mp 2) gives
    // 308 / 5 = 61.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 2027-01-05 has y 2026, era 5, yoe 26, doy 310 and doe 9806, so 730485 + 9806 - 719468 =
    // 20823.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, 146096, this is
    // 145999 / 365 = 399; without the last term it would be year 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::optional<std::int64_t> ParseLocalDateTime(const std::string& s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // The length test comes before s[4] and s[7] are read.
    if (!ReadDigits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !ReadDigits(s, 5, 2, mo) || s[7] != '-' ||
        !ReadDigits(s, 8, 2, d))
        return std::nullopt;
    // Only lengths 10, 16 and 19 pass, which rejects trailing text and keeps the separator reads
    // below in bounds.
    if (s.size() != 10) {
        if (s.size() != 16 && s.size() != 19) return std::nullopt;
        if (s[10] != 'T' || !ReadDigits(s, 11, 2, h) || s[13] != ':' || !ReadDigits(s, 14, 2, mi))
            return std::nullopt;
        if (s.size() == 19 && (s[16] != ':' || !ReadDigits(s, 17, 2, sec))) return std::nullopt;
    }
    // The month is tested before DaysInMonth uses it as an index. 2028-02-29 passes, 2027-02-29
    // does not, and neither does hour 24.
    if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    return DaysFromCivil(y, mo, d) * WallClock::kDay + h * 3600 + mi * 60 + sec;
}

std::string FormatLocalDateTime(std::int64_t t) {
    int y = 0, mo = 0, d = 0;
    const std::int64_t days = FloorDiv(t, WallClock::kDay);
    CivilFromDays(days, y, mo, d);
    // Lies in 0..86399 even before 1970, because the day was rounded down: t = -1 prints
    // 1969-12-31 23:59:59.
    const std::int64_t rest = t - days * WallClock::kDay;
    char buf[40];
    // The space between date and time means ParseLocalDateTime does not accept this text back.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return buf;
}

void AddWallClockCommands(ScriptCommands& commands) {
    commands.Add(
        {.word = "clock set",
         .params = {ScriptParam::Custom("YYYY-MM-DD[THH:MM[:SS]]",
                                        [](ScriptArg& a) {
                                            const std::optional<std::int64_t> t = ParseLocalDateTime(a.text);
                                            if (!t)
                                                return "clock set takes a local date and time such as "
                                                       "2027-01-05T09:00, got '" +
                                                       a.text + "'";
                                            // Carries the parsed seconds to run, which never reads
                                            // the text again.
                                            a.whole = *t;
                                            return std::string();
                                        })},
         .run = [](const ScriptArgs& a, ScriptHost&) {
             WallClock& clock = WallClock::Current();
             clock.Set(a[0].whole);
             return ScriptOutcome{ScriptOutcome::Ok, "local time " + FormatLocalDateTime(clock.Now())};
         }});
    commands.Add(
        {.word = "clock advance",
         .params = {ScriptParam::Custom(
             "N(d|h|m|s)",
             [](ScriptArg& a) {
                 static constexpr struct {
                     char unit;
                     std::int64_t seconds;
                 } kUnits[] = {{'d', WallClock::kDay}, {'h', 3600}, {'m', 60}, {'s', 1}};
                 for (const auto& u : kUnits) {
                     if (a.text.empty() || a.text.back() != u.unit) continue;
                     // At most a hundred years either way, in whole units.
                     const auto limit = static_cast<long long>(36525 * WallClock::kDay / u.seconds);
                     const std::optional<long long> n =
                         ParseScriptWhole(a.text.substr(0, a.text.size() - 1), -limit, limit);
                     // The last letter matches one unit only, so a bad number goes straight to the
                     // message.
                     if (!n) break;
                     // For -3h this is -3 * 3600 = -10800, which moves the clock back.
                     a.whole = *n * u.seconds;
                     return std::string();
                 }
                 return "clock advance takes a whole number and a unit (d, h, m or s) such as 1d or -3h, got "
                        "'" +
                        a.text + "'";
             })},
         .run = [](const ScriptArgs& a, ScriptHost&) {
             WallClock& clock = WallClock::Current();
             clock.Advance(a[0].whole);
             return ScriptOutcome{ScriptOutcome::Ok, "local time " + FormatLocalDateTime(clock.Now())};
         }});
}

}  // namespace hr
