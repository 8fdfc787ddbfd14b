/*
 * Turns script text into a list of checked commands without running any of them. LoadScript reads
 * a plain file whole and passes it to ParseScript, which takes it line by line: Tokenize cuts a
 * line into tokens, then LineParser fills one ScriptCommand from them. A bad line adds one error
 * and parsing goes on with the next, so a single pass reports them all. Words that are not built
 * in are looked up in ScriptCommands::Current(), so added commands must be registered before a
 * script is parsed.
 */
#include "app/runner/Script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/core/Input.h"
#include "engine/core/JsonText.h"
#include "engine/core/ScriptCommands.h"

namespace hr {
namespace {

using json = nlohmann::json;
using Kind = ScriptCommand::Kind;

// Far beyond any hand-written script; the bound keeps a mistaken file from filling memory.
constexpr std::uintmax_t kMaxScriptBytes = 4 << 20;

// The type remembers how a token was written once its quotes are gone: a bare 5 becomes an integer
// in ToValue, a quoted "5" stays text.
struct Token {
    enum Type { Word, Quoted, Json } type = Word;
    std::string text;  // unquoted for Quoted, raw for Word and Json
    json value;        // for Json
};

// A value as an error quotes it: long ones cut (at a character's start), so one line stays readable.
std::string Shortened(const std::string& text) {
    if (text.size() <= 60) return text;
    // 57 bytes and the three dots make 60. text[n] is the first byte dropped; while it is a UTF-8
    // continuation byte the cut moves back. With a two-byte character at 56 and 57, n goes to 56
    // and the whole character is left out.
    std::size_t n = 57;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n) + "...";
}

// Splits one line into tokens; stops at a `#` that starts a word. Sets `commentAt` to where
// the comment starts (or the line's end) so the transcript can echo the command alone. On an
// error `column` (1-based, 0 when the whole line is meant) says where it is.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::size_t& commentAt, std::string& error,
              int& column) {
    std::size_t i = 0;
    commentAt = line.size();
    column = 0;
    // Every word ends up in a text, a log line or a JSON value, which all take UTF-8 only.
    if (std::size_t bad = 0; !IsValidUtf8(line, &bad)) {
        column = static_cast<int>(bad) + 1;
        error = "the line is not valid UTF-8 text (a script is UTF-8)";
        return false;
    }
    // Each pass skips blanks and takes one token. A carriage return counts as a blank, so a file
    // with CRLF line ends gives the same tokens. A `#` is seen here only where a token would
    // start; in a#b or inside quotes it belongs to the token.
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) return true;
        if (line[i] == '#') {
            commentAt = i;
            return true;
        }
        Token t;
        if (line[i] == '"') {
            t.type = Token::Quoted;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves `closed` false, so the line is
                    // reported as an unclosed string.
                    if (i >= line.size()) break;
                    const char e = line[i++];
                    if (e != '"' && e != '\\') {
                        error = std::string("unknown escape \\") + e + " in a string (only \\\" and \\\\)";
                        return false;
                    }
                    t.text += e;
                    continue;
                }
                t.text += c;
            }
            if (!closed) {
                error = "string is not closed (a \" is missing)";
                return false;
            }
            // Without this, "a"b would pass as two tokens and shift the argument count.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "expected a space after the closing \"";
                return false;
            }
        } else if (line[i] == '[' || line[i] == '{') {
            // A JSON value runs to its matching bracket; brackets inside strings do not count.
            t.type = Token::Json;
            const std::size_t start = i;
            int depth = 0;
            bool inString = false;
            // Only the depth is counted, not which bracket closes which: [1} ends at the brace
            // with depth 0, and ReadJson then refuses it.
            for (; i < line.size(); ++i) {
                const char c = line[i];
                if (inString) {
                    // The escaped character is skipped too, so \" does not end the string. At the
                    // line's end this can leave i one past it; substr clamps the length, and since
                    // depth is still above 0 the value is reported as not closed.
                    if (c == '\\')
                        ++i;
                    else if (c == '"')
                        inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c == '[' || c == '{') {
                    ++depth;
                } else if (c == ']' || c == '}') {
                    if (--depth == 0) {
                        // The break skips the loop's own step, so the closing bracket is passed
                        // here; it belongs to the value's text.
                        ++i;
                        break;
                    }
                }
            }
            t.text = std::string(line.substr(start, i - start));
            if (depth != 0) {
                error = "value " + t.text + " is not closed";
                return false;
            }
            JsonProblem problem;
            if (!ReadJson(t.text, t.value, problem)) {
                std::string why = problem.message;
                // The prefix is 16 characters long, and the message built below already says that
                // the JSON is not valid.
                if (why.rfind("malformed JSON: ", 0) == 0) why.erase(0, 16);
                error = "value " + Shortened(t.text) + " is not valid JSON (" + why + ")";
                // `start` counts from 0 and the problem's column from 1 within the value, so their
                // sum is a 1-based column in the line: a value at offset 10 with a problem at
                // column 3 gives 13.
                column = static_cast<int>(start) + problem.column;
                return false;
            }
        } else {
            // A word runs to the next blank, so quotes, brackets and `#` inside it are ordinary
            // characters: Box[1] is one word.
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            t.text = std::string(line.substr(start, i - start));
        }
        out.push_back(std::move(t));
    }
}

