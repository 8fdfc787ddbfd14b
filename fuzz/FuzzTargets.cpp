/*
 * Runs raw bytes through the scene loader, the script parser and the headless game, and builds the
 * word lists for a fuzzer's dictionary. Each target reads its input as text and sets up its own
 * context and services. SceneCheck and ScriptParse stop after loading or parsing; SceneRun and
 * HeadlessRun go on to play a bounded number of frames if that succeeded. SceneWords and
 * ScriptWords collect words from fixed lists, the registry and the shipped content, and return
 * them escaped by Entry.
 */
#include "fuzz/FuzzTargets.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <streambuf>

#include "app/Game.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/ScriptCommands.h"
#include "engine/core/SessionContext.h"
#include "engine/store/Store.h"

namespace hr::fuzz {
namespace {

namespace fs = std::filesystem;

// A script can ask for a day of game time; a fuzzer's run gets 20 s of it.
constexpr long long kFrameBudget = 1200;
// At the 1/60 s step of SceneRun this is half a second of game time.
constexpr int kSceneFrames = 30;

std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::string ContentDir() {
    return DefaultContentDir();
}

// Output nobody reads: the transcript of a fuzzed run.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// One input's session: a context of its own with the game's services started, quiet, with a
// store in memory, and an engine with every type registered that knows the shipped content.
struct InputSession {
    // The members are built before this body runs, in the order declared, so the engine already
    // exists. The services are started before the component types are registered and the scenes
    // are configured.
    InputSession() {
        GameOptions options;
        options.headless = true;
        StartGameServices(context, options);
        Log::SetStderr(false);
        RegisterAllComponents(engine->registry);
        engine->scenes.Configure(ContentDir());
    }
    // The engine goes first, while the store and the context still exist. Moving engine above them
    // in the member list would also build it before them.
    ~InputSession() { engine.reset(); }
    SessionContext context;
    ScopedMemoryStore store;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

// Loads the input as content/scenes/Fuzz.json would be; every error is turned into its text,
// as check prints it.
std::unique_ptr<Scene> Load(InputSession& s, const std::uint8_t* data, std::size_t size) {
    SceneLoader loader(s.engine->registry);
    loader.SetContentDir(ContentDir());
    loader.SetBuildScenes(s.engine->scenes.SceneNames());
    std::vector<LoadError> errors;
    auto scene = loader.LoadText(Text(data, size), (fs::path(ContentDir()) / "scenes" / "Fuzz.json").string(),
                                 "Fuzz", errors, &s.engine->scenes.Persistent());
    for (const LoadError& e : errors) (void)e.ToString();
    return scene;
}

}  // namespace

void SceneCheck(const std::uint8_t* data, std::size_t size) {
    InputSession s;
    // The returned scene is dropped at the end of this statement, so it is destroyed while the
    // session's engine and registry still live.
    Load(s, data, size);
}

void SceneRun(const std::uint8_t* data, std::size_t size) {
    InputSession s;
    auto scene = Load(s, data, size);
    if (!scene) return;
    s.engine->scenes.Replace(std::move(scene));
    for (int i = 0; i < kSceneFrames; ++i) s.engine->Frame(1.0 / 60);
}

void ScriptParse(const std::uint8_t* data, std::size_t size) {
    // No engine is built here; as in the other targets, the services are started before the input
    // is read.
    SessionContext context;
    GameOptions options;
    options.headless = true;
    StartGameServices(context, options);
    Script script;
    std::vector<ScriptError> errors;
    ParseScript(Text(data, size), "fuzz.script", script, errors);
    for (const ScriptError& e : errors) (void)e.ToString();
}

void HeadlessRun(const std::uint8_t* data, std::size_t size) {
    InputSession s;
    Script script;
    std::vector<ScriptError> errors;
    if (!ParseScript(Text(data, size), "fuzz.script", script, errors)) return;
    Log::SetKeepHistory(true);  // for `expect log`; the session ends with the input
    // This has to come before LoadNow, which brings up the first listed scene, the one the script
    // starts in.
    ApplyBeforeStart(script);
    const std::vector<std::string> names = s.engine->scenes.SceneNames();
    if (names.empty() || !s.engine->scenes.LoadNow(names.front())) return;
    // The buffer is declared before the stream that points to it, and both before the runner, so
    // destruction in reverse order never leaves a user without what it uses.
    NullBuffer sink;
    std::ostream out(&sink);
    ScriptRunner runner(*s.engine, out, 60);
    runner.SetFrameBudget(kFrameBudget);
    runner.Run(script);
}

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"scene_check", &SceneCheck},
        {"scene_run", &SceneRun},
        {"script_parse", &ScriptParse},
        {"headless_run", &HeadlessRun},
    };
    return targets;
}

