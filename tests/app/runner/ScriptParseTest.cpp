/*
 * Feeds script text to the parser and checks the typed lines and error messages that come back; no
 * engine is started and no command runs. A table of command words is built first from the runner's
 * own words plus those a library adds, then each line is matched to a word and its arguments are
 * read by that word's parameter list. One-line helpers cover the accepted forms, while the error
 * tests parse many bad lines in one go, because mistakes are expected to be gathered rather than
 * to stop the read. Later tests declare words of their own to check that they get the same
 * treatment.
 */
#include <gtest/gtest.h>

#include "app/runner/Script.h"
#include "engine/core/Input.h"
#include "engine/core/ScriptCommands.h"
#include "engine/store/StoreScriptCommands.h"

namespace hr {
namespace {

// Keys for the store's words: one of each shape the game declares.
constexpr SavedKeyPart kId[] = {{.name = "id"}};
// The bounds and descriptions come back in error text: coin runs from 0 to kSavedMax, printed as
// 2147483647, so 3000000000 is refused. `truck<id>` is a pattern rather than a literal name, which
// is how `pref truck3 none` gets through.
constexpr SavedKey kKeys[] = {{"coin", 200, 0, kSavedMax, "coins"},
                              {"tut1", 0, 0, 1, "a flag"},
                              {"truck<id>", 0, 0, 1, "a flag per truck", kId}};

// The runner's words, and the store's over the keys above.
ScriptCommands Words() {
    // A new table is built on each call and is gone once Parse returns. The tests read a line's
    // word after that, so they rely on a parsed line keeping its word usable without the table.
    ScriptCommands added;
    AddSavedKeyCommands(added, {{"test", "", kKeys}});
    return ScriptWords(added);
}

// The fixed name "t.script" is what the expected messages begin with, as in "t.script:2:22: error:
// ...".
bool Parse(const std::string& text, Script& s, std::vector<ScriptError>& errors) {
    return ParseScript(text, "t.script", Words(), s, errors);
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. On failure it hands
// back a default line, so a caller that loops over lines asserts that the word is set before it
// reads through it.
ScriptLine ParseOne(const std::string& line) {
    Script s;
    std::vector<ScriptError> errors;
    EXPECT_TRUE(Parse(line, s, errors)) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_EQ(s.lines.size(), 1u) << line;
    return s.lines.empty() ? ScriptLine{} : s.lines[0];
}

// Checks first how a line splits into word and arguments, then, below the table, which typed
// member of an argument holds the value: number, whole or none.
TEST(ScriptParse, EveryLineNamesItsWordAndReadsItsArguments) {
    struct Case {
        const char* line;
        const char* word;
        std::vector<const char*> args;  // the arguments as written; "-" for one left out
    };
    // A command word may itself hold a space: in `expect text /Canvas/Title "Hi"` the word is
    // `expect text` and the path is already argument 0. `app background` goes the other way, with
    // `app` as the word and `background` as its argument. Quotes are dropped from the argument's
    // text.
    const Case cases[] = {
        {"run 6", "run", {"6"}},
        {"frames 3", "frames", {"3"}},
        {"tap /Canvas/Play", "tap", {"/Canvas/Play"}},
        {"press /Canvas/Hold", "press", {"/Canvas/Hold"}},
        {"release /Canvas/Hold", "release", {"/Canvas/Hold"}},
        {"key Space down", "key", {"Space", "down"}},
        {"hold steer -1", "hold", {"steer", "-1"}},
        {"call /Canvas/Title Text.SetText \"Hi\"", "call", {"/Canvas/Title", "Text.SetText", "Hi"}},
        {"call /Canvas/Panel SetActive", "call", {"/Canvas/Panel", "SetActive", "-"}},
        {"expect text /Canvas/Title \"Hi\"", "expect text", {"/Canvas/Title", "Hi"}},
        {"expect active /Canvas/Panel no", "expect active", {"/Canvas/Panel", "no"}},
        {"expect pref coin 100", "expect pref", {"coin", "100"}},
        {"expect scene MainMenu", "expect scene", {"MainMenu"}},
        {"expect log \"level_started\"", "expect log", {"level_started"}},
        {"expect nolog \"error\"", "expect nolog", {"error"}},
        {"expect field /Canvas/Volume Slider.value 0.5",
         "expect field",
         {"/Canvas/Volume", "Slider.value", "0.5"}},
        {"expect url \"privacy\"", "expect url", {"privacy"}},
        {"expect timescale 0", "expect timescale", {"0"}},
        {"device memory 1024", "device memory", {"1024"}},
        {"app background", "app", {"background"}},
        {"dump", "dump", {"-"}},
        {"dump /Canvas", "dump", {"/Canvas"}},
        {"pref truck3 none", "pref", {"truck3", "none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptLine l = ParseOne(c.line);
        ASSERT_TRUE(l.word);
        EXPECT_EQ(l.word->word, c.word);
        EXPECT_EQ(l.source, c.line);
        // An optional argument that is left out still takes its slot, so `call /Canvas/Panel
        // SetActive` has three arguments with the last not given. The size is asserted because the
        // loop below indexes both lists.
        ASSERT_EQ(l.args.size(), c.args.size());
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            const bool given = std::string(c.args[i]) != "-";
            EXPECT_EQ(l.args[i].given, given) << i;
            if (given) {
                EXPECT_EQ(l.args[i].text, c.args[i]) << i;
            }
        }
    }
    // What the arguments are read as.
    EXPECT_DOUBLE_EQ(ParseOne("run 2.5").args[0].number, 2.5);
    EXPECT_EQ(ParseOne("frames 12").args[0].whole, 12);
    // A choice is stored as its position in the list of allowed words, so the order of the key
    // names has to match the Key enum, and the control names the Control enum. With `down|up`,
    // `up` is 1.
    EXPECT_EQ(ParseOne("key e down").args[0].whole, static_cast<long long>(Key::E));
    EXPECT_EQ(ParseOne("key e up").args[1].whole, 1) << "the index of the choice";
    // Names match whatever their case: `Throttle` is accepted here, though the error messages list
    // the controls as `throttle, steer, brake, interact`.
    EXPECT_EQ(ParseOne("hold Throttle 0.25").args[0].whole, static_cast<long long>(Control::Throttle));
    EXPECT_DOUBLE_EQ(ParseOne("hold Throttle 0.25").args[1].number, 0.25);
    EXPECT_EQ(ParseOne("expect pref coin 0").args[1].whole, 0);
    // Absence has its own flag, so a saved value of 0 and a key that was never saved stay
    // distinct: `coin 0` sets whole to 0, `tut1 none` sets none.
    EXPECT_TRUE(ParseOne("expect pref tut1 none").args[1].none);
    EXPECT_EQ(ParseOne("device memory 512").args[0].whole, 512);
    EXPECT_TRUE(ParseOne("run 1").word->advancesTime);
    EXPECT_FALSE(ParseOne("tap /A").word->advancesTime);
    EXPECT_TRUE(ParseOne("expect scene A").word->IsExpectation());
}

// An argument with no fixed type becomes JSON. Bare text that reads as a number, true or null
// takes that kind, quotes force a string, and brackets or braces are parsed as JSON; other bare
// text is a string.
TEST(ScriptParse, ValuesKeepTheirKindAndText) {
    struct Case {
        const char* word;
        nlohmann::json value;
        const char* text;
    };
    // Two rows guard the scanner. A `#` inside quotes does not start a comment, and the `]` inside
    // the string of `{"a": "]"}` does not count as a closing bracket. The text column keeps the
    // spelling after quotes and escapes are resolved, so `"3"` gives the text 3 but a string
    // value, while a bare 3 gives a number.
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
        // Argument 2 is the value, after the path `/A` and the field `B.c`.
        const ScriptValue v = ValueOf(ParseOne(std::string("expect field /A B.c ") + c.word).args[2]);
        EXPECT_EQ(v.value, c.value) << c.word;
        EXPECT_EQ(v.text, c.text) << c.word;
    }
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedButLinesKeepTheirNumbers) {
    Script s;
    std::vector<ScriptError> errors;
    ASSERT_TRUE(Parse("# args: --scene Start\n\n  run 1   # wait a second\r\n\t# done\ntap /A\n", s, errors));
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].line, 3);
    EXPECT_EQ(s.lines[0].source, "run 1");
    EXPECT_EQ(s.lines[1].line, 5);
}

TEST(ScriptParse, EveryErrorIsReportedWithItsLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Messages are matched as fragments. Numbers are stricter than C's strtod, which would take
    // `nan`, `inf` and `0x10`. `expect timescale 1e300` fails although a double can hold it, and
    // 1e400 fails because no double can. In the last two rows a byte that opens a multi-byte UTF-8
    // character is not followed by the bytes it needs.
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
        {"expect pref coin lots", "coin takes a whole number (0 to 2147483647) or none, got lots"},
        {"expect pref coin 3000000000", "coin takes a whole number (0 to 2147483647) or none"},
        {"pref coins 5000", "'coins' is not a saved key; did you mean 'coin'?"},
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
    // Row i becomes line i + 1, which the loop below depends on. A row that was blank, a comment
    // or held a line break would shift or drop the numbers of the rows after it.
    std::string text;
    for (const Case& c : cases) text += std::string(c.line) + "\n";
    Script s;
    std::vector<ScriptError> errors;
    EXPECT_FALSE(ParseScript(text, "bad.script", Words(), s, errors));
    // The sizes must match before the loop pairs errors with rows by index; a line that raised two
    // errors would misalign the rest.
    ASSERT_EQ(errors.size(), std::size(cases)) << "one error per bad line, all at once";
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].line, static_cast<int>(i) + 1);
        EXPECT_NE(errors[i].message.find(cases[i].message), std::string::npos)
            << cases[i].line << " -> " << errors[i].message;
        // A mistake inside a line (a JSON value's) also names its column.
        const std::string column = errors[i].column > 0 ? ":" + std::to_string(errors[i].column) : "";
        // rfind with start position 0 matches only at the beginning, so this checks the prefix
        // `bad.script:LINE: error: `, with `:COLUMN` in between when the error carries one.
        EXPECT_EQ(errors[i].ToString().rfind("bad.script:" + std::to_string(i + 1) + column + ": error: ", 0),
                  0u);
    }
}

