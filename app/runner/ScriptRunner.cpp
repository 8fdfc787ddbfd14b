#include "app/runner/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/EventList.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptCommands.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

using Kind = ScriptCommand::Kind;

// Numbers match within a small tolerance (fields are floats); whole numbers exactly; strings,
// bools and object paths exactly; lists and records element by element.
bool SameValue(const json& got, const json& want) {
    if (got.is_number() && want.is_number()) {
        if (got.is_number_integer() && want.is_number_integer())
            return got.get<long long>() == want.get<long long>();
        const double a = got.get<double>(), b = want.get<double>();
        return std::fabs(a - b) <= 1e-4 * std::max({1.0, std::fabs(a), std::fabs(b)});
    }
    if (got.is_array() && want.is_array()) {
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (!SameValue(got[i], want[i])) return false;
        return true;
    }
    if (got.is_object() && want.is_object()) {
        if (got.size() != want.size()) return false;
        for (auto it = want.begin(); it != want.end(); ++it)
            if (!got.contains(it.key()) || !SameValue(got[it.key()], it.value())) return false;
        return true;
    }
    return got == want;
}

std::string Quote(const std::string& s) {
    return json(s).dump();
}

std::string YesNo(bool b) {
    return b ? "yes" : "no";
}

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
        if (type)
            for (const FieldInfo& f : type->fields)
                if (f.write) out << " " << f.name << "=" << FieldValue(f, *c, reg).dump();
        out << "\n";
    }
    for (const auto& ch : o.Children()) DumpObject(out, reg, *ch, depth + 1, false);
}

}  // namespace

void ApplyBeforeStart(const Script& script) {
    for (const ScriptCommand& c : script.commands) {
        if (c.AdvancesTime()) break;
        if (c.kind == Kind::DeviceMemory) Platform::Current().systemMemoryMB = static_cast<int>(c.count);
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

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, int fps)
    : engine_(engine), out_(out), fps_(fps > 0 ? fps : 60) {}

SceneObject* ScriptRunner::Find(const std::string& path) const {
    return engine_.scenes.Find(path);
}

std::string ScriptRunner::NotFound(const std::string& path) const {
    const Scene* s = engine_.scenes.Active();
    return "no object " + path + " in scene " + (s ? s->Name() : std::string("(none)")) +
           " or among the persistent objects";
}

RunExit ScriptRunner::Run(const Script& script) {
    script_ = &script;
    for (const ScriptCommand& cmd : script.commands) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%7.3fs] ", engine_.clock.unscaledTime);
        Outcome o;
        try {
            o = Execute(cmd);
        } catch (const std::exception& e) {
            o = {Result::Error, std::string("the game threw: ") + e.what()};
        }
        const std::string where = script.file + ":" + std::to_string(cmd.line);
        out_ << stamp << cmd.source;
        switch (o.result) {
            case Result::Done:
                if (!o.text.empty()) out_ << " -> " << o.text;
                break;
            case Result::Held:
                ++passed_;
                out_ << " -> ok" << (o.text.empty() ? "" : " (" + o.text + ")");
                break;
            case Result::Failed:
                ++failed_;
                out_ << " -> FAIL " << where << ": " << o.text;
                failures_.push_back(where + ": " + cmd.source + ": " + o.text);
                break;
            case Result::Error:
                out_ << " -> ERROR " << where << ": " << o.text << "\n";
                out_ << "stopped by a script error at " << where << "\n";
                out_ << passed_ << " passed, " << failed_ << " failed\n";
                out_.flush();
                error_ = where + ": error: " + o.text;
                return kScriptError;
        }
        out_ << "\n";
        if (cmd.kind == Kind::Dump) DumpTree(out_, engine_, cmd.path.empty() ? nullptr : Find(cmd.path));
    }
    if (!failures_.empty()) {
        out_ << "failures:\n";
        for (const std::string& f : failures_) out_ << "  " << f << "\n";
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    return failed_ > 0 ? kSomeFailed : kAllHeld;
}

ScriptRunner::Outcome ScriptRunner::Advance(long long frames) {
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
    if (ran < frames && frameBudget_ >= 0 && framesRun_ >= frameBudget_)
        note += " (the frame budget is spent)";
    if (Platform::Current().QuitRequested()) note += quitNoted_ ? " (the game has quit)" : "; the game quit";
    quitNoted_ = quitNoted_ || Platform::Current().QuitRequested();
    return {Result::Done, note};
}

