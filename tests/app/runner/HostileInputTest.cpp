// Hostile content, scripts and command lines, each refused cleanly: the exit code of `check` (1),
// of the runner and of the desktop (2), and the message with its place. None may crash, hang,
// read outside the content folder or pass. The cases are files a probe made by hand and the
// shapes fuzzing found; each ran the game into the ground before it was mended.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/desktop/Desktop.h"
#include "app/runner/Runner.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Owns one temporary folder for as long as the object lives: the constructor creates and fills it,
// the destructor deletes it. A copy would delete the same folder a second time, so cases take it
// by const reference.
class Dir {
  public:
    Dir() {
        // mkdtemp writes the unique name over the six X's, so the pattern has to be a writable
        // local array and not a pointer to a literal.
        char pattern[] = "/tmp/hr-hostile-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        // A small good content folder, c/, that each case spoils in its own way.
        Write("c/build.json", R"({ "scenes": ["Start"] })");
        Write("c/scenes/Start.json",
              R"({ "objects": [ { "name": "Title", "components": [ { "type": "Text" } ] } ] })");
    }
    ~Dir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        // remove_all deletes symlinks without following them, so the links some cases make to
        // /dev/zero or to the game's own prefabs lose the link and not the target.
        fs::remove_all(path_, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((path_ / rel).parent_path());
        // Binary mode keeps the bytes exactly as given, which the columns in the expected messages
        // depend on. The stream is a temporary that closes at the end of the statement, so the
        // file is complete before the game reads it.
        std::ofstream(path_ / rel, std::ios::binary | std::ios::trunc) << text;
    }
    void Link(const std::string& rel, const std::string& to) const {
        fs::create_directories((path_ / rel).parent_path());
        // The target is stored as written and a relative one is resolved from the link's own
        // folder: "../../outside.json" placed in c/scenes leads to outside.json beside c. It
        // throws if the name is already taken, so a case that replaces a file removes it first.
        fs::create_symlink(to, path_ / rel);
    }
    // Gives a string and not a path; where a case calls c_str() on it, the temporary lasts to the
    // end of that full expression.
    std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }
    /// `{dir}` in `s` stands for the folder.
    std::string Expand(std::string s) const {
        // The search starts again from the beginning after each replacement and ends because the
        // folder's path never contains the mark itself. The 5 is the length of "{dir}".
        for (auto at = s.find("{dir}"); at != std::string::npos; at = s.find("{dir}"))
            s.replace(at, 5, path_.string());
        return s;
    }

  private:
    fs::path path_;
};

