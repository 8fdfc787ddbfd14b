#pragma once
// The web addresses the menus open. Their parts (the store's host, the privacy page) are scene
// data, checked when the scene loads: a host is a plain host name and a page is a secure
// address, so a typo shows up in `check` rather than as a page that fails to open. Query values
// are percent-encoded here, whatever they hold, and the whole address goes to the platform's
// opener as one argument.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace hr {

/// A host name ("store.haulroad.example"): dot-separated labels of letters, digits and hyphens,
/// none starting or ending with a hyphen. Empty means not set.
struct HostName {
    std::string value;
    bool operator==(const HostName&) const = default;
};

/// A secure page address ("https://haulroad.example/privacy"): https, a host name, then an
/// optional path and query of printable characters without spaces. Empty means not set.
struct WebAddress {
    std::string value;
    bool operator==(const WebAddress&) const = default;
};

bool IsHostName(std::string_view s);
bool IsWebAddress(std::string_view s);

/// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
std::string PercentEncode(std::string_view s);

/// "https://HOST/PATH?k1=v1&k2=v2", each key and value percent-encoded.
std::string StoreAddress(const HostName& host, std::string_view path,
                         const std::vector<std::pair<std::string, std::string>>& query);

template <>
struct FieldCodec<HostName> {
    static bool Read(const json& j, HostName& v, LoadContext& ctx);
    static void Write(const HostName& v, json& out, const Registry&) { codec::WriteString(v.value, out); }
    static std::string Kind(const Registry&) { return "host name"; }
};

template <>
struct FieldCodec<WebAddress> {
    static bool Read(const json& j, WebAddress& v, LoadContext& ctx);
    static void Write(const WebAddress& v, json& out, const Registry&) { codec::WriteString(v.value, out); }
    static std::string Kind(const Registry&) { return "https address"; }
};

}  // namespace hr
