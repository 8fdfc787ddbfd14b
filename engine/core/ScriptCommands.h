#pragma once
// Commands that packages add to the headless runner's script language (for example the ad
// networks' `ad complete`). The runner looks a line's first word up here when it is not one of
// its own; `expect` lines look up "expect WORD".
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hr {

struct ScriptOutcome {
    enum Kind { Ok, Failed, ScriptError } kind = Ok;
    std::string message;  // shown in the transcript; for Failed and ScriptError, why
};

class ScriptCommands {
  public:
    using Handler = std::function<ScriptOutcome(const std::vector<std::string>& args)>;
    struct Entry {
        Handler run;
        std::string usage;  // one line for docs and errors: "ad complete|skip|close|fail-show"
    };
    /// `word` is "ad", or "expect ad" for an expectation; args are the words after it.
    static void Add(const std::string& word, std::string usage, Handler h) {
        Map()[word] = {std::move(h), std::move(usage)};
    }
    static const Entry* Find(const std::string& word) {
        auto it = Map().find(word);
        return it == Map().end() ? nullptr : &it->second;
    }
    static const std::map<std::string, Entry>& All() { return Map(); }
    static void Clear() { Map().clear(); }

  private:
    static std::map<std::string, Entry>& Map() {
        static std::map<std::string, Entry> m;
        return m;
    }
};

}  // namespace hr
