#pragma once
// Commands that packages add to the headless runner's script language (for example the ad
// networks' `ad complete`). The runner looks a line's first word up here when it is not one of
// its own; `expect` lines look up "expect WORD". One table per session context: a library adds
// its words when the session starts, never when its types register.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SessionContext.h"

namespace hr {

struct ScriptOutcome {
    enum Kind { Ok, Failed, ScriptError } kind = Ok;
    std::string message;  // shown in the transcript; for Failed and ScriptError, why
};

/// A script's number: plain decimal digits with an optional sign, point and exponent, finite,
/// and within [lo, hi]. "nan", "inf", hex and numbers that overflow are refused, so every
/// command reads numbers by one rule.
inline std::optional<double> ParseScriptNumber(const std::string& s, double lo = -1e15, double hi = 1e15) {
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

class ScriptCommands {
  public:
    using Handler = std::function<ScriptOutcome(const std::vector<std::string>& args)>;
    /// Reads a line's words when the script is parsed: an empty text when they fit, else why not
    /// (a script error found before anything runs).
    using Check = std::function<std::string(const std::vector<std::string>& args)>;
    struct Entry {
        Handler run;
        std::string usage;  // one line for docs and errors: "ad complete|skip|close|fail-show"
        Check check{};      // optional
    };
    /// The table of the current session.
    static ScriptCommands& Current() { return SessionContext::Current().GetOrCreate<ScriptCommands>(); }

    /// `word` is "ad", or "expect ad" for an expectation; args are the words after it.
    void Add(const std::string& word, std::string usage, Handler h, Check check = {}) {
        map_[word] = {std::move(h), std::move(usage), std::move(check)};
    }
    const Entry* Find(const std::string& word) const {
        auto it = map_.find(word);
        return it == map_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Entry>& All() const { return map_; }

  private:
    std::map<std::string, Entry> map_;
};

}  // namespace hr