// Where inside its line a mistake is: the value's own place for JSON, the first bad byte for text.
TEST(ScriptParse, MistakesInsideALineNameTheirColumn) {
    Script s;
    std::vector<ScriptError> errors;
    // 200,000 opening brackets would be deep enough to exhaust the stack of a parser that recurses
    // without a limit, so the depth has to be refused early.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_FALSE(Parse(
        "run 1\nexpect field /A B.c [1e400]\nexpect text /A \"ok \xff\"\nexpect field /A B.c " + deep + "\n",
        s, errors));
    ASSERT_EQ(errors.size(), 3u);
    // Columns count from 1: in `expect field /A B.c [1e400]` the bracket is at 21 and the number
    // at 22, so the error points at the number itself.
    EXPECT_EQ(errors[0].ToString().rfind("t.script:2:22: error: value [1e400] is not valid JSON", 0), 0u)
        << errors[0].ToString();
    // In `expect text /A "ok ` the opening quote is at 16 and the space after ok at 19, which puts
    // the bad byte at 20.
    EXPECT_EQ(errors[1].ToString().rfind("t.script:3:20: error: the line is not valid UTF-8", 0), 0u)
        << errors[1].ToString();
    EXPECT_NE(errors[2].message.find("nesting deeper than 200 levels"), std::string::npos)
        << errors[2].message;
    // The offending value is 400,000 characters long, so quoting it whole would swamp the report.
    EXPECT_LT(errors[2].message.size(), 200u) << "the value is cut short in the message";
}

