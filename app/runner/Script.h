#pragma once
// The headless runner's script language: one command a line, `#` starts a comment. The whole
// script is parsed before the first frame, so a mistake anywhere stops the run before it starts.
// The language itself is described in docs/scripting.md.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hr {

/// A value as written in a script: a "quoted string" (\" and \\ escapes), a [..] or {..} JSON
/// value, or a bare word (true, false, null, a number, an object path or any other word).
struct ScriptValue {
    nlohmann::json value;  // what the word means as data
    std::string text;      // the word as written, without quotes (for texts and substrings)
};

struct ScriptCommand {
    enum class Kind {
        Run,
        Frames,
        Tap,
        Press,
        Release,
        Key,
        Hold,
        Call,
        ExpectText,
        ExpectActive,
        ExpectPref,
        ExpectScene,
        ExpectLog,
        ExpectNoLog,
        ExpectField,
        ExpectUrl,
        ExpectTimescale,
        DeviceMemory,
        AppBackground,
        AppForeground,
        Dump,
        Extension,  // a command another library added (ScriptCommands)
    };
    Kind kind = Kind::Run;
    int line = 0;
    std::string source;  // the line as written, without its comment
    std::string path;    // the object the command is about, when it has one
    std::string name;    // operation, COMPONENT.FIELD, key, control, pref key, scene, or the extension's word
    ScriptValue value;   // argument, expected text or value
    bool hasValue = false;
    double number = 0;              // seconds, time scale, a held control's value
    long long count = 0;            // frames, megabytes, stored value
    bool flag = false;              // key down, expected active, pref expected absent
    std::vector<std::string> args;  // an extension's words after its name

    /// True for every kind of expectation, extensions' included.
    bool IsExpectation() const;
    /// True for the commands that advance the game.
    bool AdvancesTime() const { return kind == Kind::Run || kind == Kind::Frames; }
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;
    int column = 0;                // 1-based, for a mistake inside a line (0: the line as a whole)
    std::string ToString() const;  // "file:line: error: message" or "file:line:column: error: ..."
};

/// Parses a whole script; appends every error found (all of them, not just the first). Words
/// that are not built in are looked up among the commands other libraries added.
bool ParseScript(std::string_view text, const std::string& file, Script& out,
                 std::vector<ScriptError>& errors);
/// Reads and parses the file at `path`.
bool LoadScript(const std::string& path, Script& out, std::vector<ScriptError>& errors);

}  // namespace hr
