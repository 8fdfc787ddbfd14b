/*
 * Checks how script text becomes a list of commands, and what is reported when it cannot. Good
 * lines go one at a time through ParseOne, which expects exactly one command and no errors; bad
 * lines go to ParseScript together, because it is expected to carry on past a mistake and collect
 * one error for each bad line. LoadScript is tested only on paths it must refuse. The last two
 * tests add commands to the registry that ScriptCommands::Current() returns and do not take them
 * out again, so a new test should not reuse their words. Commands are only parsed here, so the
 * handlers given to the registry are stubs.
 */
#include <gtest/gtest.h>

#include "app/runner/Script.h"
#include "engine/core/ScriptCommands.h"

namespace hr {
namespace {

using Kind = ScriptCommand::Kind;

// Parses one line that must be good. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value; after a failure it therefore goes on, and hands back a default
// command when there is none to index.
ScriptCommand ParseOne(const std::string& line) {
    Script s;
    std::vector<ScriptError> errors;
    EXPECT_TRUE(ParseScript(line, "t.script", s, errors)) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_EQ(s.commands.size(), 1u) << line;
    return s.commands.empty() ? ScriptCommand{} : s.commands[0];
}

TEST(ScriptParse, CommandsAndTheirArguments) {
    struct Case {
        const char* line;
        Kind kind;
        const char* path;
        const char* name;
    };
    // An empty path or name means that the command must leave that field empty. A component and
    // its field or method stay joined in name, as in "Text.SetText", while a plain "SetActive"
    // stands there alone.
    const Case cases[] = {
        {"run 6", Kind::Run, "", ""},
        {"frames 3", Kind::Frames, "", ""},
        {"tap /Canvas/Play", Kind::Tap, "/Canvas/Play", ""},
        {"press /Canvas/Hold", Kind::Press, "/Canvas/Hold", ""},
        {"release /Canvas/Hold", Kind::Release, "/Canvas/Hold", ""},
        {"key Space down", Kind::Key, "", "Space"},
        {"hold steer -1", Kind::Hold, "", "steer"},
        {"call /Canvas/Title Text.SetText \"Hi\"", Kind::Call, "/Canvas/Title", "Text.SetText"},
        {"call /Canvas/Panel SetActive false", Kind::Call, "/Canvas/Panel", "SetActive"},
        {"expect text /Canvas/Title \"Hi\"", Kind::ExpectText, "/Canvas/Title", ""},
        {"expect active /Canvas/Panel no", Kind::ExpectActive, "/Canvas/Panel", ""},
        {"expect pref coin 100", Kind::ExpectPref, "", "coin"},
        {"expect scene MainMenu", Kind::ExpectScene, "", "MainMenu"},
        {"expect log \"level_started\"", Kind::ExpectLog, "", ""},
        {"expect nolog \"error\"", Kind::ExpectNoLog, "", ""},
        {"expect field /Canvas/Volume Slider.value 0.5", Kind::ExpectField, "/Canvas/Volume", "Slider.value"},
        {"expect url \"privacy\"", Kind::ExpectUrl, "", ""},
        {"expect timescale 0", Kind::ExpectTimescale, "", ""},
        {"device memory 1024", Kind::DeviceMemory, "", ""},
        {"app background", Kind::AppBackground, "", ""},
        {"app foreground", Kind::AppForeground, "", ""},
        {"dump", Kind::Dump, "", ""},
        {"dump /Canvas", Kind::Dump, "/Canvas", ""},
    };
    for (const Case& c : cases) {
        const ScriptCommand cmd = ParseOne(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.path, c.path) << c.line;
        EXPECT_EQ(cmd.name, c.name) << c.line;
        // The source must come back unchanged, quotes included.
        EXPECT_EQ(cmd.source, c.line);
    }
    EXPECT_DOUBLE_EQ(ParseOne("run 2.5").number, 2.5);
    // Whole numbers arrive in count and those that may have a fraction in number, so a reader of
    // the command must pick the field by its kind.
    EXPECT_EQ(ParseOne("frames 12").count, 12);
    // The meaning of flag depends on the kind: down for a key, yes for an active check, and none
    // for a pref.
    EXPECT_TRUE(ParseOne("key e down").flag);
    EXPECT_FALSE(ParseOne("key e up").flag);
    EXPECT_DOUBLE_EQ(ParseOne("hold Throttle 0.25").number, 0.25);
    EXPECT_TRUE(ParseOne("expect active /A yes").flag);
    EXPECT_EQ(ParseOne("expect pref coin -5").count, -5);
    EXPECT_TRUE(ParseOne("expect pref tut1 none").flag);
    EXPECT_EQ(ParseOne("device memory 512").count, 512);
    // A call may leave out its argument; hasValue tells that apart from an argument of null, which
    // is a value too.
    EXPECT_FALSE(ParseOne("call /A SetActive").hasValue);
}

TEST(ScriptParse, ValuesKeepTheirKindAndText) {
    struct Case {
        const char* word;
        // Compared as JSON, so the number 3 and the string "3" differ although their text is the
        // same. nlohmann treats 3 and 3.0 as equal, so a row cannot tell an integer from a
        // floating-point number.
        nlohmann::json value;
        const char* text;
    };
    // For a quoted string, text loses its quotes and escapes; for a list or record it keeps the
    // spelling of the script, such as the space in "[1, 2.5]". Two rows guard the scanner: a #
    // inside quotes starts no comment, and a ] inside a string does not close the value around it.
    const Case cases[] = {
        {"3", 3, "3"},
        {"-2.5", -2.5, "-2.5"},
        {"true", true, "true"},
        {"null", nullptr, "null"},
        {"/Canvas/Play", "/Canvas/Play", "/Canvas/Play"},
        {"Buttons", "Buttons", "Buttons"},
        {"\"3\"", "3", "3"},
        {"\"say \\\"hi\\\" \\\\ # not a comment\"", "say \"hi\" \\ # not a comment",
         "say \"hi\" \\ # not a comment"},
        {"[1, 2.5]", nlohmann::json::array({1, 2.5}), "[1, 2.5]"},
        {"{\"a\": \"]\"}", nlohmann::json{{"a", "]"}}, "{\"a\": \"]\"}"},
        {"inf", "inf", "inf"},  // not a number in a script: a plain word
    };
    for (const Case& c : cases) {
        // Puts the word in the last place of a field expectation, where a bare word, a quoted
        // string and a JSON value with spaces are all accepted.
        const ScriptCommand cmd = ParseOne(std::string("expect field /A B.c ") + c.word);
        EXPECT_EQ(cmd.value.value, c.value) << c.word;
        EXPECT_EQ(cmd.value.text, c.text) << c.word;
    }
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedButLinesKeepTheirNumbers) {
    Script s;
    std::vector<ScriptError> errors;
    ASSERT_TRUE(ParseScript("# args: --scene Start\n\n  run 1   # wait a second\r\n\t# done\ntap /A\n",
                            "t.script", s, errors));
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[0].source, "run 1");
    EXPECT_EQ(s.commands[1].line, 5);
}

// Row i of the table becomes line i + 1 of a single script, so each row must be one line that
// gives exactly one error; a good line or a second error would shift every row after it. The
// message is a part of the expected text, not the whole.
TEST(ScriptParse, EveryErrorIsReportedWithItsLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The nan rows matter because NaN compares false with everything: a test for "below -1 or
    // above 1" alone would let it through. 3000000000 is above 2147483647, the largest signed
    // 32-bit number. The rows with an open quote or bracket also show that a value ends with its
    // line and does not swallow the next one.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"run", "usage: run SECONDS"},
        {"run -1", "0 to 86400"},
        {"run 1e30", "0 to 86400"},
        {"run nan", "number of seconds"},
        {"run inf", "number of seconds"},
        {"run 0x10", "number of seconds"},
        {"frames 99999999999", "0 to 86400000"},
        {"expect timescale nan", "expect timescale takes a number"},
        {"expect timescale 1e300", "expect timescale takes a number"},
        {"run soon", "number of seconds"},
        {"frames 1.5", "whole number"},
        {"tap Canvas/Play", "not an object path"},
        {"tap /Canvas/Play extra", "usage: tap PATH"},
        {"key shift down",
         "unknown key 'shift' (up, down, left, right, w, a, s, d, space, e, escape, b, c, "},
        {"hold gas 1", "unknown control 'gas' (throttle, steer, brake, interact)"},
        {"hold steer 1.5", "from -1 to 1, got 1.5"},
        {"hold steer nan", "from -1 to 1, got nan"},
        {"hold steer", "usage: hold CONTROL VALUE"},
        {"key e pressed", "usage: key NAME down|up"},
        {"call /A", "usage: call PATH"},
        {"expect", "expect what?"},
        {"expect colour /A red", "unknown expectation 'expect colour'"},
        {"expect active /A maybe", "usage: expect active PATH yes|no"},
        {"expect pref coin lots", "32-bit number or none"},
        {"expect pref coin 3000000000", "32-bit number or none"},
        {"expect field /A value 3", "COMPONENT.FIELD"},
        {"expect text /A \"open", "not closed"},
        {"expect text /A \"bad \\n escape\"", "unknown escape"},
        {"expect text /A \"x\"y", "space after the closing"},
        {"expect field /A B.c [1, 2", "not closed"},
        {"expect field /A B.c [1,, 2]", "not valid JSON"},
        {"device memory lots", "megabytes"},
        {"device storage 5", "usage: device memory MB"},
        {"app sleep", "usage: app background|foreground"},
        {"\"tap\" /A", "starts with a command word"},
        {"expect field /A B.c [1e400]",
         "is not valid JSON (the number 1e400 is beyond the range of a number)"},
        {"expect text /A \"caf\xe9\"", "the line is not valid UTF-8 text"},
        {"tap /Canvas/\xc3", "the line is not valid UTF-8 text"},
    };
    std::string text;
    for (const Case& c : cases) text += std::string(c.line) + "\n";
    Script s;
    std::vector<ScriptError> errors;
    EXPECT_FALSE(ParseScript(text, "bad.script", s, errors));
    // ASSERT here, because the loop below uses the index of an error to read the table and more
    // errors than rows would run past its end.
    ASSERT_EQ(errors.size(), std::size(cases)) << "one error per bad line, all at once";
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].line, static_cast<int>(i) + 1);
        EXPECT_NE(errors[i].message.find(cases[i].message), std::string::npos)
            << cases[i].line << " -> " << errors[i].message;
        // A mistake inside a line (a JSON value's) also names its column.
        const std::string column = errors[i].column > 0 ? ":" + std::to_string(errors[i].column) : "";
        // rfind with position 0 matches only at the start, so this is a test for a prefix. Without
        // a column the first row must begin "bad.script:1: error: "; with one, the column stands
        // between the line and "error".
        EXPECT_EQ(errors[i].ToString().rfind("bad.script:" + std::to_string(i + 1) + column + ": error: ", 0),
                  0u);
    }
}

