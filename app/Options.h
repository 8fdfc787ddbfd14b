#pragma once
// The command line, read by one parser for both hosts: the game's options that every host
// takes, and those of the desktop window and of the headless runner. Every value is checked:
// a bad one is refused with a message naming the option, and the host exits 2.
#include <cstdint>
#include <string>

#include "packages/ad_sandbox/AdSandbox.h"

namespace hr {

struct GameOptions {
    std::string contentDir;  // default: the content/ folder of the source tree
    std::string savePath;    // default: $XDG_DATA_HOME/haulroad/progress.db
    std::string traceDir;    // the log and the analytics trace; default: the save's folder
    std::string scene;       // default: the first scene of the build
    int fps = 60;            // 1..1000
    std::uint64_t seed = 1;  // the ad sandbox's seed
    sandbox::Preset ads = sandbox::Preset::Fill;
    bool headless = false;
};

enum class Host { Desktop, Headless };

struct CommandLine {
    GameOptions game;
    // The headless runner's.
    std::string script;
    bool verbose = false;
    // The desktop's.
    std::string screenshot;  // --screenshot FILE: draw offscreen and save a PNG, no window
    double after = 0;        // --after SECONDS of game time before the screenshot (0..86400)
    bool fullscreen = false;
    bool softwareRenderer = false;  // --renderer software: never the accelerated one
    bool help = false;
};

/// Reads `argv` for `host` into `out`. Returns an empty string, or what is wrong (one line).
std::string ParseCommandLine(int argc, char** argv, Host host, CommandLine& out);

}  // namespace hr
