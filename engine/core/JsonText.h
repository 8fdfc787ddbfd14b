#pragma once
// Reading JSON that comes from outside (scene files, script values) without letting it throw or
// recurse without bound: every problem comes back as a message with its line and column.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hr {

/// Arrays and objects nest at most this deep in one text. Real content nests a dozen levels;
/// the bound keeps copying, printing and comparing a value (all recursive) off the stack's end.
inline constexpr int kMaxJsonDepth = 200;

struct JsonProblem {
    std::string message;  // "malformed JSON: ..." or what went beyond a bound
    int line = 0, column = 0;
};

/// Parses `text` as one JSON value into `out`. False, with the problem and where it is, on a
/// syntax error, a number beyond a double's range (1e400), invalid UTF-8 in a string or
/// nesting deeper than `maxDepth`. Never throws.
bool ReadJson(std::string_view text, nlohmann::json& out, JsonProblem& problem, int maxDepth = kMaxJsonDepth);

/// Line and column (1-based, columns in bytes) of byte `offset` in `text`.
void LineAndColumn(std::string_view text, std::size_t offset, int& line, int& column);

/// True when `s` is well-formed UTF-8 (what a JSON string must be); `at` gets the offset of the
/// first bad byte otherwise.
bool IsValidUtf8(std::string_view s, std::size_t* at = nullptr);

}  // namespace hr