// Where inside its line a mistake is: the value's own place for JSON, the first bad byte for text.
TEST(ScriptParse, MistakesInsideALineNameTheirColumn) {
    Script s;
    std::vector<ScriptError> errors;
    // 400,000 characters of balanced brackets, so only the depth is wrong; a parser that called
    // itself for each level could run out of stack on it.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_FALSE(ParseScript(
        "run 1\nexpect field /A B.c [1e400]\nexpect text /A \"ok \xff\"\nexpect field /A B.c " + deep + "\n",
        "t.script", s, errors));
    ASSERT_EQ(errors.size(), 3u);
    // Counted from 1, the list opens at column 21 and the number follows at 22, so the place named
    // is that of the number and not of the whole value.
    EXPECT_EQ(errors[0].ToString().rfind("t.script:2:22: error: value [1e400] is not valid JSON", 0), 0u)
        << errors[0].ToString();
    // The bad byte is the 20th of its line: 15 bytes up to the quote, then the quote, "ok" and a
    // space.
    EXPECT_EQ(errors[1].ToString().rfind("t.script:3:20: error: the line is not valid UTF-8", 0), 0u)
        << errors[1].ToString();
    EXPECT_NE(errors[2].message.find("nesting deeper than 200 levels"), std::string::npos)
        << errors[2].message;
    // The value has 400,000 characters, and quoting it whole would bury the reason for the error.
    EXPECT_LT(errors[2].message.size(), 200u) << "the value is cut short in the message";
}

