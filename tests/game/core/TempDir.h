#pragma once
// A fresh directory under the system's temp folder, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace hr::test {

struct TempDir {
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hr-core-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path;
};

}  // namespace hr::test