namespace {

// A dictionary line: the word in quotes, with quotes, backslashes and other bytes escaped.
std::string Entry(const std::string& word) {
    // A line break becomes \x0A and a quote \x22. The loop variable is unsigned, so byte 0xC3
    // prints as \xC3 and not as a sign-extended int; the four characters and the terminator fit in
    // hex.
    std::string out = "\"";
    for (const unsigned char c : word) {
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::vector<std::string> Entries(const std::set<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& w : words)
        if (!w.empty()) out.push_back(Entry(w));
    return out;
}

// Every registered name: types, fields (of records too), operations and the values of enumerations.
void RegisteredNames(const Registry& r, std::set<std::string>& words) {
    for (const auto& t : r.Types()) {
        words.insert(t->name);
        for (const FieldInfo& f : t->fields) {
            words.insert(f.name);
            for (const std::string& v : f.values) words.insert(v);
        }
        for (const OperationInfo& o : t->operations) {
            words.insert(o.name);
            words.insert(t->name + "." + o.name);
            for (const std::string& v : o.values) words.insert(v);
        }
    }
    for (const auto& rt : r.Records())
        for (const FieldInfo& f : rt->fields) {
            words.insert(f.name);
            for (const std::string& v : f.values) words.insert(v);
        }
}

void Paths(const SceneObject& o, std::set<std::string>& words) {
    words.insert(o.Path());
    for (const auto& c : o.Children()) Paths(*c, words);
}

}  // namespace

std::vector<std::string> SceneWords() {
    std::set<std::string> words = {"objects",  "name",       "tag",        "active", "position", "rotation",
                                   "scale",    "children",   "components", "type",   "enabled",  "persistent",
                                   "include",  "instance",   "set",        "target", "call",     "arg",
                                   "Untagged", "../levels/", "./",         "null",   "true",     "false"};
    InputSession s;
    RegisteredNames(s.engine->registry, words);
    for (const std::string& scene : s.engine->scenes.SceneNames()) words.insert(scene);
    std::error_code ec;
    // The error-code forms do not throw when a directory cannot be opened: the iterator then
    // equals the end one, the loop stops and no more file names are added.
    for (auto it = fs::recursive_directory_iterator(ContentDir(), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json")
            words.insert(fs::relative(it->path(), ContentDir(), ec).string());
    return Entries(words);
}

std::vector<std::string> ScriptWords() {
    std::set<std::string> words = {
        "run",    "frames", "tap",  "press",      "release",    "key",   "hold",  "call", "expect",
        "text",   "active", "pref", "scene",      "log",        "nolog", "field", "url",  "timescale",
        "device", "memory", "app",  "background", "foreground", "dump",  "down",  "up",   "yes",
        "no",     "none",   "coin", "level",      "SetActive",  "\n",    "#"};
    for (const std::string& list : {KeyNames(), ControlNames()}) {
        std::size_t start = 0;
        // For "a, b" the first turn inserts a and moves start to 3; the second finds no separator,
        // takes b up to the end and leaves start at 6, past the size of 4, which ends the loop.
        while (start < list.size()) {
            std::size_t end = list.find(", ", start);
            if (end == std::string::npos) end = list.size();
            words.insert(list.substr(start, end - start));
            start = end + 2;
        }
    }
    InputSession s;
    // The call with an argument is a separate overload that takes a command table, not a
    // recursion. It comes after the session's constructor has started the services.
    const ScriptCommands table = ScriptWords(ScriptCommands::Current());
    for (const auto& [word, entry] : table.All()) {
        words.insert(word);
        // The usage line's words: "ad complete|skip|close|fail-show".
        std::string w;
        // The space added at the end flushes the last word. The example gives ad, complete, skip,
        // close and fail-show; a word with a capital letter in it is left out.
        for (const char c : entry->Usage() + " ") {
            if (c == ' ' || c == '|') {
                if (!w.empty() && w.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos)
                    words.insert(w);
                w.clear();
            } else {
                w += c;
            }
        }
    }
    RegisteredNames(s.engine->registry, words);
    for (const std::string& scene : s.engine->scenes.SceneNames()) {
        words.insert(scene);
        std::vector<LoadError> errors;
        SceneLoader loader(s.engine->registry);
        loader.SetContentDir(ContentDir());
        // A scene that fails to load adds no object paths, though its name is already in the set;
        // its errors are not reported.
        if (auto loaded = loader.LoadFile(s.engine->scenes.FileOf(scene), scene, errors))
            for (const auto& r : loaded->Roots()) Paths(*r, words);
    }
    return Entries(words);
}

}  // namespace hr::fuzz