ScriptRunner::Outcome ScriptRunner::Execute(const ScriptCommand& cmd) {
    switch (cmd.kind) {
        case Kind::Run:
            return Advance(std::llround(cmd.number * fps_));
        case Kind::Frames:
            return Advance(cmd.count);
        case Kind::Tap: {
            SceneObject* obj = Find(cmd.path);
            if (!obj) return {Result::Error, NotFound(cmd.path)};
            Button* b = obj->GetComponent<Button>();
            if (!b)
                return {Result::Error,
                        cmd.path + " has no Button to tap (press and release reach any object)"};
            SceneObject* blocker = nullptr;
            const TapResult r = ui::Tap(*b, &blocker);
            if (r == TapResult::Clicked) return {Result::Done, "clicked"};
            std::string why = TapResultText(r);
            if (r == TapResult::Blocked && blocker) why += " by " + blocker->Path();
            return {Result::Done, "ignored: " + why};
        }
        case Kind::Press: {
            SceneObject* obj = Find(cmd.path);
            if (!obj) return {Result::Error, NotFound(cmd.path)};
            SceneObject* blocker = nullptr;
            const PressResult r = ui::Press(*obj, &blocker);
            if (r == PressResult::Pressed) return {};
            std::string why = PressResultText(r);
            if (r == PressResult::Blocked && blocker) why += " by " + blocker->Path();
            return {Result::Done, "ignored: " + why};
        }
        case Kind::Release: {
            SceneObject* obj = Find(cmd.path);
            if (!obj) return {Result::Error, NotFound(cmd.path)};
            if (!obj->ActiveInHierarchy()) return {Result::Done, "ignored: object is not active"};
            ui::Release(*obj);
            return {};
        }
        case Kind::Key:
            engine_.input.SetKey(*KeyFromName(cmd.name), cmd.flag);
            return {};
        case Kind::Hold:
            engine_.input.SetPadAxis(*ControlFromName(cmd.name), static_cast<float>(cmd.number));
            return {};
        case Kind::Call: {
            SceneObject* obj = Find(cmd.path);
            if (!obj) return {Result::Error, NotFound(cmd.path)};
            return Call(cmd, *obj);
        }
        case Kind::DeviceMemory:
            Platform::Current().systemMemoryMB = static_cast<int>(cmd.count);
            return {Result::Done, started_ ? "" : "in place for start-up"};
        case Kind::AppBackground:
            Platform::Current().SetPaused(true);
            return {};
        case Kind::AppForeground:
            Platform::Current().SetPaused(false);
            return {};
        case Kind::Dump:
            if (!cmd.path.empty() && !Find(cmd.path)) return {Result::Error, NotFound(cmd.path)};
            return {};
        case Kind::Extension: {
            const ScriptCommands::Entry* e = ScriptCommands::Current().Find(cmd.name);
            if (!e) return {Result::Error, "command '" + cmd.name + "' is no longer available"};
            const ScriptOutcome o = e->run(cmd.args);
            switch (o.kind) {
                case ScriptOutcome::Ok:
                    return {cmd.IsExpectation() ? Result::Held : Result::Done, o.message};
                case ScriptOutcome::Failed:
                    return {Result::Failed, o.message};
                case ScriptOutcome::ScriptError:
                    return {Result::Error, o.message.empty() ? "usage: " + e->usage : o.message};
            }
            return {};
        }
        default:
            return Expect(cmd);
    }
}

ScriptRunner::Outcome ScriptRunner::Call(const ScriptCommand& cmd, SceneObject& obj) {
    // Resolved the way a scene file's event list is, so a script can do what a button can.
    std::vector<LoadError> errors;
    LoadContext ctx(engine_.registry, errors);
    ctx.file = script_->file;
    ctx.object = cmd.path;
    ctx.scene = engine_.scenes.Active();
    ctx.persistent = &engine_.scenes.Persistent();
    EventList list;
    list.calls.emplace_back();
    if (!ResolveCall(obj, cmd.name, cmd.hasValue ? &cmd.value.value : nullptr, list.calls.back(), ctx)) {
        std::string why;
        for (const LoadError& e : errors) why += (why.empty() ? "" : "; ") + e.message;
        return {Result::Error, why.empty() ? "cannot call " + cmd.name : why};
    }
    list.Invoke();
    return {};
}

