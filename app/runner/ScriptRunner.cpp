/*
 * Carries out a parsed script against the engine and writes what happened, and prints object trees
 * as text. Run takes the lines in order and calls each word's function with the runner as its
 * host; words that let time pass come back through RunFrames, which steps the engine by a fixed
 * time. Failed expectations are counted and the run goes on, while a script error or an exception
 * ends it. Preparation is a separate pass over the same lines, made before the scene starts.
 */
#include "app/runner/ScriptRunner.h"

#include <cstdio>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace hr {
namespace {

using json = nlohmann::json;

// Writes one object, its components and then its children, each level two spaces deeper. Only the
// top object shows its full path, as the indentation gives the rest. Placement is written only
// where it differs from the default (position 0, rotation 0, scale 1), which keeps the dump short.
void DumpObject(std::ostream& out, const Registry& reg, const SceneObject& o, int depth, bool fullPath) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out << indent << (fullPath ? o.Path() : o.name) << "  ";
    if (!o.ActiveSelf())
        out << "[inactive]";
    else if (!o.ActiveInHierarchy())
        out << "[active, under an inactive parent]";
    else
        out << "[active]";
    if (o.tag != "Untagged") out << " tag=" << o.tag;
    // Only noted on a root, so it is not repeated on the objects below it.
    if (!o.Parent() && o.IsPersistent()) out << " persistent";
    const Transform& t = o.transform;
    if (t.localPosition.x != 0 || t.localPosition.y != 0)
        out << " position=" << json::array({t.localPosition.x, t.localPosition.y}).dump();
    if (t.localRotation != 0) out << " rotation=" << json(t.localRotation).dump();
    if (t.localScale.x != 1 || t.localScale.y != 1)
        out << " scale=" << json::array({t.localScale.x, t.localScale.y}).dump();
    out << "\n";
    for (const auto& c : o.Components()) {
        const ComponentType* type = reg.TypeOf(*c);
        out << indent << "  - " << reg.NameOf(*c);
        if (!c->Enabled()) out << " (disabled)";
        // A component without a registered type gets its name alone; fields without a write
        // function are left out.
        if (type)
            for (const FieldInfo& f : type->fields)
                if (f.write) out << " " << f.name << "=" << FieldValue(f, *c, reg).dump();
        out << "\n";
    }
    for (const auto& ch : o.Children()) DumpObject(out, reg, *ch, depth + 1, false);
}

}  // namespace

// The lines prepared here are not used up: Run still carries them out in their turn.
void ApplyBeforeStart(const Script& script) {
    for (const ScriptLine& l : script.lines) {
        if (l.word->advancesTime) break;
        if (l.word->prepare) l.word->prepare(l.args);
    }
}

void DumpTree(std::ostream& out, const Engine& engine, const SceneObject* obj) {
    if (obj) {
        DumpObject(out, engine.registry, *obj, 1, true);
        return;
    }
    const Scene* active = engine.scenes.Active();
    out << "  scene " << (active ? active->Name() : std::string("(none)")) << ":\n";
    if (active)
        for (const auto& r : active->Roots()) DumpObject(out, engine.registry, *r, 2, true);
    const Scene& persistent = engine.scenes.Persistent();
    if (!persistent.Roots().empty()) {
        out << "  persistent objects:\n";
        for (const auto& r : persistent.Roots()) DumpObject(out, engine.registry, *r, 2, true);
    }
}

// A rate of zero or less becomes 60, so the frame time 1 / fps_ is always finite and positive.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, int fps)
    : engine_(engine), out_(out), fps_(fps > 0 ? fps : 60) {}

// Keeps a pointer to the script for File(), so the script must outlive later calls to that. The
// counts and failures are not reset, so a second Run on the same runner adds to them.
RunExit ScriptRunner::Run(const Script& script) {
    script_ = &script;
    for (const ScriptLine& line : script.lines) {
        char stamp[32];
        // Taken before the command runs, so the stamp is when the line began: a first line that
        // runs two seconds is still marked 0.000.
        std::snprintf(stamp, sizeof stamp, "[%7.3fs] ", engine_.clock.unscaledTime);
        ScriptOutcome o;
        try {
            o = line.word->run(line.args, *this);
        } catch (const std::exception& e) {
            // An exception stops the run like any script error, so the transcript still gets its
            // place and the closing counts.
            o = {ScriptOutcome::ScriptError, std::string("the game threw: ") + e.what()};
        }
        const std::string where = script.file + ":" + std::to_string(line.line);
        out_ << stamp << line.source;
        switch (o.kind) {
            case ScriptOutcome::Ok:
                if (line.word->IsExpectation()) {
                    ++passed_;
                    out_ << " -> ok" << (o.message.empty() ? "" : " (" + o.message + ")");
                } else if (!o.message.empty()) {
                    out_ << " -> " << o.message;
                }
                break;
            case ScriptOutcome::Failed:
                ++failed_;
                out_ << " -> FAIL " << where << ": " << o.message;
                // Kept as well as printed, to be listed again together at the end.
                failures_.push_back(where + ": " + line.source + ": " + o.message);
                break;
            case ScriptOutcome::ScriptError: {
                // A word may fail without a message; its usage text then serves as the reason.
                const std::string why = o.message.empty() ? "usage: " + line.word->Usage() : o.message;
                out_ << " -> ERROR " << where << ": " << why << "\n";
                out_ << "stopped by a script error at " << where << "\n";
                out_ << passed_ << " passed, " << failed_ << " failed\n";
                out_.flush();
                error_ = where + ": error: " + why;
                return kScriptError;
            }
        }
        out_ << "\n" << o.detail;
    }
    if (!failures_.empty()) {
        out_ << "failures:\n";
        for (const std::string& f : failures_) out_ << "  " << f << "\n";
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    return failed_ > 0 ? kSomeFailed : kAllHeld;
}

// Runs up to `frames` frames and returns a note of how many ran. With a budget of 100 and 90
// already run, a call for 30 runs 10 and notes that the budget is spent.
std::string ScriptRunner::RunFrames(long long frames) {
    // A game that asked to quit runs no more frames, as a window would close; what the script
    // expects after that is checked on the state it quit in.
    const double dt = 1.0 / fps_;
    long long ran = 0;
    while (ran < frames && !Platform::Current().QuitRequested() &&
           (frameBudget_ < 0 || framesRun_ < frameBudget_)) {
        engine_.Frame(dt);
        started_ = true;
        ++ran;
        ++framesRun_;
    }
    std::string note = std::to_string(ran) + (ran == 1 ? " frame" : " frames");
    // Only said when the call was cut short; one that ends exactly on the budget gets the plain
    // count.
    if (ran < frames && frameBudget_ >= 0 && framesRun_ >= frameBudget_)
        note += " (the frame budget is spent)";
    // The first call to see the quit reports it as news; later ones say the game has already quit,
    // which explains their 0 frames.
    if (Platform::Current().QuitRequested()) note += quitNoted_ ? " (the game has quit)" : "; the game quit";
    quitNoted_ = quitNoted_ || Platform::Current().QuitRequested();
    return note;
}

}  // namespace hr