// The whole text must be a number that fits: "12x" and "1.5" stop before the end, "+5" is not
// accepted by from_chars, and too many digits give a range error. Each of these returns none.
std::optional<long long> ParseInteger(const std::string& s) {
    long long v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
    return v;
}

// A value's number: any finite one (the field or operation it meets checks its own range).
std::optional<double> ParseNumber(const std::string& s) {
    return ParseScriptNumber(s, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
}

// A run longer than a day of game time, or more frames than that at the highest frame rate, is
// a typo, not a test; the bound also keeps the frame count within its integer.
constexpr double kMaxRunSeconds = 86400;
constexpr long long kMaxFrames = 86400LL * 1000;

// For a bare word the order of the tests decides the type: true, false and null first, then
// integer, then number, then text. So 5 is an integer and 5.0 a double, while a whole number too
// big for long long fails the integer test and is tried as a double. `text` keeps the token's text
// next to the typed value.
ScriptValue ToValue(const Token& t) {
    ScriptValue v;
    v.text = t.text;
    switch (t.type) {
        case Token::Quoted:
            v.value = t.text;
            break;
        case Token::Json:
            v.value = t.value;
            break;
        case Token::Word:
            if (t.text == "true" || t.text == "false")
                v.value = t.text == "true";
            else if (t.text == "null")
                v.value = nullptr;
            else if (auto i = ParseInteger(t.text))
                v.value = *i;
            else if (auto d = ParseNumber(t.text))
                v.value = *d;
            else
                v.value = t.text;
            break;
    }
    return v;
}

// Checks the form alone, not whether such an object exists. /Canvas/Play passes; "/", "/Canvas/"
// and "/Canvas//Play" are refused, so no part of a path is empty.
bool IsPath(const std::string& s) {
    if (s.size() < 2 || s[0] != '/' || s.back() == '/') return false;
    return s.find("//") == std::string::npos;
}

// Reads one command from its tokens; returns an error message, or empty when it is good.
class LineParser {
  public:
    // Both are held by reference and must outlive the parser. After an error the command may be
    // partly filled, so the caller has to drop it, as ParseScript does.
    LineParser(const std::vector<Token>& tokens, ScriptCommand& cmd) : t_(tokens), cmd_(cmd) {}

    // Needs at least one token, since the first is read unchecked; ParseScript skips lines without
    // tokens. Each branch checks the token count before it reads an argument by index.
    std::string Parse() {
        const std::string& word = t_[0].text;
        if (t_[0].type != Token::Word) return "a line starts with a command word";
        if (word == "run") {
            if (!Count(1)) return Usage("run SECONDS");
            auto s = ParseScriptNumber(t_[1].text, 0, kMaxRunSeconds);
            if (!s) return "run takes a number of seconds (0 to 86400), got " + t_[1].text;
            return Set(Kind::Run, [&] { cmd_.number = *s; });
        }
        if (word == "frames") {
            if (!Count(1)) return Usage("frames N");
            auto n = ParseInteger(t_[1].text);
            if (!n || *n < 0 || *n > kMaxFrames)
                return "frames takes a whole number (0 to 86400000), got " + t_[1].text;
            return Set(Kind::Frames, [&] { cmd_.count = *n; });
        }
        if (word == "tap" || word == "press" || word == "release") {
            if (!Count(1)) return Usage(word + " PATH");
            const Kind k = word == "tap" ? Kind::Tap : word == "press" ? Kind::Press : Kind::Release;
            return SetPath(k, 1);
        }
        if (word == "key") {
            if (!Count(2)) return Usage("key NAME down|up");
            // Names are checked while parsing, so a misspelt key is reported before anything runs;
            // `hold` does the same for controls.
            if (!KeyFromName(t_[1].text)) return "unknown key '" + t_[1].text + "' (" + KeyNames() + ")";
            if (t_[2].text != "down" && t_[2].text != "up") return Usage("key NAME down|up");
            return Set(Kind::Key, [&] {
                cmd_.name = t_[1].text;
                cmd_.flag = t_[2].text == "down";
            });
        }
        if (word == "hold") {
            if (!Count(2)) return Usage("hold CONTROL VALUE");
            if (!ControlFromName(t_[1].text))
                return "unknown control '" + t_[1].text + "' (" + ControlNames() + ")";
            auto v = ParseNumber(t_[2].text);
            if (!v || *v < -1 || *v > 1) return "hold takes a value from -1 to 1, got " + t_[2].text;
            return Set(Kind::Hold, [&] {
                cmd_.name = t_[1].text;
                cmd_.number = *v;
            });
        }
        if (word == "call") {
            if (t_.size() != 3 && t_.size() != 4) return Usage("call PATH COMPONENT.OPERATION [ARG]");
            if (std::string e = SetPath(Kind::Call, 1); !e.empty()) return e;
            if (t_[2].type != Token::Word || t_[2].text.empty())
                return Usage("call PATH COMPONENT.OPERATION [ARG]");
            cmd_.name = t_[2].text;
            if (t_.size() == 4) {
                cmd_.value = ToValue(t_[3]);
                // Tells a call with the argument null from a call with no argument.
                cmd_.hasValue = true;
            }
            return {};
        }
        if (word == "expect") return ParseExpect();
        if (word == "device") {
            if (t_.size() != 3 || t_[1].text != "memory") return Usage("device memory MB");
            auto mb = ParseInteger(t_[2].text);
            if (!mb || *mb <= 0 || *mb > std::numeric_limits<int>::max())
                return "device memory takes a whole number of megabytes, got " + t_[2].text;
            return Set(Kind::DeviceMemory, [&] { cmd_.count = *mb; });
        }
        if (word == "app") {
            if (!Count(1) || (t_[1].text != "background" && t_[1].text != "foreground"))
                return Usage("app background|foreground");
            return Set(t_[1].text == "background" ? Kind::AppBackground : Kind::AppForeground, [] {});
        }
        if (word == "dump") {
            if (t_.size() > 2) return Usage("dump [PATH]");
            // Both forms have the same kind; only the path, left untouched here, tells them apart.
            if (t_.size() == 1) return Set(Kind::Dump, [] {});
            return SetPath(Kind::Dump, 1);
        }
        // Looked up last, so an added command with the name of a built-in one is never reached.
        if (ScriptCommands::Current().Find(word)) return Extension(word, 1);
        return "unknown command '" + word + "' (see docs/scripting.md)";
    }

  private:
    std::string ParseExpect() {
        if (t_.size() < 2)
            return "expect what? (text, active, pref, scene, log, nolog, field, url, timescale)";
        const std::string& what = t_[1].text;
        if (what == "text") {
            if (!Count(3)) return Usage("expect text PATH \"TEXT\"");
            // SetPath runs first, and WithValue hands its error on without reading the value.
            return WithValue(SetPath(Kind::ExpectText, 2), 3);
        }
        if (what == "active") {
            if (!Count(3) || (t_[3].text != "yes" && t_[3].text != "no"))
                return Usage("expect active PATH yes|no");
            if (std::string e = SetPath(Kind::ExpectActive, 2); !e.empty()) return e;
            cmd_.flag = t_[3].text == "yes";
            return {};
        }
        if (what == "pref") {
            if (!Count(3)) return Usage("expect pref KEY N|none");
            cmd_.kind = Kind::ExpectPref;
            cmd_.name = t_[2].text;
            if (t_[3].text == "none") {
                // With `none` the flag is set and the count is left alone, so the flag has to be
                // looked at before the count.
                cmd_.flag = true;
                return {};
            }
            auto n = ParseInteger(t_[3].text);
            // ParseInteger reads a long long, so 3000000000 gets this far and is refused here for
            // not fitting in 32 bits.
            if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
                *n > std::numeric_limits<std::int32_t>::max())
                return "expect pref takes a whole 32-bit number or none, got " + t_[3].text;
            cmd_.count = *n;
            return {};
        }
        if (what == "scene") {
            if (!Count(2)) return Usage("expect scene NAME");
            return Set(Kind::ExpectScene, [&] { cmd_.name = t_[2].text; });
        }
        if (what == "log" || what == "nolog" || what == "url") {
            if (!Count(2)) return Usage("expect " + what + " \"TEXT\"");
            const Kind k = what == "log"     ? Kind::ExpectLog
                           : what == "nolog" ? Kind::ExpectNoLog
                                             : Kind::ExpectUrl;
            cmd_.kind = k;
            // There is no path to check, so the error passed in is empty and the value is simply
            // stored.
            return WithValue({}, 2);
        }
        if (what == "field") {
            if (!Count(4)) return Usage("expect field PATH COMPONENT.FIELD VALUE");
            if (std::string e = SetPath(Kind::ExpectField, 2); !e.empty()) return e;
            const std::string& f = t_[3].text;
            const auto dot = f.find('.');
            // The first dot needs text on both sides: A.b passes, while "Ab", ".b" and "A." are
            // refused. The name is then stored whole, dot included.
            if (t_[3].type != Token::Word || dot == std::string::npos || dot == 0 || dot + 1 == f.size())
                return "expect field names the field as COMPONENT.FIELD, got " + f;
            cmd_.name = f;
            return WithValue({}, 4);
        }
        if (what == "timescale") {
            if (!Count(2)) return Usage("expect timescale X");
            auto x = ParseScriptNumber(t_[2].text, 0, 1e6);
            if (!x) return "expect timescale takes a number (0 to 1000000), got " + t_[2].text;
            return Set(Kind::ExpectTimescale, [&] { cmd_.number = *x; });
        }
        // An added expectation is registered under both words with one space between them, and its
        // arguments start at the third token. IsExpectation relies on this prefix.
        if (ScriptCommands::Current().Find("expect " + what)) return Extension("expect " + what, 2);
        return "unknown expectation 'expect " + what + "' (see docs/scripting.md)";
    }

    // The command word is not counted, but the word after `expect` is: expect text PATH "TEXT" has
    // four tokens and needs Count(3).
    bool Count(std::size_t args) const { return t_.size() == args + 1; }
    static std::string Usage(const std::string& form) { return "usage: " + form; }

    // Returns the empty string that means success, so a branch can end in one return. `fill` runs
    // before the return, which lets the lambdas hold the branch's local variables by reference.
    template <class F>
    std::string Set(Kind k, F&& fill) {
        cmd_.kind = k;
        fill();
        return {};
    }

    // The kind is set even when the path is refused. `at` must be a valid index, so callers check
    // the token count first.
    std::string SetPath(Kind k, std::size_t at) {
        cmd_.kind = k;
        const std::string& p = t_[at].text;
        if (!IsPath(p))
            return "'" + p + "' is not an object path (paths run from the scene root: /Canvas/Play)";
        cmd_.path = p;
        return {};
    }

    std::string WithValue(std::string error, std::size_t at) {
        if (!error.empty()) return error;
        cmd_.value = ToValue(t_[at]);
        cmd_.hasValue = true;
        return {};
    }

    // Arguments go over as plain text, with quotes already removed, and their number is not
    // checked here: that is left to the entry's own check, whose message becomes the line's error.
    // An entry without a check takes any arguments.
    std::string Extension(const std::string& word, std::size_t firstArg) {
        cmd_.kind = Kind::Extension;
        cmd_.name = word;
        for (std::size_t i = firstArg; i < t_.size(); ++i) cmd_.args.push_back(t_[i].text);
        if (const ScriptCommands::Entry* e = ScriptCommands::Current().Find(word); e && e->check)
            return e->check(cmd_.args);
        return {};
    }

    const std::vector<Token>& t_;
    ScriptCommand& cmd_;
};

}  // namespace

