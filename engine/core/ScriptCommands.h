#pragma once
// The words of the headless runner's script language, all in one table: each word with the
// arguments it takes and what it does when its line runs. The arguments are typed (a number in
// a range, one of some words, an object path, a value...), so a whole script is read and
// checked before its first frame runs, whoever added the word. The runner adds its own words
// (run, tap, expect text...); a library adds its words when the session starts (the ad
// sandbox's `ads fill`, the wall clock's `clock set`), never when its types register.
//
// A word may be several words long ("expect ad", "ads fill"): a line is read as the longest
// word of the table that it starts with. The language itself is described in docs/scripting.md.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SessionContext.h"

namespace hr {

class Engine;

/// What running a line came to. `Ok` prints its message after "->" (an expectation prints
/// "ok (message)"); `Failed` counts as a failed expectation (write "expected ..., got ...");
/// `ScriptError` stops the run with exit 2.
struct ScriptOutcome {
    enum Kind { Ok, Failed, ScriptError };
    ScriptOutcome() = default;
    ScriptOutcome(Kind k, std::string m = {}, std::string d = {})
        : kind(k), message(std::move(m)), detail(std::move(d)) {}

    Kind kind = Ok;
    std::string message;
    std::string detail;  // printed on the lines under the command's own (a dump's object tree)
};

/// A script's number: plain decimal digits with an optional sign, point and exponent, finite,
/// and within [lo, hi]. "nan", "inf", hex and numbers that overflow are refused, so every
/// command reads numbers by one rule.
std::optional<double> ParseScriptNumber(const std::string& s, double lo = -1e15, double hi = 1e15);
/// A script's whole number: decimal digits with an optional leading minus and nothing else
/// ("+7", "1e3" and "1000.0" are refused), within [lo, hi].
std::optional<long long> ParseScriptWhole(const std::string& s, long long lo, long long hi);
/// A number as messages print it: "0.01", "86400", "-2147483648".
std::string ScriptNumberText(double v);

/// How an argument was written: a bare word, a "quoted string", or a [..] / {..} JSON value.
enum class ScriptForm { Bare, Quoted, Json };

/// One argument as the parser read it.
struct ScriptArg {
    std::string text;  // as written, without quotes; a JSON value's text as written
    ScriptForm form = ScriptForm::Bare;
    bool given = false;   // false for an optional argument left out
    bool none = false;    // the word `none`, where a parameter takes it
    double number = 0;    // a number's value
    long long whole = 0;  // a whole number's value, a choice's index, or what a reader made of it
};
using ScriptArgs = std::vector<ScriptArg>;

/// What one argument of a word accepts.
struct ScriptParam {
    enum class Kind { Choice, Number, Whole, Path, Value, Custom };
    /// Reads a custom argument (its text and form are set): an error text, or empty when it fits.
    using Reader = std::function<std::string(ScriptArg&)>;

    Kind kind = Kind::Value;
    std::string name;                  // in the usage: SECONDS, PATH, "TEXT"; a choice's words by default
    std::vector<std::string> choices;  // Choice
    double lo = 0, hi = 0;             // Number, Whole: inclusive
    std::string what;                  // Number, Whole: "a number of seconds"; Choice: "network"
    std::string refusal;               // Number, Whole: the whole message before ", got X", if not the usual
    Reader read;                       // Custom
    bool optional = false;             // may be left out (only the last positional ones)
    std::string option;                // given as `option VALUE`, after the positional ones, in any order
    bool orNone = false;               // also takes the word `none`

    /// One of `choices` (exactly as written). A word that is none of them is an error naming
    /// `what` ("unknown network 'c' (a, b)") or, without one, the usage.
    static ScriptParam Choice(std::vector<std::string> choices, std::string what = "");
    /// A number (ParseScriptNumber) from lo to hi: "run takes a number of seconds (0 to 86400)".
    static ScriptParam Number(std::string name, double lo, double hi, std::string what);
    /// A whole number (ParseScriptWhole) from lo to hi.
    static ScriptParam Whole(std::string name, long long lo, long long hi, std::string what);
    /// An object path from the scene root: /Canvas/Play.
    static ScriptParam Path(std::string name = "PATH");
    /// Any single value: a word, a "quoted string" or a JSON value.
    static ScriptParam Value(std::string name);
    /// A word the reader checks (and may turn into `whole` or `number`).
    static ScriptParam Custom(std::string name, Reader read);

