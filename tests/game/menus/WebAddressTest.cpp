/*
 * Checks the helpers that build and judge web addresses: percent-encoding of query values,
 * assembly of a store address from host, path and query, and the shape tests for host names and
 * https pages. Tables of inputs cover the plain functions. The last test goes through scene
 * loading, where a badly shaped host or page in a menu's data must come back as a load error
 * naming the object and the field.
 */
#include "game/menus/WebAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/menus/MenuFixture.h"

namespace hr::test {
namespace {

TEST(WebAddress, QueryValuesArePercentEncodedByteByByte) {
    struct Case {
        std::string in, out;
    };
    // Each byte outside the unreserved set becomes a percent sign and two upper-case hex digits,
    // so the two bytes of é give two escapes. The string with a NUL is built with its length,
    // since a plain literal would end at the NUL.
    const std::vector<Case> cases = {
        {"com.haulroad.game", "com.haulroad.game"},  // unreserved: as it is
        {"Az09-._~", "Az09-._~"},
        {"Haulroad Games", "Haulroad%20Games"},
        {"a&id=evil", "a%26id%3Devil"},  // cannot add or end a query key
        {"x?y#z/w", "x%3Fy%23z%2Fw"},
        {"100%+", "100%25%2B"},
        {"\xC3\xA9", "%C3%A9"},  // UTF-8 é, each byte
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(PercentEncode(c.in), c.out);
    }
}

TEST(WebAddress, AStoreAddressIsTheHostThePathAndTheEncodedQuery) {
    EXPECT_EQ(StoreAddress({"store.haulroad.example"}, "/store/apps/dev",
                           {{"id", "Haulroad Games"}, {"hl", "en"}, {"gl", "US"}}),
              "https://store.haulroad.example/store/apps/dev?id=Haulroad%20Games&hl=en&gl=US");
    // With no query pairs the address ends at the path, without a trailing question mark.
    EXPECT_EQ(StoreAddress({"h.example"}, "/p", {}), "https://h.example/p");
}

TEST(WebAddress, HostsAndPagesAreCheckedByTheirShape) {
    struct Case {
        std::string text;
        bool host, page;
    };
    // No text counts as both: a host is bare labels without scheme, port or path, and a page needs
    // https and a valid host. The path may be missing from a page, and a query and fragment may
    // follow it.
    const std::vector<Case> cases = {
        {"store.haulroad.example", true, false},
        {"localhost", true, false},
        {"a-b.c9.example", true, false},
        {"https://haulroad.example/privacy", false, true},
        {"https://haulroad.example", false, true},
        {"https://haulroad.example/p?q=1&r=%20#top", false, true},
        {"http://haulroad.example/privacy", false, false},  // not secure
        {"https://haulroad.example/a b", false, false},     // a space
        {"https://haulroad.example/\"x\"", false, false},
        {"https://-bad.example/", false, false},
        {"https:///privacy", false, false},
        {"store.haulroad.example/path", false, false},
        {"store.haulroad.example:443", false, false},
        {"-store.example", false, false},
        {"store..example", false, false},
        {"store.example.", false, false},
        {"st ore.example", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsHostName(c.text), c.host);
        EXPECT_EQ(IsWebAddress(c.text), c.page);
    }
}

class WebAddressData : public MenuTest {};

TEST_F(WebAddressData, ABadHostOrPageInSceneDataIsALoadErrorNamingTheField) {
    // The data gives storeHost first, but the privacyPolicyUrl error is expected first, which is
    // the alphabetical order of the keys.
    const std::vector<std::string> errors = LoadErrors(R"({"objects":[{"name":"Menu","components":[
        {"type":"MainMenu","storeHost":"https://store.haulroad.example",
         "privacyPolicyUrl":"http://haulroad.example/privacy"}]}]})");
    ASSERT_EQ(errors.size(), 2u);  // both, in the order of the data's keys
    EXPECT_EQ(
        errors[0],
        "Menu.json: error: /Menu: MainMenu.privacyPolicyUrl: \"http://haulroad.example/privacy\" is not an "
        "https address (https://, a host name, then a path without spaces or quotes)");
    EXPECT_EQ(
        errors[1],
        "Menu.json: error: /Menu: MainMenu.storeHost: \"https://store.haulroad.example\" is not a host name "
        "(letters, digits and hyphens in dot-separated labels; no scheme, port or path)");
}

}  // namespace
}  // namespace hr::test
