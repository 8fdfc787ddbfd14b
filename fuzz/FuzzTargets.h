#pragma once
// What each fuzz target does with one input, apart from libFuzzer so that the normal test
// suite can replay every input that ever crashed (tests/fuzz-regressions/TARGET/) through the
// very same code. Each runs in a session context of its own and throws nothing; a fault is a
// crash, a sanitizer report or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hr::fuzz {

/// A scene file as `check` loads it, with every game type registered, as if it were
/// content/scenes/Fuzz.json of the shipped content (so its includes and prefabs reach real files).
void SceneCheck(const std::uint8_t* data, std::size_t size);
/// The same scene, when it loads, made the live scene and run for 30 frames.
void SceneRun(const std::uint8_t* data, std::size_t size);
/// A script through the runner's parser, with every library's words known.
void ScriptParse(const std::uint8_t* data, std::size_t size);
/// A script run headless on the shipped content, within a budget of frames.
void HeadlessRun(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // as in fuzz_NAME and tests/fuzz-regressions/NAME/
    void (*run)(const std::uint8_t*, std::size_t);
};
/// Every target, for the replay test and the dictionary writer.
const std::vector<Target>& Targets();

/// The words worth trying in scene files (JSON keys, every registered type, field, operation
/// and enumeration value, prefab files) and in scripts (commands, keys, controls, library words,
/// every object path of the shipped scenes), as libFuzzer dictionary lines.
std::vector<std::string> SceneWords();
std::vector<std::string> ScriptWords();

}  // namespace hr::fuzz
