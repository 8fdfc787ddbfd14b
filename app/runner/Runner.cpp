#include "app/runner/Runner.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "app/Game.h"
#include "app/SavedKeys.h"
#include "app/runner/Bot.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptRunner.h"
#include "engine/core/ComponentReference.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SessionContext.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: haulroad --headless --script FILE [--save PATH] [--fps N] [--seed N] [--content DIR]\n"
    "                [--scene NAME] [--ads fill|none|flaky] [--verbose]\n";

// A fresh folder for a run that was given no save, so a script never touches the player's save.
std::string MakeRunDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "haulroad-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// HR_KEEP_RUN=1 (or any value but empty and 0) asks to keep the folder of a run that failed.
bool KeepFailedRun() {
    const char* keep = std::getenv("HR_KEEP_RUN");
    return keep && *keep && std::string(keep) != "0";
}

int RunScript(CommandLine& args) {
    RunExit result = kScriptError;
    bool started = false;
    std::string runDir;
    {
        // The session is made first, with its services started, so that the script is read
        // against the words its libraries add.
        GameSession session(args.game);
        AddBotCommands(session.Context());
        Script script;
        std::vector<ScriptError> errors;
        if (!LoadScript(args.script, script, errors)) {
            for (const ScriptError& e : errors) std::cerr << e.ToString() << "\n";
            std::cerr << "haulroad: " << errors.size() << " error(s) in " << args.script
                      << "; nothing was run\n";
            return kScriptError;
        }
        if (args.game.savePath.empty()) {
            runDir = MakeRunDir();
            if (runDir.empty()) {
                std::cerr << "haulroad: cannot make a temporary folder for the save\n";
                return kScriptError;
            }
            session.SetSavePath((fs::path(runDir) / "progress.db").string());
        }

        // The transcript is stdout; the engine's log goes to the log file (and stderr when asked).
        Log::SetStderr(args.verbose);
        Log::SetKeepHistory(true);
        ApplyBeforeStart(script);

        if (!session.Start()) {
            std::cerr << "haulroad: the game did not start; nothing was run\n";
        } else {
            started = true;
            Engine& engine = session.GetEngine();
            const Scene* scene = engine.scenes.Active();
            std::cout << "haulroad headless: " << args.script << " on scene "
                      << (scene ? scene->Name() : "(none)") << " of " << session.Options().contentDir << ", "
                      << args.game.fps << " fps, seed " << args.game.seed << ", save "
                      << session.Options().savePath << "\n";
            ScriptRunner runner(engine, std::cout, args.game.fps);
            result = runner.Run(script);
            if (result == kScriptError) std::cerr << runner.Error() << "\n";
        }
    }  // the session's log and analytics files close here
    // A run leaves nothing behind, failing or not (on a shared machine, kept folders pile up);
    // HR_KEEP_RUN=1 keeps a failing run's save, log and analytics for a look.
    if (!runDir.empty()) {
        std::error_code ec;
        if (result != kAllHeld && started && KeepFailedRun()) {
            std::cerr << "haulroad: the run's save and log are kept in " << runDir << "\n";
        } else {
            fs::remove_all(runDir, ec);
            if (result != kAllHeld && started)
                std::cerr << "haulroad: the run's save and log are removed (HR_KEEP_RUN=1 keeps them)\n";
        }
    }
    return result;
}

}  // namespace

int RunHeadless(int argc, char** argv) {
    CommandLine args;
    if (std::string e = ParseCommandLine(argc, argv, Host::Headless, args); !e.empty()) {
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
    SessionContext context;  // the defaults are read from components made for the purpose
    Registry registry;
    RegisterAllComponents(registry);
    for (const std::string& e : registry.Errors())
        std::fprintf(stderr, "component registry: error: %s\n", e.c_str());
    if (!registry.Errors().empty()) return 1;
    WriteComponentReference(std::cout, registry);
    return 0;
}

int RunKeyList() {
    const std::vector<SavedKeyTable> keys = GameSavedKeys();
    const std::vector<std::string> errors = CheckSavedKeys(keys);
    for (const std::string& e : errors) std::fprintf(stderr, "saved keys: error: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    WriteSavedKeyList(std::cout, keys);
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
