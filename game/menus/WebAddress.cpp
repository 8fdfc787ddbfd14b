/*
 * Checks host names and https addresses as scene data is read, and builds store links. An address
 * is tested in three parts: the secure prefix, a host name split into labels, and a tail checked
 * byte by byte. Query text is not tested but percent-encoded.
 */
#include "game/menus/WebAddress.h"

#include <cstddef>

#include <nlohmann/json.hpp>

namespace hr {
namespace {

// Compares ranges by hand, so the answer depends on no locale and a byte outside ASCII is never
// alphanumeric.
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsLabel(std::string_view label) {
    // Emptiness is tested first because front() and back() need a character; 63 is the DNS limit
    // for a label, as 253 below is for a name.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
        if (!IsAlnum(c) && c != '-') return false;
    return true;
}

// Printable ASCII that an address may carry as it is; the rest would need encoding.
bool IsAddressChar(char c) {
    // A byte from 0x80 up fails either way: negative where char is signed, above '~' where it is
    // not.
    if (c <= ' ' || c > '~') return false;
    for (char bad : std::string_view("\"<>\\^`{|}"))
        if (c == bad) return false;
    return true;
}

constexpr std::string_view kSecure = "https://";

}  // namespace

bool IsHostName(std::string_view s) {
    if (s.empty() || s.size() > 253) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = s.find('.', start);
        // Two dots in a row or a dot at the end give an empty label, so "a..b" and "a." fail.
        if (!IsLabel(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

bool IsWebAddress(std::string_view s) {
    if (!s.starts_with(kSecure)) return false;
    const std::string_view rest = s.substr(kSecure.size());
    const std::size_t end = rest.find_first_of("/?#");
    // The host is what stands before the first slash, question mark or hash, so a port or user
    // name stays in it and fails on ':' or '@'.
    if (!IsHostName(rest.substr(0, end))) return false;
    if (end == std::string_view::npos) return true;
    for (char c : rest.substr(end))
        if (!IsAddressChar(c)) return false;
    return true;
}

std::string PercentEncode(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        // A negative char would shift to a negative index; as unsigned, byte 0xE9 gives 14 and 9,
        // written %E9.
        const auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string StoreAddress(const HostName& host, std::string_view path,
                         const std::vector<std::pair<std::string, std::string>>& query) {
    // The path goes in as it is: "/app" with id = "a b" ends in /app?id=a%20b.
    std::string url = std::string(kSecure) + host.value + std::string(path);
    char sep = '?';
    for (const auto& [key, value] : query) {
        url += sep;
        url += PercentEncode(key) + "=" + PercentEncode(value);
        sep = '&';
    }
    return url;
}

bool FieldCodec<HostName>::Read(const json& j, HostName& v, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a host name, got " + JsonKind(j));
    const std::string s = j.get<std::string>();
    if (!s.empty() && !IsHostName(s))
        return ctx.Error("\"" + s +
                         "\" is not a host name (letters, digits and hyphens in dot-separated labels; "
                         "no scheme, port or path)");
    v.value = s;
    return true;
}

bool FieldCodec<WebAddress>::Read(const json& j, WebAddress& v, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected an https address, got " + JsonKind(j));
    const std::string s = j.get<std::string>();
    if (!s.empty() && !IsWebAddress(s))
        return ctx.Error("\"" + s +
                         "\" is not an https address (https://, a host name, then a path without spaces "
                         "or quotes)");
    v.value = s;
    return true;
}

}  // namespace hr
