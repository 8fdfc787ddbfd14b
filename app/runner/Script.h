#pragma once
// The headless runner's scripts: one command a line, `#` starts a comment. Every line is read
// against the table of words (engine/core/ScriptCommands.h: the runner's own and those the
// session's libraries added) before the first frame, so a mistake anywhere stops the run before
// it starts. The language itself is described in docs/scripting.md.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ScriptCommands.h"

namespace hr {

/// A value as written in a script: a "quoted string" (\" and \\ escapes), a [..] or {..} JSON
/// value, or a bare word (true, false, null, a number, an object path or any other word).
struct ScriptValue {
    nlohmann::json value;  // what the word means as data
    std::string text;      // the word as written, without quotes (for texts and substrings)
};
/// What an argument read by ScriptParam::Value means as data.
ScriptValue ValueOf(const ScriptArg& arg);

struct Script {
    std::string file;
    std::vector<ScriptLine> lines;
};

struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;
    int column = 0;                // 1-based, for a mistake inside a line (0: the line as a whole)
    std::string ToString() const;  // "file:line: error: message" or "file:line:column: error: ..."
};

/// The runner's own words (run, tap, call, expect text, dump...): docs/scripting.md.
void AddRunnerWords(ScriptCommands& words);
/// The words a script may use: the runner's own, then each of `added`'s that is not one of them
/// (a library cannot take the place of a runner's word).
ScriptCommands ScriptWords(const ScriptCommands& added);

/// Parses a whole script against `words`; appends every error found (all of them, not just the
/// first).
bool ParseScript(std::string_view text, const std::string& file, const ScriptCommands& words, Script& out,
                 std::vector<ScriptError>& errors);
/// The same against ScriptWords(the current session's table).
bool ParseScript(std::string_view text, const std::string& file, Script& out,
                 std::vector<ScriptError>& errors);
/// Reads and parses the file at `path`.
bool LoadScript(const std::string& path, const ScriptCommands& words, Script& out,
                std::vector<ScriptError>& errors);
bool LoadScript(const std::string& path, Script& out, std::vector<ScriptError>& errors);

}  // namespace hr