ScriptRunner::Outcome ScriptRunner::Expect(const ScriptCommand& cmd) {
    auto check = [](bool held, std::string failure) {
        return held ? Outcome{Result::Held, {}} : Outcome{Result::Failed, std::move(failure)};
    };
    switch (cmd.kind) {
        case Kind::ExpectText: {
            SceneObject* obj = Find(cmd.path);
            if (!obj) return {Result::Error, NotFound(cmd.path)};
            const Text* t = obj->GetComponent<Text>();
            if (!t) return {Result::Error, cmd.path + " has no Text"};
            return check(t->text == cmd.value.text,
                         "expected " + Quote(cmd.value.text) + ", got " + Quote(t->text));
        }
        case Kind::ExpectActive: {
            SceneObject* obj = Find(cmd.path);
            if (!obj) return {Result::Error, NotFound(cmd.path)};
            const bool active = obj->ActiveInHierarchy();
            std::string got = YesNo(active);
            if (!active && obj->ActiveSelf())
                for (const SceneObject* p = obj->Parent(); p; p = p->Parent())
                    if (!p->ActiveSelf()) {
                        got += " (" + p->Path() + " is inactive)";
                        break;
                    }
            return check(active == cmd.flag, "expected active " + YesNo(cmd.flag) + ", got " + got);
        }
        case Kind::ExpectPref: {
            KeyValueStore& store = Store::Current();
            const bool has = store.HasKey(cmd.name);
            const std::string got = has ? std::to_string(store.GetInt(cmd.name, 0)) : "none";
            const bool held = cmd.flag ? !has : (has && store.GetInt(cmd.name, 0) == cmd.count);
            return check(held, "expected " + cmd.name + " = " +
                                   (cmd.flag ? "none" : std::to_string(cmd.count)) + ", got " + got);
        }
        case Kind::ExpectScene: {
            const Scene* s = engine_.scenes.Active();
            const std::string got = s ? s->Name() : "(none)";
            return check(got == cmd.name, "expected scene " + cmd.name + ", got " + got);
        }
        case Kind::ExpectLog:
            return check(Log::Contains(cmd.value.text),
                         "expected a log line containing " + Quote(cmd.value.text) + ", got none");
        case Kind::ExpectNoLog:
            for (const LogLine& l : Log::History())
                if (l.text.find(cmd.value.text) != std::string::npos)
                    return {Result::Failed, "expected no log line containing " + Quote(cmd.value.text) +
                                                ", got " + Quote(l.text)};
            return {Result::Held, {}};
        case Kind::ExpectField: {
            SceneObject* obj = Find(cmd.path);
            if (!obj) return {Result::Error, NotFound(cmd.path)};
            return ExpectField(cmd, *obj);
        }
        case Kind::ExpectUrl: {
            std::string all;
            for (const std::string& u : Platform::Current().OpenedUrls()) {
                if (u.find(cmd.value.text) != std::string::npos) return {Result::Held, {}};
                all += (all.empty() ? "" : ", ") + u;
            }
            return {Result::Failed, "expected an opened address containing " + Quote(cmd.value.text) +
                                        ", got " + (all.empty() ? "none" : all)};
        }
        case Kind::ExpectTimescale: {
            const double got = engine_.clock.timeScale;
            return check(std::fabs(got - cmd.number) <= 1e-6,
                         "expected time scale " + json(cmd.number).dump() + ", got " + json(got).dump());
        }
        default:
            return {Result::Error, "not an expectation"};
    }
}

ScriptRunner::Outcome ScriptRunner::ExpectField(const ScriptCommand& cmd, SceneObject& obj) {
    const auto dot = cmd.name.find('.');
    const std::string typeName = cmd.name.substr(0, dot), fieldName = cmd.name.substr(dot + 1);
    const ComponentType* type = engine_.registry.Find(typeName);
    if (!type) return {Result::Error, "unknown component type '" + typeName + "'"};
    const FieldInfo* field = type->FindField(fieldName);
    if (!field || !field->write) {
        std::string names;
        for (const FieldInfo& f : type->fields) names += (names.empty() ? "" : ", ") + f.name;
        return {Result::Error, typeName + " has no field '" + fieldName + "' (fields: " + names + ")"};
    }
    for (const auto& c : obj.Components())
        if (engine_.registry.TypeOf(*c) == type) {
            const json got = FieldValue(*field, *c, engine_.registry);
            if (SameValue(got, cmd.value.value)) return {Result::Held, {}};
            return {Result::Failed, "expected " + cmd.value.value.dump() + ", got " + got.dump()};
        }
    return {Result::Error, cmd.path + " has no " + typeName};
}

}  // namespace hr
