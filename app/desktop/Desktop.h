#pragma once
// The desktop game: an SDL2 window over the same loop the headless runner drives.

namespace hr {

int RunDesktop(int argc, char** argv);

}  // namespace hr
