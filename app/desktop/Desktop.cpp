#include "app/desktop/Desktop.h"

#include <cstdio>

namespace hr {

int RunDesktop(int, char**) {
    std::fprintf(
        stderr,
        "haulroad: the desktop window is not built yet; run headless with --headless --script FILE\n");
    return 1;
}

}  // namespace hr