// Only a plain file is read as a script: a folder would read as an empty script that passes.
TEST(ScriptParse, OnlyAPlainFileIsAScript) {
    // A folder, a device that never reaches an end of file, and a path that does not exist: each
    // must give one error rather than an empty script or an endless read.
    for (const char* path : {"/", "/dev/zero", "/nonexistent/run.script"}) {
        SCOPED_TRACE(path);
        Script s;
        std::vector<ScriptError> errors;
        EXPECT_FALSE(LoadScript(path, s, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find("cannot read the script"), std::string::npos) << errors[0].message;
    }
}

// A library's word, with typed arguments like the runner's own: a line that does not fit is
// refused when the script is read, listed with the others, before anything runs.
TEST(ScriptParse, ALibrarysWordIsReadAndRefusedLikeTheRunnersOwn) {
    ScriptCommands added;
    int runs = 0;
    // The choice's label decides the message: a wrong first argument gives `unknown network 'c'
    // (a, b)`, while the second choice has no label and falls back to the usage line. RATE is the
    // name shown in the usage, and `a fill rate` the wording of the range error.
    added.Add(
        {.word = "ads fill",
         .params = {ScriptParam::Choice({"a", "b"}, "network"), ScriptParam::Choice({"banner", "rewarded"}),
                    ScriptParam::Number("RATE", 0, 1, "a fill rate")},
         .run = [&](const ScriptArgs&, ScriptHost&) {
             ++runs;
             return ScriptOutcome{};
         }});
    // Shares its first word with `ads fill`, so that `ads speed` can be answered with the usage of
    // both.
    added.Add({.word = "ads fail",
               .params = {ScriptParam::Choice({"a", "b"}, "network")},
               .run = [&](const ScriptArgs&, ScriptHost&) { return ScriptOutcome{}; }});
    added.Add({.word = "expect ad",
               .params = {ScriptParam::Value("\"TEXT\"")},
               .run = [](const ScriptArgs&, ScriptHost&) { return ScriptOutcome{}; }});
    // A library cannot take the place of the runner's words.
    added.Add(
        {.word = "tap", .params = {}, .run = [](const ScriptArgs&, ScriptHost&) { return ScriptOutcome{}; }});
    const ScriptCommands words = ScriptWords(added);
    // The library's `tap` takes no parameters and the runner's takes one, so the count tells which
    // of them was kept.
    EXPECT_EQ(words.Find("tap")->params.size(), 1u) << "the runner's tap stands";

    Script script;
    std::vector<ScriptError> errors;
    EXPECT_FALSE(
        ParseScript("ads fill a banner 0.5\n"
                    "run 1\n"
                    "ads fill a banner 2\n"
                    "ads fill c banner 1\n"
                    "ads fill a video 1\n"
                    "ads speed a banner 1\n"
                    "ads fill a banner\n"
                    "expect ad \"network b\"\n",
                    "ads.script", words, script, errors));
    const std::vector<std::string> want = {
        "ads.script:3: error: ads fill takes a fill rate (0 to 1), got 2",
        "ads.script:4: error: unknown network 'c' (a, b)",
        "ads.script:5: error: usage: ads fill a|b banner|rewarded RATE",
        "ads.script:6: error: usage: ads fail a|b | ads fill a|b banner|rewarded RATE",
        "ads.script:7: error: usage: ads fill a|b banner|rewarded RATE",
    };
    ASSERT_EQ(errors.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(errors[i].ToString(), want[i]);
    EXPECT_EQ(runs, 0) << "reading runs nothing";

    errors.clear();
    // The script object is used again after a failed read, and its first line must now be this
    // text's: network `b` is index 1, where the earlier text had `a`, index 0.
    ASSERT_TRUE(
        ParseScript("ads fill b rewarded 1\nexpect ad \"network b\"\n", "ads.script", words, script, errors));
    EXPECT_EQ(script.lines[0].args[0].whole, 1);
    EXPECT_EQ(script.lines[0].args[1].whole, 1);
    EXPECT_DOUBLE_EQ(script.lines[0].args[2].number, 1);
    EXPECT_EQ(script.lines[1].args[0].text, "network b");
    EXPECT_TRUE(script.lines[1].word->IsExpectation());
}

// Options come after the positional words, each once, in any order.
TEST(ScriptParse, OptionsAreNamedAndGivenOnce) {
    ScriptCommands added;
    // An option is written as its name followed by its value, and a line may leave it out.
    added.Add(
        {.word = "walk to",
         .params = {ScriptParam::Path(), ScriptParam::Number("METRES", 0.01, 1000, "metres").Option("within"),
                    ScriptParam::Number("SECONDS", 0.01, 3600, "seconds").Option("timeout")},
         .run = [](const ScriptArgs&, ScriptHost&) { return ScriptOutcome{}; }});
    const ScriptCommands words = ScriptWords(added);
    Script script;
    std::vector<ScriptError> errors;
    ASSERT_TRUE(ParseScript("walk to /Zone timeout 5 within 2\nwalk to /Zone\n", "bot.script", words, script,
                            errors));
    // Options are stored in the order they are declared, not the order they are written: `timeout
    // 5 within 2` still puts 2 in argument 1 and 5 in argument 2. One left out keeps its slot with
    // given unset, as the second line shows.
    EXPECT_DOUBLE_EQ(script.lines[0].args[1].number, 2);
    EXPECT_DOUBLE_EQ(script.lines[0].args[2].number, 5);
    EXPECT_FALSE(script.lines[1].args[1].given);
    EXPECT_EQ(words.Find("walk to")->Usage(), "walk to PATH [within METRES] [timeout SECONDS]");
    EXPECT_FALSE(
        ParseScript("walk /Zone\nwalk to /Zone within 0\nwalk to /Zone timeout 1 timeout 2\n"
                    "walk to /Zone fast\nwalk to /Zone within\n",
                    "bot.script", words, script, errors));
    // In order: the word cut short, a value below the 0.01 minimum, an option given twice, a word
    // that is no option, and an option without its value. Once the command is recognised the
    // messages name the option rather than repeat the usage.
    const std::vector<std::string> want = {
        "bot.script:1: error: usage: walk to PATH [within METRES] [timeout SECONDS]",
        "bot.script:2: error: within takes metres (0.01 to 1000), got 0",
        "bot.script:3: error: timeout is given twice",
        "bot.script:4: error: unexpected 'fast' (within METRES, timeout SECONDS)",
        "bot.script:5: error: within takes a number",
    };
    ASSERT_EQ(errors.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(errors[i].ToString(), want[i]);
}

}  // namespace
}  // namespace hr
