// One parser reads both hosts' command lines: every value checked, every mistake named.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hr {
namespace {

// Runs the parser as a host would, with a program name in front as argv[0], and returns its error
// text, empty on success. The name goes in before the pointers are taken, because an insert may
// move the strings. The pointers lead into this function's own copy of args, which lives until the
// parser returns.
std::string Parse(std::vector<std::string> args, Host host, CommandLine& out) {
    args.insert(args.begin(), "haulroad");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), host, out);
}

TEST(Options, BothHostsReadTheGamesOptionsTheSameWay) {
    for (Host host : {Host::Desktop, Host::Headless}) {
        SCOPED_TRACE(host == Host::Desktop ? "desktop" : "headless");
        CommandLine o;
        // The numbers sit on the upper edge of their ranges: 1000 is the highest frame rate
        // accepted, and the seed is 2^64 - 1, the largest 64-bit value.
        std::vector<std::string> args = {"--content", "c",     "--save", "s.db",   "--scene",
                                         "MainMenu",  "--fps", "1000",   "--seed", "18446744073709551615",
                                         "--ads",     "none"};
        // These options are added for the headless host alone; the desktop host refuses --script,
        // as the cases in the next test show.
        if (host == Host::Headless)
            args.insert(args.end(), {"--headless", "--script", "t.script", "--verbose"});
        ASSERT_EQ(Parse(args, host, o), "");
        EXPECT_EQ(o.game.contentDir, "c");
        EXPECT_EQ(o.game.savePath, "s.db");
        EXPECT_EQ(o.game.scene, "MainMenu");
        EXPECT_EQ(o.game.fps, 1000);
        EXPECT_EQ(o.game.seed, 18446744073709551615u);
        EXPECT_EQ(o.game.ads, sandbox::Preset::None);
        EXPECT_EQ(o.game.headless, host == Host::Headless);
        if (host == Host::Headless) {
            EXPECT_EQ(o.script, "t.script");
            EXPECT_TRUE(o.verbose);
        }
    }
    CommandLine defaults;
    ASSERT_EQ(Parse({}, Host::Desktop, defaults), "");
    EXPECT_EQ(defaults.game.fps, 60);
    EXPECT_EQ(defaults.game.seed, 1u);
    EXPECT_EQ(defaults.game.ads, sandbox::Preset::Fill);
}

TEST(Options, BadValuesAreRefusedWithTheOptionNamed) {
    struct Case {
        Host host;
        std::vector<std::string> args;
        const char* message;
    };
    // Each case should fail for one reason, so most headless ones carry --script and the bad
    // --after values come with --screenshot; otherwise a missing partner could be the error
    // reported. The second seed is 2^64, one more than the largest that fits, and 1001 is one
    // above the frame rate limit. The lone --seed has no script either, which shows that a missing
    // value is reported first.
    const Case cases[] = {
        {Host::Headless, {"--script", "t", "--seed", "1e30"}, "--seed expects a whole number"},
        {Host::Headless,
         {"--script", "t", "--seed", "18446744073709551616"},
         "--seed expects a whole number"},
        {Host::Headless, {"--script", "t", "--seed", "-1"}, "--seed expects a whole number"},
        {Host::Desktop, {"--seed", "7.5"}, "--seed expects a whole number"},
        {Host::Desktop, {"--fps", "0"}, "--fps expects a whole number of frames per second, 1 to 1000"},
        {Host::Headless, {"--script", "t", "--fps", "1001"}, "1 to 1000, got '1001'"},
        {Host::Desktop, {"--fps", "1e3"}, "--fps expects a whole number"},
        {Host::Desktop,
         {"--screenshot", "a.png", "--after", "1e30"},
         "--after expects seconds of game time, 0 to 86400"},
        {Host::Desktop, {"--screenshot", "a.png", "--after", "inf"}, "--after expects seconds"},
        {Host::Desktop, {"--screenshot", "a.png", "--after", "-0.5"}, "--after expects seconds"},
        {Host::Desktop, {"--ads", "sometimes"}, "--ads expects fill, none or flaky, got 'sometimes'"},
        {Host::Headless, {"--script", "t", "--ads"}, "--ads needs a value: fill, none or flaky"},
        {Host::Headless, {"--seed"}, "--seed needs a value"},
        {Host::Headless, {"--fps", "30"}, "--script FILE is required"},
        {Host::Headless, {"--script", "t", "--fullscreen"}, "unknown option '--fullscreen'"},
        {Host::Desktop, {"--script", "t"}, "unknown option '--script'"},
        {Host::Desktop, {"--after", "3"}, "--after goes with --screenshot FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CommandLine o;
        const std::string error = Parse(c.args, c.host, o);
        // The expected text is a fragment, found anywhere in the error, so a case can leave out
        // the rest of the wording.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hr
