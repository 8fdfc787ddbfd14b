#include "app/runner/Runner.h"

#include <cstdio>

#include "app/Game.h"

namespace hr {

int RunHeadless(int, char**) {
    std::fprintf(stderr, "haulroad: the headless runner is not built yet\n");
    return 2;
}

int RunCheck(const std::string& contentDir) {
    const auto errors = CheckContent(contentDir);
    for (const LoadError& e : errors) std::printf("%s\n", e.ToString().c_str());
    std::printf("%zu error(s)\n", errors.size());
    return errors.empty() ? 0 : 1;
}

}  // namespace hr
