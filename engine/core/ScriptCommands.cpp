/*
 * Turns a line of script text into a checked call of a table word. Tokenize cuts the line into
 * tokens, Read finds the longest word its bare tokens spell, and ReadArgs fits the rest to that
 * word's parameters, filling one ScriptArg per parameter. Problems travel back as text, where an
 * empty string means success, and the first one found ends the reading. RunLine does all this and
 * then calls the word's run function; Read alone lets a caller check a line without running it.
 */
#include "engine/core/ScriptCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace hr {
namespace {

struct Token {
    // The form outlives the quotes: Read accepts only Bare tokens as parts of a command word.
    ScriptForm form = ScriptForm::Bare;
    std::string text;  // unquoted for Quoted, as written for Bare and Json
};

// A value as an error quotes it: long ones cut (at a character's start), so one line stays readable.
std::string Shortened(const std::string& text) {
    if (text.size() <= 60) return text;
    // 57 bytes plus the three dots make at most 60. If byte 57 continues a UTF-8 character (bits
    // 10xxxxxx), the cut steps back to that character's first byte, so a two-byte character at 56
    // and 57 is dropped whole.
    std::size_t n = 57;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n) + "...";
}

bool IsSpace(char c) {
    // Counting '\r' as space lets lines with Windows endings read the same as others.
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits one line into tokens; stops at a `#` that starts a word. Sets `commentAt` to where
// the comment starts (or the line's end) so the transcript can echo the command alone.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::size_t& commentAt,
              ScriptLineError& error) {
    std::size_t i = 0;
    commentAt = line.size();
    // Every word ends up in a text, a log line or a JSON value, which all take UTF-8 only.
    if (std::size_t bad = 0; !IsValidUtf8(line, &bad)) {
        // Columns are 1-based, while the offset of the bad byte counts from 0.
        error = {"the line is not valid UTF-8 text (a script is UTF-8)", static_cast<int>(bad) + 1};
        return false;
    }
    while (true) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i >= line.size()) return true;
        // Tested only where a token begins, so the # in a#b or inside a quoted string is ordinary
        // text.
        if (line[i] == '#') {
            commentAt = i;
            return true;
        }
        Token t;
        if (line[i] == '"') {
            t.form = ScriptForm::Quoted;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves the string open, which is reported
                    // below as a missing quote.
                    if (i >= line.size()) break;
                    const char e = line[i++];
                    if (e != '"' && e != '\\') {
                        error = {std::string("unknown escape \\") + e + " in a string (only \\\" and \\\\)"};
                        return false;
                    }
                    t.text += e;
                    continue;
                }
                t.text += c;
            }
            if (!closed) {
                error = {"string is not closed (a \" is missing)"};
                return false;
            }
            // Without this, "a"b would be taken as two arguments.
            if (i < line.size() && !IsSpace(line[i])) {
                error = {"expected a space after the closing \""};
                return false;
            }
        } else if (line[i] == '[' || line[i] == '{') {
            // A JSON value runs to its matching bracket; brackets inside strings do not count.
            t.form = ScriptForm::Json;
            const std::size_t start = i;
            // One counter serves both kinds of bracket: [1} ends here at depth 0 and is then
            // refused by ReadJson.
            int depth = 0;
            bool inString = false;
            for (; i < line.size(); ++i) {
                const char c = line[i];
                if (inString) {
                    // Skips the escaped character, so that \" does not end the string.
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
                        ++i;
                        break;
                    }
                }
            }
            // After a backslash at the very end of the line, i stands one past the end; substr
            // clamps the length.
            t.text = std::string(line.substr(start, i - start));
            if (depth != 0) {
                error = {"value " + t.text + " is not closed"};
                return false;
            }
            // Parsed only to check it: the token keeps the text as written, and the value is
            // discarded.
            nlohmann::json value;
            JsonProblem problem;
            if (!ReadJson(t.text, value, problem)) {
                std::string why = problem.message;
                // The message already says "is not valid JSON", so the 16 characters of this
                // prefix would repeat it.
                if (why.rfind("malformed JSON: ", 0) == 0) why.erase(0, 16);
                // The problem's column is counted within the value, so the value's offset is
                // added: column 3 of a value at offset 6 is column 9 of the line.
                error = {"value " + Shortened(t.text) + " is not valid JSON (" + why + ")",
                         static_cast<int>(start) + problem.column};
                return false;
            }
        } else {
            const std::size_t start = i;
            while (i < line.size() && !IsSpace(line[i])) ++i;
            t.text = std::string(line.substr(start, i - start));
        }
        out.push_back(std::move(t));
    }
}

