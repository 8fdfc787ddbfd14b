/*
 * Turns script text into checked lines of words and arguments, or into a list of errors with their
 * places. Loading first makes sure the path is a plain file of bounded size, then reads it whole
 * and hands the text to the parser. The parser splits it into lines and reads each against a table
 * of words, in which the runner's own words go first. Argument values are turned into JSON data
 * separately, by ValueOf, from the form the reader noted for each.
 */
#include "app/runner/Script.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/core/JsonText.h"
#include "engine/core/ScriptCommands.h"

namespace hr {
namespace {

using json = nlohmann::json;

// Far beyond any hand-written script; the bound keeps a mistaken file from filling memory.
constexpr std::uintmax_t kMaxScriptBytes = 4 << 20;

// The whole text has to be digits with an optional minus: "12" gives 12, while "12x" and "1.5"
// stop early and give nothing. A number too large for long long also gives nothing, so ValueOf
// goes on to try it as a double.
std::optional<long long> ParseInteger(const std::string& s) {
    long long v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

ScriptValue ValueOf(const ScriptArg& arg) {
    ScriptValue v;
    v.text = arg.text;
    switch (arg.form) {
        case ScriptForm::Quoted:
            v.value = arg.text;
            break;
        case ScriptForm::Json: {
            // Read once already when the line was parsed, so it is valid JSON within the bounds.
            JsonProblem problem;
            ReadJson(arg.text, v.value, problem);
            break;
        }
        // Integers are tried before doubles so that 12 stays an integer in the JSON value. A
        // quoted "true" never gets here and stays text.
        case ScriptForm::Bare:
            if (arg.text == "true" || arg.text == "false")
                v.value = arg.text == "true";
            else if (arg.text == "null")
                v.value = nullptr;
            else if (auto i = ParseInteger(arg.text))
                v.value = *i;
            else if (auto d = ParseScriptNumber(arg.text, std::numeric_limits<double>::lowest(),
                                                std::numeric_limits<double>::max()))
                v.value = *d;
            else
                v.value = arg.text;
            break;
    }
    return v;
}

// A line of 0 means the file as a whole, and the column is then left out too.
std::string ScriptError::ToString() const {
    std::string where = file;
    if (line > 0) where += ":" + std::to_string(line);
    if (line > 0 && column > 0) where += ":" + std::to_string(column);
    return where + ": error: " + message;
}

ScriptCommands ScriptWords(const ScriptCommands& added) {
    ScriptCommands words;
    AddRunnerWords(words);
    words.AddMissing(added);
    return words;
}

bool ParseScript(std::string_view text, const std::string& file, const ScriptCommands& words, Script& out,
                 std::vector<ScriptError>& errors) {
    out.file = file;
    out.lines.clear();
    const std::size_t before = errors.size();
    int lineNo = 0;
    std::size_t pos = 0;
    // The test is <= so that the text after the last newline counts as a line even when it is
    // empty: "a\n" is read as "a" and then "". The step to end + 1 past the end of the text is
    // what ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        ScriptLine read;
        ScriptLineError error;
        // A bad line is recorded and skipped, so one pass reports the mistakes of the whole
        // script.
        if (!words.Read(line, read, error)) {
            errors.push_back({file, lineNo, error.message, error.column});
            continue;
        }
        // Lines without a word are dropped here; ApplyBeforeStart and ScriptRunner::Run use the
        // word pointer without testing it.
        if (!read.word) continue;
        read.line = lineNo;
        out.lines.push_back(std::move(read));
    }
    // Compares with the count at entry, because the caller's list may already hold errors.
    return errors.size() == before;
}

bool ParseScript(std::string_view text, const std::string& file, Script& out,
                 std::vector<ScriptError>& errors) {
    return ParseScript(text, file, ScriptWords(ScriptCommands::Current()), out, errors);
}

bool LoadScript(const std::string& path, const ScriptCommands& words, Script& out,
                std::vector<ScriptError>& errors) {
    // Only a plain file is a script: a folder reads as nothing (a script that passes) and a
    // device as an endless one.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        errors.push_back({path, 0, "cannot read the script: no such file"});
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        errors.push_back({path, 0, "cannot read the script: it is not a plain file"});
        return false;
    }
    // The size is checked before the buffer is made; a file of exactly 4 MiB still passes.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScriptBytes) {
        errors.push_back({path, 0, "cannot read the script: it is larger than 4 MiB"});
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that shrank since it was measured gives a short read, which fails here instead of
    // leaving zero bytes at the end of the text.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        errors.push_back({path, 0, "cannot read the script"});
        return false;
    }
    return ParseScript(text, path, words, out, errors);
}

bool LoadScript(const std::string& path, Script& out, std::vector<ScriptError>& errors) {
    return LoadScript(path, ScriptWords(ScriptCommands::Current()), out, errors);
}

}  // namespace hr
