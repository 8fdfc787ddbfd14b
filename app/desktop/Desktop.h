#pragma once
// The desktop game: an SDL2 window over the same loop the headless runner drives, and the
// screenshot mode that draws the game into a PNG with no display.
#include <string>

#include "app/Game.h"

namespace hr {

/// `haulroad [--content DIR] [--save PATH] [--scene NAME] [--fps N] [--seed N] [--fullscreen]
///           [--ads fill|none|flaky] [--screenshot FILE --after SECONDS]`; the options are read
/// by the parser the runner uses too (app/Options.h).
int RunDesktop(int argc, char** argv);

/// Runs `after` seconds of game time at a fixed frame time, then draws the game offscreen and
/// writes a PNG. 0 on success.
int RunScreenshot(const CommandLine& options);

}  // namespace hr
