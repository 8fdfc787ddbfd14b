// Writes the fuzzers' dictionaries into DIR: scene.dict (for the scene targets) and
// script.dict (for the script targets), from the names registered now, so they never go stale.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_dictionaries DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::pair<const char*, std::vector<std::string>> files[] = {
        {"scene.dict", hr::fuzz::SceneWords()},
        {"script.dict", hr::fuzz::ScriptWords()},
    };
    for (const auto& [name, lines] : files) {
        std::ofstream out(dir / name);
        for (const std::string& l : lines) out << l << "\n";
        if (!out) {
            std::fprintf(stderr, "fuzz_dictionaries: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
        std::printf("%s: %zu words\n", (dir / name).c_str(), lines.size());
    }
    return 0;
}
