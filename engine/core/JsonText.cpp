/*
 * Reads JSON text into a value through the library's event interface and turns a failure into a
 * message with a line and column. The parser reports values, keys and brackets to Builder, which
 * keeps a stack of the open containers and returns false to stop the parse. ReadJson then takes
 * the byte offset from Builder, or rescans the text when the nesting bound was hit, and converts
 * it to a line and column. The UTF-8 check stands apart from this path.
 */
#include "engine/core/JsonText.h"

#include <vector>

namespace hr {
namespace {

using json = nlohmann::json;

// Builds the value as the library's own reader does, but reports problems instead of throwing
// and stops at the nesting bound (the library's reader has none).
class Builder {
  public:
    Builder(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
    bool string(json::string_t& v) { return Put(std::move(v)); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool key(json::string_t& k) {
        // Finds or creates the member, so a repeated key reuses the same place and its last value
        // wins. The pointer is used by the very next value, before another key can replace it.
        member_ = &(*stack_.back())[k];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // The position counts the bytes read, the offending one included, so the offset is one
        // less.
        offset_ = position > 0 ? position - 1 : 0;
        // 406 is the library's out-of-range number error. In "[1e400]" the position is 6 and the
        // token 5 long, giving offset 1.
        if (e.id == 406) {
            // The reader's words are "number overflow parsing '1e400'"; point at the number's start.
            offset_ = position >= token.size() ? position - token.size() : 0;
            message_ = "malformed JSON: the number " + token + " is beyond the range of a number";
            return false;
        }
        message_ = e.what();
        // Drops the library's bracketed prefix in front of the words "parse error".
        if (auto p = message_.find("parse error"); p != std::string::npos) message_ = message_.substr(p);
        message_ = "malformed JSON: " + message_;
        return false;
    }

    bool TooDeep() const { return tooDeep_; }
    const std::string& Message() const { return message_; }
    std::size_t Offset() const { return offset_; }

  private:
    template <class V>
    json* Place(V&& v) {
        // No container is open, so this value is the root.
        if (stack_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.emplace_back(std::forward<V>(v));
            return &top.back();
        }
        *member_ = json(std::forward<V>(v));
        return member_;
    }
    template <class V>
    bool Put(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    bool Open(json::value_t t) {
        // Checked before the push: with a bound of 200, the 201st nested bracket stops the parse.
        // No parse_error call follows, hence the flag.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        // Pointers into the containers stay good: a container only grows while it is the top.
        stack_.push_back(Place(t));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    json& root_;
    int maxDepth_;
    std::vector<json*> stack_;
    json* member_ = nullptr;
    bool tooDeep_ = false;
    std::string message_;
    std::size_t offset_ = 0;
};

// Where the first bracket beyond `maxDepth` is, for the message (only looked for on failure).
std::size_t DeepestOpening(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside strings don't nest. A backslash skips the next byte, so an escaped quote
        // doesn't end the string.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For "[[1]]" with a bound of 1 this returns 1, the second bracket.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

}  // namespace

void LineAndColumn(std::string_view text, std::size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

bool ReadJson(std::string_view text, json& out, JsonProblem& problem, int maxDepth) {
    out = nullptr;
    Builder b(out, maxDepth);
    if (json::sax_parse(text.begin(), text.end(), &b)) return true;
    std::size_t at = b.Offset();
    if (b.TooDeep()) {
        at = DeepestOpening(text, maxDepth);
        problem.message = "nesting deeper than " + std::to_string(maxDepth) + " levels of lists and records";
    } else {
        problem.message = b.Message();
    }
    LineAndColumn(text, at, problem.line, problem.column);
    // Discards the part built before the failure, so the caller gets null.
    out = nullptr;
    return false;
}

bool IsValidUtf8(std::string_view s, std::size_t* at) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        std::size_t len = 0;
        unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;  // no overlong forms
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
        } else {
            // A continuation byte, 0xC0, 0xC1 or anything above 0xF4 cannot start a character.
            if (at) *at = i;
            return false;
        }
        // The length test comes first, so a sequence cut off by the end of the text is refused
        // before its missing bytes are read.
        bool ok = i + len <= n && p[i + 1] >= lo && p[i + 1] <= hi;
        for (std::size_t k = 2; ok && k < len; ++k) ok = p[i + k] >= 0x80 && p[i + k] <= 0xBF;
        if (!ok) {
            // Reports the lead byte, even when a later byte of the sequence is the wrong one.
            if (at) *at = i;
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace hr