// Only a plain file is read as a script: a folder would read as an empty script that passes.
TEST(ScriptParse, OnlyAPlainFileIsAScript) {
    // A folder, a device and a path that does not exist: each must give a single error that says
    // the script could not be read.
    for (const char* path : {"/", "/dev/zero", "/nonexistent/run.script"}) {
        SCOPED_TRACE(path);
        Script s;
        std::vector<ScriptError> errors;
        EXPECT_FALSE(LoadScript(path, s, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find("cannot read the script"), std::string::npos) << errors[0].message;
    }
}

TEST(ScriptParse, CommandsAddedByOtherLibrariesAreKnown) {
    ScriptCommands::Current().Add("ad", "ad complete|skip",
                                  [](const std::vector<std::string>&) { return ScriptOutcome{}; });
    // The name has two words, so the parser must look past "expect" to find it. The same first
    // word makes IsExpectation() true, where plain "ad" gives false.
    ScriptCommands::Current().Add("expect ad", "expect ad shown FORMAT",
                                  [](const std::vector<std::string>&) { return ScriptOutcome{}; });
    const ScriptCommand ad = ParseOne("ad complete \"network b\"");
    EXPECT_EQ(ad.kind, Kind::Extension);
    EXPECT_EQ(ad.name, "ad");
    // The arguments leave out the command's own words, and a quoted one arrives as a single
    // argument without its quotes.
    EXPECT_EQ(ad.args, (std::vector<std::string>{"complete", "network b"}));
    EXPECT_FALSE(ad.IsExpectation());
    const ScriptCommand expectAd = ParseOne("expect ad shown rewarded");
    EXPECT_EQ(expectAd.name, "expect ad");
    EXPECT_EQ(expectAd.args, (std::vector<std::string>{"shown", "rewarded"}));
    EXPECT_TRUE(expectAd.IsExpectation());
    // A library cannot take over a built-in word.
    ScriptCommands::Current().Add("tap", "tap",
                                  [](const std::vector<std::string>&) { return ScriptOutcome{}; });
    // Even after the Add above, the line must still parse as the built-in kind and not as
    // Extension.
    EXPECT_EQ(ParseOne("tap /A").kind, Kind::Tap);
}

TEST(ScriptParse, AnAddedCommandThatReadsItsWordsRefusesBadOnesBeforeAnythingRuns) {
    // The optional fourth argument is called with the words while the script is parsed. An empty
    // string accepts them; any other text becomes the message of the error.
    ScriptCommands::Current().Add(
        "walk", "walk to PATH", [](const std::vector<std::string>&) { return ScriptOutcome{}; },
        [](const std::vector<std::string>& args) {
            // The size is tested first, so args[0] is not read from an empty list. "walk to /Zone"
            // gives two words beginning with "to" and passes; "walk /Zone" and "walk to" give one
            // word each and are refused.
            return args.size() == 2 && args[0] == "to" ? std::string() : std::string("usage: walk to PATH");
        });
    Script script;
    std::vector<ScriptError> errors;
    // The bad lines are 2 and 4 with a good one between them, so both errors appear only if
    // parsing goes on after the first.
    EXPECT_FALSE(ParseScript("walk to /Zone\nwalk /Zone\nrun 1\nwalk to\n", "bot.script", script, errors));
    ASSERT_EQ(errors.size(), 2u);
    // The whole text is compared here, which also shows that an error from such a check names the
    // line but no column.
    EXPECT_EQ(errors[0].ToString(), "bot.script:2: error: usage: walk to PATH");
    EXPECT_EQ(errors[1].ToString(), "bot.script:4: error: usage: walk to PATH");
}

}  // namespace
}  // namespace hr
