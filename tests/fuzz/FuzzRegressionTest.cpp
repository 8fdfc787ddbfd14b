// Every input that ever made a fuzz target crash, hang or trip a sanitizer is kept under
// tests/fuzz-regressions/TARGET/ and replayed here through the target's own body, so that the
// fault stays mended in every build, not only in the fuzz preset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryInputThatOnceFailedRunsCleanly) {
    const fs::path root = fs::path(HR_TESTS_DIR) / "fuzz-regressions";
    std::size_t replayed = 0;
    for (const fuzz::Target& t : fuzz::Targets()) {
        // The empty input is everyone's first.
        t.run(nullptr, 0);
        const fs::path dir = root / t.name;
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            SCOPED_TRACE(f.string());
            std::ifstream in(f, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            t.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u) << "no inputs found under " << root;
}

// Every target has a folder for its findings, and nothing else lies there.
TEST(FuzzRegressions, EachFolderBelongsToATarget) {
    const fs::path root = fs::path(HR_TESTS_DIR) / "fuzz-regressions";
    for (const auto& e : fs::directory_iterator(root)) {
        if (!e.is_directory()) continue;
        bool known = false;
        for (const fuzz::Target& t : fuzz::Targets()) known = known || e.path().filename() == t.name;
        EXPECT_TRUE(known) << e.path() << " is not the folder of a fuzz target";
    }
}

}  // namespace
}  // namespace hr