bool IsPath(const std::string& s) {
    // Refuses "/", "/Canvas/" and "/Canvas//Play", each of which has an empty segment. The size
    // test comes first because back() needs a non-empty string.
    if (s.size() < 2 || s[0] != '/' || s.back() == '/') return false;
    return s.find("//") == std::string::npos;
}

std::string Joined(const std::vector<std::string>& words, const char* between) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : between) + w;
    return out;
}

std::string ParamUsage(const ScriptParam& p) {
    // A choice made without a name shows its words instead, as in a|b.
    const std::string name = p.name.empty() ? Joined(p.choices, "|") : p.name;
    if (!p.option.empty()) return "[" + p.option + " " + name + "]";
    return p.optional ? "[" + name + "]" : name;
}

// Reads one argument against its parameter; `subject` is what an error says takes it (the
// word, or the option's name). Returns an error text, or empty.
std::string ReadArg(const ScriptParam& p, const Token& t, const ScriptWord& word, const std::string& subject,
                    ScriptArg& arg) {
    // Filled in before the checks, because a Custom reader gets this same arg and works from its
    // text and form.
    arg.text = t.text;
    arg.form = t.form;
    arg.given = true;
    // Comes before the kind is looked at, so "none" passes even for a number; number and whole
    // then stay 0, and the run function has to test the none flag.
    if (p.orNone && t.text == "none") {
        arg.none = true;
        return {};
    }
    const std::string got = ", got " + Shortened(t.text);
    switch (p.kind) {
        case ScriptParam::Kind::Choice:
            for (std::size_t i = 0; i < p.choices.size(); ++i)
                if (t.text == p.choices[i]) {
                    // The index into choices is the result: with choices a and b, the text b gives
                    // 1.
                    arg.whole = static_cast<long long>(i);
                    return {};
                }
            if (p.what.empty()) return "usage: " + word.Usage();
            return "unknown " + p.what + " '" + Shortened(t.text) + "' (" + Joined(p.choices, ", ") + ")";
        case ScriptParam::Kind::Number: {
            const auto v = ParseScriptNumber(t.text, p.lo, p.hi);
            if (!v) {
                if (!p.refusal.empty()) return p.refusal + got;
                return subject + " takes " + p.what + " (" + ScriptNumberText(p.lo) + " to " +
                       ScriptNumberText(p.hi) + ")" + got;
            }
            arg.number = *v;
            return {};
        }
        case ScriptParam::Kind::Whole: {
            const auto v =
                ParseScriptWhole(t.text, static_cast<long long>(p.lo), static_cast<long long>(p.hi));
            if (!v) {
                if (!p.refusal.empty()) return p.refusal + got;
                return subject + " takes " + p.what + " (" + ScriptNumberText(p.lo) + " to " +
                       ScriptNumberText(p.hi) + ")" + got;
            }
            arg.whole = *v;
            // Whole numbers fill both fields, so a handler can read either.
            arg.number = static_cast<double>(*v);
            return {};
        }
        case ScriptParam::Kind::Path:
            if (!IsPath(t.text))
                return "'" + Shortened(t.text) +
                       "' is not an object path (paths run from the scene root: /Canvas/Play)";
            return {};
        case ScriptParam::Kind::Value:
            return {};
        case ScriptParam::Kind::Custom:
            // Without a reader, any text fits.
            return p.read ? p.read(arg) : std::string();
    }
    return {};
}

// Reads the tokens after a word's own against its parameters: the positional ones in order
// (optional ones at the end may be left out), then the options, each once, in any order.
std::string ReadArgs(const ScriptWord& w, const std::vector<Token>& tokens, std::size_t first,
                     ScriptArgs& args) {
    // args[i] belongs to params[i] even when arguments are left out, so handlers can index by
    // parameter position and test given.
    args.assign(w.params.size(), ScriptArg{});
    std::size_t t = first;
    bool hasOptions = false;
    for (std::size_t i = 0; i < w.params.size(); ++i) {
        const ScriptParam& p = w.params[i];
        // Options are left for the second loop. With one positional parameter and the options
        // within and timeout, the tokens "/A within 2" fill args[0] here and args[1] below, while
        // args[2] keeps given false.
        if (!p.option.empty()) {
            hasOptions = true;
            continue;
        }
        if (t >= tokens.size()) {
            if (p.optional) continue;
            return "usage: " + w.Usage();
        }
        if (std::string e = ReadArg(p, tokens[t], w, w.word, args[i]); !e.empty()) return e;
        ++t;
    }
    if (t < tokens.size() && !hasOptions) return "usage: " + w.Usage();
    // From here on the tokens are pairs of an option's name and its value, hence the step of 2.
    for (; t < tokens.size(); t += 2) {
        const std::string& name = tokens[t].text;
        std::size_t at = w.params.size();
        for (std::size_t i = 0; i < w.params.size(); ++i)
            if (!w.params[i].option.empty() && w.params[i].option == name) at = i;
        // The index one past the last parameter means that no option has this name.
        if (at == w.params.size()) {
            std::vector<std::string> known;
            for (const ScriptParam& p : w.params)
                if (!p.option.empty()) known.push_back(p.option + " " + p.name);
            return "unexpected '" + Shortened(name) + "' (" + Joined(known, ", ") + ")";
        }
        if (t + 1 >= tokens.size()) return name + " takes a number";
        if (args[at].given) return name + " is given twice";
        if (std::string e = ReadArg(w.params[at], tokens[t + 1], w, name, args[at]); !e.empty()) return e;
    }
    // Runs last, when every argument has been read on its own, so it can compare them and fill in
    // values.
    return w.check ? w.check(args) : std::string();
}

}  // namespace

