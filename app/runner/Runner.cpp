#include "app/runner/Runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/Game.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptRunner.h"
#include "engine/core/ComponentReference.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: haulroad --headless --script FILE [--save PATH] [--fps N] [--seed N] [--content DIR]\n"
    "                [--scene NAME] [--ads fill|none|flaky] [--verbose]\n";

struct HeadlessArgs {
    GameOptions options;
    std::string script;
    bool verbose = false;
};

std::optional<unsigned long long> ParseUnsigned(const char* s) {
    if (!s || !*s || *s == '-') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s, &end, 10);
    if (*end != '\0' || errno == ERANGE) return std::nullopt;
    return v;
}

// Returns an error message, or empty when the command line is good.
std::string ParseArgs(int argc, char** argv, HeadlessArgs& out) {
    out.options.headless = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") continue;
        if (a == "--verbose") {
            out.verbose = true;
            continue;
        }
        const bool takesValue = a == "--script" || a == "--save" || a == "--fps" || a == "--seed" ||
                                a == "--content" || a == "--scene" || a == "--ads";
        if (!takesValue) return "unknown option '" + a + "'";
        if (i + 1 >= argc) return a + " needs a value";
        const char* v = argv[++i];
        if (a == "--script") {
            out.script = v;
        } else if (a == "--save") {
            out.options.savePath = v;
        } else if (a == "--content") {
            out.options.contentDir = v;
        } else if (a == "--scene") {
            out.options.scene = v;
        } else if (a == "--ads") {
            // The ad sandbox's preset; the game's ad set-up reads and checks it.
            out.options.rest.insert(out.options.rest.end(), {a, v});
        } else if (a == "--fps") {
            auto n = ParseUnsigned(v);
            if (!n || *n < 1 || *n > 1000)
                return "--fps takes a whole number of frames a second (1..1000), got " + std::string(v);
            out.options.fps = static_cast<int>(*n);
        } else {
            auto n = ParseUnsigned(v);
            if (!n) return "--seed takes a whole number, got " + std::string(v);
            out.options.seed = *n;
        }
    }
    if (out.script.empty()) return "--script FILE is required";
    return {};
}

// A fresh folder for a run that was given no save, so a script never touches the player's save.
std::string MakeRunDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "haulroad-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

int RunScript(HeadlessArgs& args) {
    Script script;
    std::vector<ScriptError> errors;
    {
        // Libraries add their script commands when they register their components; do that
        // first so their words are known to the parser.
        Engine scratch;
        RegisterAllComponents(scratch.registry);
    }
    if (!LoadScript(args.script, script, errors)) {
        for (const ScriptError& e : errors) std::cerr << e.ToString() << "\n";
        std::cerr << "haulroad: " << errors.size() << " error(s) in " << args.script << "; nothing was run\n";
        return kScriptError;
    }

    std::string runDir;
    if (args.options.savePath.empty()) {
        runDir = MakeRunDir();
        if (runDir.empty()) {
            std::cerr << "haulroad: cannot make a temporary folder for the save\n";
            return kScriptError;
        }
        args.options.savePath = (fs::path(runDir) / "progress.db").string();
    }

    // The transcript is stdout; the engine's log goes to the log file (and stderr when asked).
    Log::SetStderr(args.verbose);
    Log::SetKeepHistory(true);
    ApplyBeforeStart(script);

    RunExit result = kScriptError;
    bool started = false;
    {
        GameSession session(args.options);
        if (!session.Start()) {
            std::cerr << "haulroad: the game did not start; nothing was run\n";
        } else {
            started = true;
            Engine& engine = session.GetEngine();
            const Scene* scene = engine.scenes.Active();
            std::cout << "haulroad headless: " << args.script << " on scene "
                      << (scene ? scene->Name() : "(none)") << " of " << session.Options().contentDir << ", "
                      << args.options.fps << " fps, seed " << args.options.seed << ", save "
                      << session.Options().savePath << "\n";
            ScriptRunner runner(engine, std::cout, args.options.fps);
            result = runner.Run(script);
            if (result == kScriptError) std::cerr << runner.Error() << "\n";
        }
    }
    Log::SetFile("");
    // A passing run (or one that never started) leaves nothing behind; a failing one keeps its
    // save, log and analytics for a look.
    if (!runDir.empty()) {
        std::error_code ec;
        if (result == kAllHeld || !started)
            fs::remove_all(runDir, ec);
        else
            std::cerr << "haulroad: the run's save and log are kept in " << runDir << "\n";
    }
    return result;
}

}  // namespace

int RunHeadless(int argc, char** argv) {
    HeadlessArgs args;
    if (std::string e = ParseArgs(argc, argv, args); !e.empty()) {
        std::cerr << "haulroad: " << e << "\n" << kUsage;
        return kScriptError;
    }
    try {
        return RunScript(args);
    } catch (const std::exception& e) {
        std::cerr << "haulroad: stopped: " << e.what() << "\n";
        return kScriptError;
    }
}

int RunList() {
    Registry registry;
    RegisterAllComponents(registry);
    for (const std::string& e : registry.Errors())
        std::fprintf(stderr, "component registry: error: %s\n", e.c_str());
    if (!registry.Errors().empty()) return 1;
    WriteComponentReference(std::cout, registry);
    return 0;
}

int RunCheck(const std::string& contentDir) {
    const auto errors = CheckContent(contentDir);
    for (const LoadError& e : errors) std::printf("%s\n", e.ToString().c_str());
    if (errors.empty())
        std::printf("%s: every scene loads\n", contentDir.c_str());
    else
        std::printf("%zu error(s) in %s\n", errors.size(), contentDir.c_str());
    return errors.empty() ? 0 : 1;
}

}  // namespace hr