// Objects nested `depth` deep, the innermost holding `inner`.
std::string Nest(int depth, const std::string& inner) {
    // Nest(2, X) gives {"name":"N","children":[{"name":"N","children":[X]}]}, and a depth of 0
    // gives X alone. Each object adds two levels of JSON, the record and its list, so the JSON
    // bound of 200 and the object bound of 100 count different things.
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name":"N","children":[)";
    s += inner;
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// Wraps one or more objects, already joined by commas, as the text of a scene file; the caller
// supplies no brackets.
std::string Scene(const std::string& objects) {
    return R"({"objects":[)" + objects + "]}";
}

// Replaces the one `from` in the file at `path` with `to`; throws when it is not there once.
void Patch(const std::string& path, const std::string& from, const std::string& to) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
        throw std::runtime_error(path + ": expected '" + from + "' once");
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct Result {
    // Starts at a value that no case expects.
    int exit = -1;
    std::string output;  // stdout and stderr together
};

// Runs `haulroad ARGS` in this process, as main() would dispatch it.
Result Haulroad(std::vector<std::string> args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Result r;
    // Callers must pass at least one argument, and a folder after "check". RunCheck takes that
    // folder directly, while the other two entry points take a whole argument vector.
    if (args[0] == "check") {
        r.exit = RunCheck(args[1]);
    } else {
        // The program name goes in as argv[0], where the entry points expect it. This has to come
        // before argv is filled: inserting moves the strings, and pointers taken earlier would
        // dangle.
        args.insert(args.begin(), "haulroad");
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change until the run returns.
        for (std::string& a : args) argv.push_back(a.data());
        // The flag is looked for anywhere in the arguments; without it the command line goes to
        // the desktop.
        const bool headless = std::find(args.begin(), args.end(), "--headless") != args.end();
        r.exit = headless ? RunHeadless(static_cast<int>(argv.size()), argv.data())
                          : RunDesktop(static_cast<int>(argv.size()), argv.data());
    }
    // The capture works on the file descriptor, so text still held in the stream's buffer has to
    // be pushed out before the capture is read back.
    std::cout.flush();
    r.output = ::testing::internal::GetCapturedStdout();
    // All of stdout comes first and then all of stderr, so the order of the joined text is not the
    // order in which it was printed.
    r.output += ::testing::internal::GetCapturedStderr();
    return r;
}

// One row of the table: spoil a fresh folder with make, run args, then compare the exit code and
// look for each message. The messages are plain substrings, and neither their order nor other
// output around them is checked.
struct Case {
    const char* what;
    std::function<void(const Dir&)> make;
    std::vector<std::string> args;  // {dir} stands for the case's folder
    int exit;
    std::vector<std::string> messages;  // each must be in the output; {dir} as above
};

const std::vector<std::string> kCheck = {"check", "{dir}/c"};
const std::vector<std::string> kRun = {"--headless", "--script", "{dir}/s.script", "--content", "{dir}/c"};

TEST(HostileInput, IsRefusedWithItsExitCodeAndAMessageThatSaysWhere) {
    const std::vector<Case> cases = {
        // Scene files: `check` lists the error and exits 1.
        {"a number beyond a double's range",
         [](const Dir& d) {
             d.Write("c/scenes/Start.json", R"({"objects":[{"name":"A","rotation":1e400}]})");
         },
         kCheck,
         1,
         {"{dir}/c/scenes/Start.json:1:36: error: malformed JSON: the number 1e400 is beyond the range of a "
          "number"}},
        {"objects nested 11,000 deep in one file",
         [](const Dir& d) { d.Write("c/scenes/Start.json", Scene(Nest(11000, R"({"name":"Leaf"})"))); },
         kCheck,
         1,
         {"{dir}/c/scenes/Start.json:1:", "error: nesting deeper than 200 levels of lists and records"}},
        {"objects nested past the bound through an include",
         [](const Dir& d) {
             d.Write("c/scenes/Start.json", Scene(Nest(60, R"({"include":"../levels/deep.json"})")));
             d.Write("c/levels/deep.json", Nest(60, R"({"name":"Leaf"})"));
         },
         kCheck,
         1,
         {"{dir}/c/levels/deep.json: error: /N/N/", "objects nest deeper than 100 levels"}},
        {"fifteen files that include each other four times over (4^14 objects)",
         [](const Dir& d) {
             d.Write("c/scenes/Start.json", Scene(R"({"include":"../levels/f1.json"})"));
             for (int i = 1; i < 15; ++i) {
                 const std::string next = R"({"include":"f)" + std::to_string(i + 1) + R"(.json"})";
                 d.Write("c/levels/f" + std::to_string(i) + ".json",
                         Scene(next + "," + next + "," + next + "," + next));
             }
             d.Write("c/levels/f15.json", R"({"name":"Leaf"})");
         },
         kCheck,
         1,
         {"error: /: the scene expands more than 10000 includes and prefab instances", "1 error(s) in"}},
        {"the same through a symlink loop",
         [](const Dir& d) {
             d.Write("c/scenes/Start.json", Scene(R"({"include":"../levels/a.json"})"));
             d.Link("c/levels/loop", ".");
             const std::string again = R"({"include":"loop/a.json"})";
             d.Write("c/levels/a.json", Scene(again + "," + again + "," + again + "," + again));
         },
         kCheck,
         1,
         {"{dir}/c/levels/a.json: error: /: include: include cycle: '{dir}/c/levels/loop/a.json' includes "
          "itself"}},
        {"an include of a device through a symlink",
         [](const Dir& d) {
             d.Write("c/scenes/Start.json", Scene(R"({"include":"../levels/zero.json"})"));
             d.Link("c/levels/zero.json", "/dev/zero");
         },
         kCheck,
         1,
         {"{dir}/c/scenes/Start.json: error: /: include: '../levels/zero.json' is outside the content folder "
          "{dir}/c (it leads to /dev/zero)"}},
        {"an include of a pipe inside the folder, which would never end",
         [](const Dir& d) {
             d.Write("c/scenes/Start.json", Scene(R"({"include":"../levels/pipe.json"})"));
             fs::create_directories(d / "c/levels");
             ASSERT_EQ(mkfifo((d / "c/levels/pipe.json").c_str(), 0600), 0);
         },
         kCheck,
         1,
         {"{dir}/c/levels/pipe.json: error: not a regular file"}},
        {"an include of a file outside the content folder",
         [](const Dir& d) {
             d.Write("outside.json", R"({"name":"Outside"})");
             d.Write("c/scenes/Start.json", Scene(R"({"include":"../../outside.json"})"));
         },
         kCheck,
         1,
         {"{dir}/c/scenes/Start.json: error: /: include: '../../outside.json' is outside the content folder "
          "{dir}/c "
          "(it leads to {dir}/outside.json)"}},
        {"an include by an absolute path",
         [](const Dir& d) { d.Write("c/scenes/Start.json", Scene(R"({"include":"/etc/passwd"})")); },
         kCheck,
         1,
         {"include: '/etc/passwd' is an absolute path; name a file inside the content folder"}},
        {"a prefab outside the content folder",
         [](const Dir& d) {
             d.Write("outside.json", R"({"name":"Outside"})");
             d.Write("c/scenes/Start.json", Scene(R"({"instance":"../outside.json"})"));
         },
         kCheck,
         1,
         {"instance: '../outside.json' is outside the content folder {dir}/c"}},
        {"a scene file that is a symlink out of the folder",
         [](const Dir& d) {
             d.Write("outside.json", Scene(R"({"name":"Outside"})"));
             fs::remove(d / "c/scenes/Start.json");
             d.Link("c/scenes/Start.json", "../../outside.json");
         },
         kCheck,
         1,
         {"is outside the content folder {dir}/c (it leads to {dir}/outside.json)"}},
        {"a content folder linking to the game's own prefabs, the one other place allowed",
         [](const Dir& d) {
             d.Link("c/prefabs", HR_SOURCE_DIR "/content/prefabs");
             d.Write("c/scenes/Start.json", Scene(R"({"instance":"prefabs/StatBar.json","name":"Bar"})"));
         },
         kCheck,
         0,
         {"every scene loads"}},
        {"a copy of the game's content with a truck that pays its buyer, a level that takes coins and a day "
         "of the calendar that takes coins and shows no picture",
         [](const Dir& d) {
             fs::remove_all(d / "c");
             fs::copy(HR_SOURCE_DIR "/content", d / "c", fs::copy_options::recursive);
             Patch(d / "c/scenes/PlayerSelection.json", R"("isLocked": true, "price": 1000,)",
                   R"("isLocked": true, "price": -500,)");
             Patch(d / "c/scenes/Gameplay.json", R"("reward": 200 })", R"("reward": -100000 })");
             Patch(d / "c/prefabs/DailyRewards.json", R"("reward": 200, "sprite": "menus/coins.svg")",
                   R"("reward": -1000, "sprite": "no/such/picture")");
         },
         kCheck,
         1,
         {"{dir}/c/scenes/PlayerSelection.json: error: /PlayerSelection: "
          "PlayerSelection.carSpecifications[2].price: "
          "the number -500 is below 0, the least it may be",
          "{dir}/c/scenes/Gameplay.json: error: /Gameplay: GameController.levelData[2].reward: the number "
          "-100000 is "
          "below 0, the least it may be",
          "{dir}/c/prefabs/DailyRewards.json: error: /Canvas/Panels/Daily: "
          "DailyRewardPayout.rewards[3].reward: the "
          "number -1000 is below 0, the least it may be",
          "{dir}/c/prefabs/DailyRewards.json: error: /Canvas/Panels/Daily: "
          "DailyRewardPayout.rewards[3].sprite: no "
          "picture 'no/such/picture' in {dir}/c/pictures",
          "4 error(s) in {dir}/c"}},
        {"a build list scene name that climbs out of scenes/",
         [](const Dir& d) {
             d.Write("outside.json", Scene(R"({"name":"Outside"})"));
             d.Write("c/build.json", R"({"scenes":["../../outside"]})");
         },
         kCheck,
         1,
         {"{dir}/c/build.json: error: scene name '../../outside' is not a plain name"}},
        {"an integer field given 2^32 + 1",
         [](const Dir& d) {
             d.Write("c/scenes/Start.json",
                     Scene(R"({"name":"Popup","components":[{"type":"Canvas","sortingOrder":4294967297}]})"));
         },
         kCheck,
         1,
         {"/Popup: Canvas.sortingOrder: the number 4294967297 does not fit an int"}},

        // Scripts and the runner's command line: exit 2 before anything runs.
        {"a number beyond a double's range in a script value",
         [](const Dir& d) { d.Write("s.script", "expect field /Title Text.text [1e400]\n"); },
         kRun,
         2,
         {"{dir}/s.script:1:32: error: value [1e400] is not valid JSON (the number 1e400 is beyond the range "
          "of a "
          "number)",
          "nothing was run"}},
        {"a script value nested 200,000 deep",
         [](const Dir& d) {
             d.Write("s.script", "expect field /Title Text.text " + std::string(200000, '[') +
                                     std::string(200000, ']') + "\n");
         },
         kRun,
         2,
         {"{dir}/s.script:1:", "nesting deeper than 200 levels of lists and records"}},
        {"invalid UTF-8 in a script string",
         [](const Dir& d) { d.Write("s.script", "expect text /Title \"caf\xe9\"\n"); },
         kRun,
         2,
         {"{dir}/s.script:1:24: error: the line is not valid UTF-8 text", "nothing was run"}},
        {"run 1e12, which would never end",
         [](const Dir& d) { d.Write("s.script", "run 1e12\n"); },
         kRun,
         2,
         {"{dir}/s.script:1: error: run takes a number of seconds (0 to 86400), got 1e12"}},
        {"run 1e300, which ran no frames at all",
         [](const Dir& d) { d.Write("s.script", "run 1e300\n"); },
         kRun,
         2,
         {"{dir}/s.script:1: error: run takes a number of seconds (0 to 86400), got 1e300"}},
        {"--script given a folder, which passed",
         [](const Dir& d) { fs::create_directories(d / "s.script"); },
         kRun,
         2,
         {"{dir}/s.script: error: cannot read the script: it is not a plain file"}},
        {"--script given a device",
         [](const Dir&) {},
         {"--headless", "--script", "/dev/zero", "--content", "{dir}/c"},
         2,
         {"/dev/zero: error: cannot read the script: it is not a plain file"}},
        {"the runner's --seed 1e30",
         [](const Dir& d) { d.Write("s.script", "run 1\n"); },
         {"--headless", "--script", "{dir}/s.script", "--seed", "1e30"},
         2,
         {"haulroad: --seed expects a whole number, 0 to 18446744073709551615, got '1e30'"}},
        {"content that does not load, through the runner",
         [](const Dir& d) {
             d.Write("s.script", "run 1\n");
             d.Write("c/scenes/Start.json", R"({"objects":[{"name":"A","rotation":1e400}]})");
         },
         kRun,
         2,
         {"{dir}/c/scenes/Start.json:1:36: error: malformed JSON: the number 1e400"}},

        // The desktop's command line: exit 2 before a window opens.
        {"the desktop's --seed 1e30",
         [](const Dir&) {},
         {"--seed", "1e30"},
         2,
         {"haulroad: --seed expects a whole number"}},
        {"the desktop's --after 1e300",
         [](const Dir&) {},
         {"--screenshot", "{dir}/out.png", "--after", "1e300"},
         2,
         {"haulroad: --after expects seconds of game time, 0 to 86400, got '1e300'"}},

        // Not refused but not silent: with nowhere to write its log, the run says why on stderr.
        {"a save folder where a file stands",
         [](const Dir& d) {
             d.Write("s.script", "run 1\n");
             d.Write("file", "not a folder");
         },
         {"--headless", "--script", "{dir}/s.script", "--content", "{dir}/c", "--save",
          "{dir}/file/progress.db"},
         0,
         {"[error] cannot open the log file {dir}/file/haulroad.log; errors go to stderr",
          "[error] progress store: cannot create the folder {dir}/file", "0 passed, 0 failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir;
        c.make(dir);
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(dir.Expand(a));
        const Result r = Haulroad(args);
        EXPECT_EQ(r.exit, c.exit) << r.output;
        for (const std::string& m : c.messages)
            EXPECT_NE(r.output.find(dir.Expand(m)), std::string::npos) << "missing: " << dir.Expand(m) << "\n"
                                                                       << r.output.substr(0, 4000);
    }
}

}  // namespace
}  // namespace hr
