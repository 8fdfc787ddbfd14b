#pragma once
// The desktop game: an SDL2 window over the same loop the headless runner drives, and the
// screenshot mode that draws the game into a PNG with no display.
#include <string>

#include "app/Game.h"

namespace hr {

struct DesktopOptions {
    GameOptions game;
    std::string screenshot;  // --screenshot FILE: draw offscreen and save a PNG, no window
    double after = 0;        // --after SECONDS of game time before the screenshot is taken
    bool fullscreen = false;
    bool help = false;
};

/// Reads the desktop's command line into `out`. Returns an empty string, or what is wrong.
std::string ParseDesktopOptions(int argc, char** argv, DesktopOptions& out);

/// `haulroad [--content DIR] [--save PATH] [--scene NAME] [--fps N] [--seed N] [--fullscreen]
///           [--screenshot FILE --after SECONDS]`
int RunDesktop(int argc, char** argv);

/// Runs `after` seconds of game time at a fixed frame time, then draws the game offscreen and
/// writes a PNG. 0 on success.
int RunScreenshot(const DesktopOptions& options);

}  // namespace hr
