// haulroad: the desktop game, the headless runner (--headless --script FILE), the content
// checker (check [DIR]), the component reference (check --list) and the list of saved keys
// (check --keys).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Game.h"
#include "app/desktop/Desktop.h"
#include "app/runner/Runner.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0) {
        if (argc >= 3 && std::strcmp(argv[2], "--list") == 0) return hr::RunList();
        if (argc >= 3 && std::strcmp(argv[2], "--keys") == 0) return hr::RunKeyList();
        return hr::RunCheck(argc >= 3 ? argv[2] : hr::DefaultContentDir());
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) return hr::RunHeadless(argc, argv);
    return hr::RunDesktop(argc, argv);
}
