#pragma once
// Runs a parsed script against a live engine, one command at a time, and writes the transcript:
// one line per command with the time since start-up, `ok` or `FAIL file:line: ...` for each
// expectation, and the closing line `N passed, M failed`.
#include <ostream>
#include <string>
#include <vector>

#include "app/runner/Script.h"

namespace hr {

class Engine;
class SceneObject;

/// What a run comes to, as the process's exit code.
enum RunExit { kAllHeld = 0, kSomeFailed = 1, kScriptError = 2 };

/// Applies what must be in place before the first scene starts: `device memory` lines that come
/// before the first `run` or `frames`.
void ApplyBeforeStart(const Script& script);

/// Writes the object tree under `obj` (or the live scene and the persistent objects when null):
/// active flags, tags, placement and every component's fields, texts included.
void DumpTree(std::ostream& out, const Engine& engine, const SceneObject* obj);

class ScriptRunner {
  public:
    ScriptRunner(Engine& engine, std::ostream& out, int fps = 60);

    /// Runs every command in order. Returns kAllHeld, kSomeFailed, or kScriptError when a command
    /// could not be carried out (no such object, an operation that does not fit); that stops the run.
    RunExit Run(const Script& script);

    /// At most `frames` frames in the whole run; later time commands run none (tools that feed
    /// the runner scripts they did not write, such as the fuzzer, keep every run short).
    void SetFrameBudget(long long frames) { frameBudget_ = frames; }

    int Passed() const { return passed_; }
    int Failed() const { return failed_; }
    /// After kScriptError: "file:line: error: why", for stderr.
    const std::string& Error() const { return error_; }

  private:
    enum class Result { Done, Held, Failed, Error };
    struct Outcome {
        Result result = Result::Done;
        std::string text;  // after "->" in the transcript; for Failed/Error, what went wrong
    };

    Outcome Execute(const ScriptCommand& cmd);
    Outcome Advance(long long frames);
    Outcome Expect(const ScriptCommand& cmd);
    Outcome ExpectField(const ScriptCommand& cmd, SceneObject& obj);
    Outcome Call(const ScriptCommand& cmd, SceneObject& obj);
    SceneObject* Find(const std::string& path) const;
    std::string NotFound(const std::string& path) const;

    Engine& engine_;
    std::ostream& out_;
    int fps_;
    const Script* script_ = nullptr;
    bool started_ = false;  // a frame has run
    bool quitNoted_ = false;
    long long frameBudget_ = -1;  // -1: none
    long long framesRun_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    std::vector<std::string> failures_;
    std::string error_;
};

}  // namespace hr
