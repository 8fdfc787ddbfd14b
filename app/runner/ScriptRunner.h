#pragma once
// Runs a parsed script against a live engine, one line at a time, and writes the transcript:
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

/// Applies what must be in place before the first scene starts: the lines with something to
/// prepare (`device memory`) that come before the first `run` or `frames`.
void ApplyBeforeStart(const Script& script);

/// Writes the object tree under `obj` (or the live scene and the persistent objects when null):
/// active flags, tags, placement and every component's fields, texts included.
void DumpTree(std::ostream& out, const Engine& engine, const SceneObject* obj);

class ScriptRunner : public ScriptHost {
  public:
    ScriptRunner(Engine& engine, std::ostream& out, int fps = 60);

    /// Runs every line in order. Returns kAllHeld, kSomeFailed, or kScriptError when a line
    /// could not be carried out (no such object, an operation that does not fit); that stops the run.
    RunExit Run(const Script& script);

    /// At most `frames` frames in the whole run; later time commands run none (tools that feed
    /// the runner scripts they did not write, such as the fuzzer, keep every run short).
    void SetFrameBudget(long long frames) { frameBudget_ = frames; }

    int Passed() const { return passed_; }
    int Failed() const { return failed_; }
    /// After kScriptError: "file:line: error: why", for stderr.
    const std::string& Error() const { return error_; }

    // ScriptHost: what the lines of the script reach.
    Engine* GetEngine() override { return &engine_; }
    int Fps() const override { return fps_; }
    std::string RunFrames(long long frames) override;
    bool Started() const override { return started_; }
    std::string File() const override { return script_ ? script_->file : std::string(); }

  private:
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