// A new built-in expectation must be added to this list, or it falls to the default and counts as
// an ordinary command. Added ones are known by the "expect " that ParseExpect puts in front of
// their name.
bool ScriptCommand::IsExpectation() const {
    switch (kind) {
        case Kind::ExpectText:
        case Kind::ExpectActive:
        case Kind::ExpectPref:
        case Kind::ExpectScene:
        case Kind::ExpectLog:
        case Kind::ExpectNoLog:
        case Kind::ExpectField:
        case Kind::ExpectUrl:
        case Kind::ExpectTimescale:
            return true;
        case Kind::Extension:
            return name.rfind("expect ", 0) == 0;
        default:
            return false;
    }
}

std::string ScriptError::ToString() const {
    std::string where = file;
    if (line > 0) where += ":" + std::to_string(line);
    if (line > 0 && column > 0) where += ":" + std::to_string(column);
    return where + ": error: " + message;
}

// Replaces the commands in `out` but appends to `errors`. Good lines are kept even when others
// fail, so `out` is the complete script only when this returns true.
bool ParseScript(std::string_view text, const std::string& file, Script& out,
                 std::vector<ScriptError>& errors) {
    out.file = file;
    out.commands.clear();
    // The caller's vector may already hold errors; only those added from here on make the result
    // false.
    const std::size_t before = errors.size();
    int lineNo = 0;
    std::size_t pos = 0;
    // The `<=` takes in the last line when no newline ends it. Text that does end in one gives a
    // further empty line, which has no tokens and is skipped, and empty text gives no commands and
    // no error. At the end pos becomes size + 1, which stops the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::vector<Token> tokens;
        std::size_t commentAt = 0;
        std::string error;
        int column = 0;
        if (!Tokenize(line, tokens, commentAt, error, column)) {
            errors.push_back({file, lineNo, error, column});
            continue;
        }
        if (tokens.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        // Cuts the comment and then the blanks around the command: "  run 5  # wait" is kept as
        // "run 5".
        std::string_view src = line.substr(0, commentAt);
        while (!src.empty() && (src.front() == ' ' || src.front() == '\t')) src.remove_prefix(1);
        while (!src.empty() && (src.back() == ' ' || src.back() == '\t' || src.back() == '\r'))
            src.remove_suffix(1);
        cmd.source = std::string(src);
        if (std::string e = LineParser(tokens, cmd).Parse(); !e.empty()) {
            // LineParser does not track positions, so this error names the line without a column.
            errors.push_back({file, lineNo, e});
            continue;
        }
        out.commands.push_back(std::move(cmd));
    }
    return errors.size() == before;
}

bool LoadScript(const std::string& path, Script& out, std::vector<ScriptError>& errors) {
    // Only a plain file is a script: a folder reads as nothing (a script that passes) and a
    // device as an endless one.
    std::error_code ec;
    // Symbolic links are followed, so a link to a plain file is accepted.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        errors.push_back({path, 0, "cannot read the script: no such file"});
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        errors.push_back({path, 0, "cannot read the script: it is not a plain file"});
        return false;
    }
    // The size is checked before the buffer is made, so an oversized file costs no memory.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScriptBytes) {
        errors.push_back({path, 0, "cannot read the script: it is larger than 4 MiB"});
        return false;
    }
    // Binary mode keeps the bytes as they are on disk, so the count read matches file_size.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that has shrunk since it was measured gives a short read, which fails here instead of
    // leaving zero bytes at the end of the text. Reading 0 bytes from an empty file succeeds.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        errors.push_back({path, 0, "cannot read the script"});
        return false;
    }
    return ParseScript(text, path, out, errors);
}

}  // namespace hr