std::optional<double> ParseScriptNumber(const std::string& s, double lo, double hi) {
    // The character set keeps out what strtod would take: "nan", "inf", hex and leading spaces.
    // Empty text needs its own test, since strtod would stop at its end and yield 0.
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Text such as "1-2" passes the character test but stops strtod early, and "1e999" overflows
    // to infinity.
    if (end != s.c_str() + s.size() || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<long long> ParseScriptWhole(const std::string& s, long long lo, long long hi) {
    // Skips a leading minus for the digit test; a size equal to this count means "" or a lone "-".
    const std::size_t digits = !s.empty() && s[0] == '-' ? 1 : 0;
    if (s.size() == digits || s.find_first_not_of("0123456789", digits) != std::string::npos)
        return std::nullopt;
    long long v = 0;
    // A value too large for long long comes back as an error code, not as a wrapped number.
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::string ScriptNumberText(double v) {
    char buf[400];  // the widest fixed-point double is 309 digits and a sign
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // so 0.01 prints as 0.01.
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
#else
    // A standard library without floating-point to_chars (the WebAssembly build's): the fewest
    // decimals that read back as the same number.
    for (int decimals = 0; decimals <= 17; ++decimals) {
        // For 0.25 this tries "0", then "0.2", then "0.25", which reads back equal and ends the
        // loop. A value that needs more than 17 decimals keeps the last text tried.
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
#endif
}

ScriptParam ScriptParam::Choice(std::vector<std::string> choices, std::string what) {
    ScriptParam p;
    p.kind = Kind::Choice;
    p.choices = std::move(choices);
    p.what = std::move(what);
    return p;
}

ScriptParam ScriptParam::Number(std::string name, double lo, double hi, std::string what) {
    ScriptParam p;
    p.kind = Kind::Number;
    p.name = std::move(name);
    p.lo = lo;
    p.hi = hi;
    p.what = std::move(what);
    return p;
}

ScriptParam ScriptParam::Whole(std::string name, long long lo, long long hi, std::string what) {
    // The bounds are stored as doubles, which hold whole numbers exactly up to 2^53, and ReadArg
    // casts them back.
    ScriptParam p =
        Number(std::move(name), static_cast<double>(lo), static_cast<double>(hi), std::move(what));
    p.kind = Kind::Whole;
    return p;
}

ScriptParam ScriptParam::Path(std::string name) {
    ScriptParam p;
    p.kind = Kind::Path;
    p.name = std::move(name);
    return p;
}

ScriptParam ScriptParam::Value(std::string name) {
    ScriptParam p;
    p.kind = Kind::Value;
    p.name = std::move(name);
    return p;
}

ScriptParam ScriptParam::Custom(std::string name, Reader read) {
    ScriptParam p;
    p.kind = Kind::Custom;
    p.name = std::move(name);
    p.read = std::move(read);
    return p;
}

// This and the next three change a temporary and return it by move, so they chain onto a factory
// call, as in Number(...).Option("within").
ScriptParam ScriptParam::Optional() && {
    optional = true;
    return std::move(*this);
}

ScriptParam ScriptParam::Option(std::string word) && {
    option = std::move(word);
    // An option may be left out by definition; ReadArgs never asks for a missing one.
    optional = true;
    return std::move(*this);
}

ScriptParam ScriptParam::OrNone() && {
    orNone = true;
    return std::move(*this);
}

ScriptParam ScriptParam::Refusal(std::string message) && {
    // Used by Number and Whole; the other kinds word their errors themselves.
    refusal = std::move(message);
    return std::move(*this);
}

std::string ScriptHost::RunFrames(long long) {
    // The base host has no engine, so no frame can run, whatever number is asked for.
    return "0 frames";
}

std::string ScriptWord::Usage() const {
    std::string out = word;
    for (const ScriptParam& p : params) out += " " + ParamUsage(p);
    return out;
}

void ScriptCommands::Add(ScriptWord word) {
    // Copied out first, because the word is moved from on the next line.
    std::string key = word.word;
    // Replacing an entry drops only the table's share: a ScriptLine read earlier keeps its word
    // alive. A plain pointer from Find has no such hold.
    words_[std::move(key)] = std::make_shared<const ScriptWord>(std::move(word));
}

void ScriptCommands::AddMissing(const ScriptCommands& other) {
    // emplace leaves an existing key alone, and the entries taken over are shared between both
    // tables, not copied.
    for (const auto& [word, entry] : other.words_) words_.emplace(word, entry);
}

const ScriptWord* ScriptCommands::Find(std::string_view word) const {
    auto it = words_.find(word);
    return it == words_.end() ? nullptr : it->second.get();
}

bool ScriptCommands::Read(std::string_view line, ScriptLine& out, ScriptLineError& error) const {
    std::vector<Token> tokens;
    std::size_t commentAt = 0;
    // Cleared first, so a ScriptLine can be reused from line to line; its line number is left to
    // the caller.
    out.word.reset();
    out.args.clear();
    if (!Tokenize(line, tokens, commentAt, error)) return false;
    std::string_view src = line.substr(0, commentAt);
    while (!src.empty() && IsSpace(src.front())) src.remove_prefix(1);
    while (!src.empty() && IsSpace(src.back())) src.remove_suffix(1);
    out.source = std::string(src);
    if (tokens.empty()) return true;
    if (tokens[0].form != ScriptForm::Bare) {
        error = {"a line starts with a command word"};
        return false;
    }
    // The longest word of the table that the line's bare words start with.
    std::string words;
    std::size_t used = 0;
    // Goes on after a miss, since "ads" may be no word while "ads fill" is one; the last hit is
    // the longest. Tokens are joined by one space, so extra spaces in the line do not matter.
    for (std::size_t n = 0; n < tokens.size() && tokens[n].form == ScriptForm::Bare; ++n) {
        words += (n == 0 ? "" : " ") + tokens[n].text;
        if (auto it = words_.find(words); it != words_.end()) {
            out.word = it->second;
            used = n + 1;
        }
    }
    if (!out.word) {
        // No word: a line that starts like some (ads, consent, expect) says what those take.
        const std::string& first = tokens[0].text;
        std::vector<std::string> usages, seconds;
        // The map is sorted, so all words that begin with this one and a space stand together from
        // here on.
        for (auto it = words_.lower_bound(first + " ");
             it != words_.end() && it->first.rfind(first + " ", 0) == 0; ++it) {
            usages.push_back(it->second->Usage());
            const std::string second = it->first.substr(first.size() + 1);
            const std::string head = second.substr(0, second.find(' '));
            // Equal heads are neighbours in the sorted order, so comparing with the last one is
            // enough to list each once.
            if (seconds.empty() || seconds.back() != head) seconds.push_back(head);
        }
        if (first == "expect" && tokens.size() < 2)
            error = {"expect what? (" + Joined(seconds, ", ") + ")"};
        else if (first == "expect")
            error = {"unknown expectation 'expect " + Shortened(tokens[1].text) +
                     "' (see docs/scripting.md)"};
        else if (!usages.empty())
            error = {"usage: " + Joined(usages, " | ")};
        else
            error = {"unknown command '" + Shortened(first) + "' (see docs/scripting.md)"};
        return false;
    }
    if (std::string e = ReadArgs(*out.word, tokens, used, out.args); !e.empty()) {
        error = {std::move(e)};
        // A refused line leaves no word behind, so a caller cannot run it with half-read
        // arguments.
        out.word.reset();
        return false;
    }
    return true;
}

ScriptOutcome ScriptCommands::RunLine(std::string_view line, ScriptHost& host) const {
    ScriptLine read;
    ScriptLineError error;
    if (!Read(line, read, error)) return {ScriptOutcome::ScriptError, error.message};
    // A blank or comment line counts as Ok with no message.
    if (!read.word) return {};
    // The local ScriptLine shares ownership of the word, so its function stays alive even if
    // running it replaces that word in the table.
    return read.word->run(read.args, host);
}

}  // namespace hr