    ScriptParam Optional() &&;
    ScriptParam Option(std::string word) &&;
    ScriptParam OrNone() &&;
    ScriptParam Refusal(std::string message) &&;
};

/// What a running line may reach besides its arguments. The runner implements it; a test or a
/// tool with no game running can use this base, which has none.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    /// The engine the script drives, or none.
    virtual Engine* GetEngine() { return nullptr; }
    /// Frames a second: every frame lasts exactly 1/Fps() s of game time.
    virtual int Fps() const { return 60; }
    double FrameTime() const { return 1.0 / Fps(); }
    /// Runs up to `frames` frames as `frames N` does (fewer once the game has quit or a frame
    /// budget is spent) and says what ran: "30 frames".
    virtual std::string RunFrames(long long frames);
    /// Whether a frame has run yet.
    virtual bool Started() const { return false; }
    /// The script's file, as messages name it.
    virtual std::string File() const { return {}; }
};

/// One word of the language.
struct ScriptWord {
    using Run = std::function<ScriptOutcome(const ScriptArgs& args, ScriptHost& host)>;
    /// Reads what depends on more than one argument (it may fill in their values): an error
    /// text, or empty when the line fits.
    using Check = std::function<std::string(ScriptArgs& args)>;
    /// Puts a line in place before the game starts, for the lines that come before the first
    /// line that advances time (`device memory`).
    using Prepare = std::function<void(const ScriptArgs& args)>;

    std::string word;  // "run", "expect pref", "ads fill"
    std::vector<ScriptParam> params;
    Run run;
    Check check = {};
    Prepare prepare = {};
    bool advancesTime = false;  // `run` and `frames`: what comes after runs on a started game

    /// "expect ..." words: they print ok or FAIL and are counted in the closing line.
    bool IsExpectation() const { return word.rfind("expect ", 0) == 0; }
    /// The word and its parameters: "walk to PATH|route [within METRES] [timeout SECONDS]".
    std::string Usage() const;
};

/// One line of a script as read: the word it names and its arguments.
struct ScriptLine {
    int line = 0;
    std::string source;  // the line as written, without its comment
    std::shared_ptr<const ScriptWord> word;
    ScriptArgs args;
};

/// A line's mistake: the message, and where in the line (1-based; 0 for the line as a whole).
struct ScriptLineError {
    std::string message;
    int column = 0;
};

class ScriptCommands {
  public:
    /// The table of the current session: the words its libraries added.
    static ScriptCommands& Current() { return SessionContext::Current().GetOrCreate<ScriptCommands>(); }

    /// Adds a word; one of the same word is replaced.
    void Add(ScriptWord word);
    /// Adds each of `other`'s words that this table does not have: this table's own words stand.
    void AddMissing(const ScriptCommands& other);
    const ScriptWord* Find(std::string_view word) const;
    const std::map<std::string, std::shared_ptr<const ScriptWord>, std::less<>>& All() const {
        return words_;
    }

    /// Reads one line of a script. Returns false with `error` set when it does not fit; true
    /// with `out` filled (its word null for a blank or comment line).
    bool Read(std::string_view line, ScriptLine& out, ScriptLineError& error) const;
    /// Reads `line` and runs it at once; a line that does not fit is a ScriptError saying why.
    /// For tests, and for tools that speak the language (the soak's random player).
    ScriptOutcome RunLine(std::string_view line, ScriptHost& host) const;

  private:
    std::map<std::string, std::shared_ptr<const ScriptWord>, std::less<>> words_;
};

}  // namespace hr
