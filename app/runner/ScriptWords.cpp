// The runner's own words: time, input, calls, the built-in expectations, the device and dump.
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "app/runner/Script.h"
#include "app/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/EventList.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace hr {
namespace {

using json = nlohmann::json;
using Param = ScriptParam;

// A run longer than a day of game time, or more frames than that at the highest frame rate, is
// a typo, not a test; the bound also keeps the frame count within its integer.
constexpr double kMaxRunSeconds = 86400;
// At 1000 frames a second a day comes to 86,400,000 frames, well under the 2,147,483,647 a 32-bit
// int holds.
constexpr long long kMaxFrames = 86400LL * 1000;

// Done, Error and Check build the outcomes of the words below. An input that the game ignored
// still counts as Done, with the reason in the message.
ScriptOutcome Done(std::string message = {}) {
    return {ScriptOutcome::Ok, std::move(message)};
}
// For a line that cannot be carried out as written, such as a path with no object. An expectation
// that was tested and did not hold is Failed, through Check, so a report can tell a broken script
// from a broken game.
ScriptOutcome Error(std::string message) {
    return {ScriptOutcome::ScriptError, std::move(message)};
}
// Callers build the failure text whether or not the check held, so building it must work in both
// cases; when it held, the text is dropped.
ScriptOutcome Check(bool held, std::string failure) {
    return held ? ScriptOutcome{} : ScriptOutcome{ScriptOutcome::Failed, std::move(failure)};
}

// Numbers match within a small tolerance (fields are floats); whole numbers exactly; strings,
// bools and object paths exactly; lists and records element by element.
bool SameValue(const json& got, const json& want) {
    // A whole number against a fraction falls through to the tolerant comparison, so a script's 3
    // matches a field holding 3.0.
    if (got.is_number() && want.is_number()) {
        if (got.is_number_integer() && want.is_number_integer())
            return got.get<long long>() == want.get<long long>();
        const double a = got.get<double>(), b = want.get<double>();
        // The tolerance is absolute near zero and relative above 1: 0.1 stored as a float reads
        // back as about 0.10000000149 and matches 0.1, while at 2000 a difference of up to 0.2
        // passes.
        return std::fabs(a - b) <= 1e-4 * std::max({1.0, std::fabs(a), std::fabs(b)});
    }
    if (got.is_array() && want.is_array()) {
        // Equal sizes are needed first: the loop indexes both lists by the length of got, and a
        // list that merely begins like the other must not match.
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (!SameValue(got[i], want[i])) return false;
        return true;
    }
    if (got.is_object() && want.is_object()) {
        // With equal sizes, finding each wanted key in got also proves that got has no extra ones,
        // so one pass is enough.
        if (got.size() != want.size()) return false;
        for (auto it = want.begin(); it != want.end(); ++it)
            if (!got.contains(it.key()) || !SameValue(got[it.key()], it.value())) return false;
        return true;
    }
    // Reached by strings, bools and nulls, and by values of different kinds, such as a number
    // against a string, which compare unequal.
    return got == want;
}

// Dumping as JSON adds the quotes and escapes quotes and line breaks inside the text, so a failure
// message stays on one line and shows where the text ends.
std::string Quote(const std::string& s) {
    return json(s).dump();
}

std::string YesNo(bool b) {
    return b ? "yes" : "no";
}

// Throws rather than returning an outcome, so callers can go on with a plain reference. Words that
// must work with no game running, such as the log expectations, have to stay clear of it.
Engine& EngineOf(ScriptHost& host) {
    Engine* e = host.GetEngine();
    if (!e) throw std::runtime_error("no game is running");
    return *e;
}

// Used by OnObject and dump, so both give the same message. With no active scene the name reads
// (none).
std::string NotFound(Engine& engine, const std::string& path) {
    const Scene* s = engine.scenes.Active();
    return "no object " + path + " in scene " + (s ? s->Name() : std::string("(none)")) +
           " or among the persistent objects";
}

// Runs `f(object)` on the object at args[0], or says that there is none.
template <class F>
ScriptOutcome OnObject(const ScriptArgs& args, ScriptHost& host, F&& f) {
    // Having no engine throws here, before the path is looked at. The object is looked up anew on
    // each run of the word, so no reference is kept from one script line to the next.
    Engine& engine = EngineOf(host);
    SceneObject* obj = engine.scenes.Find(args[0].text);
    if (!obj) return Error(NotFound(engine, args[0].text));
    return f(engine, *obj);
}

// A bare word with a dot inside: COMPONENT.FIELD.
Param DottedName(std::string name, std::string refusal) {
    // A custom check returns an empty string to accept the argument and the refusal text
    // otherwise. The refusal is moved into the lambda because the check runs after this function
    // has returned.
    return Param::Custom(std::move(name), [refusal = std::move(refusal)](ScriptArg& a) {
        // Splits at the first dot and wants something on both sides: Text.text passes, while Text,
        // .text and Text. are refused. ExpectField relies on this and does not look for a missing
        // dot again.
        const auto dot = a.text.find('.');
        if (a.form != ScriptForm::Bare || dot == std::string::npos || dot == 0 || dot + 1 == a.text.size())
            return refusal + ", got " + a.text;
        return std::string();
    });
}

// Both words come down to RunFrames and are the ones in this file marked advancesTime. The seconds
// given to run become frames by rounding to the nearest: at 60 frames a second 0.5 gives 30
// frames, and 0.008 gives 0.48 and so none.
void AddTimeWords(ScriptCommands& words) {
    words.Add(
        {.word = "run",
         .params = {Param::Number("SECONDS", 0, kMaxRunSeconds, "a number of seconds")},
         .run = [](const ScriptArgs& a,
                   ScriptHost& host) { return Done(host.RunFrames(std::llround(a[0].number * host.Fps()))); },
         .advancesTime = true});
    words.Add({.word = "frames",
               .params = {Param::Whole("N", 0, kMaxFrames, "a whole number")},
               .run = [](const ScriptArgs& a, ScriptHost& host) { return Done(host.RunFrames(a[0].whole)); },
               .advancesTime = true});
}

// These words send input and report what became of it. Input that the game ignores is still Done,
// so a script that depends on the effect has to follow up with an expect line.
void AddInputWords(ScriptCommands& words) {
    words.Add({.word = "tap", .params = {Param::Path()}, .run = [](const ScriptArgs& a, ScriptHost& host) {
                   return OnObject(a, host, [&](Engine&, SceneObject& obj) {
                       Button* b = obj.GetComponent<Button>();
                       if (!b)
                           return Error(a[0].text +
                                        " has no Button to tap (press and release reach any object)");
                       // Tap can name the object in the way through this pointer. It may stay null
                       // even when the result is Blocked, hence the double test before its path is
                       // used.
                       SceneObject* blocker = nullptr;
                       const TapResult r = ui::Tap(*b, &blocker);
                       if (r == TapResult::Clicked) return Done("clicked");
                       std::string why = TapResultText(r);
                       if (r == TapResult::Blocked && blocker) why += " by " + blocker->Path();
                       return Done("ignored: " + why);
                   });
               }});
    // Needs no Button, unlike tap: the press goes to the object itself. It does not let go again;
    // that takes a release line.
    words.Add({.word = "press", .params = {Param::Path()}, .run = [](const ScriptArgs& a, ScriptHost& host) {
                   return OnObject(a, host, [](Engine&, SceneObject& obj) {
                       SceneObject* blocker = nullptr;
                       const PressResult r = ui::Press(obj, &blocker);
                       if (r == PressResult::Pressed) return Done();
                       std::string why = PressResultText(r);
                       if (r == PressResult::Blocked && blocker) why += " by " + blocker->Path();
                       return Done("ignored: " + why);
                   });
               }});
    words.Add(
        {.word = "release", .params = {Param::Path()}, .run = [](const ScriptArgs& a, ScriptHost& host) {
             return OnObject(a, host, [](Engine&, SceneObject& obj) {
                 // The answer is worked out here because nothing is read back from Release,
                 // whereas press gets its reason from the PressResult.
                 if (!obj.ActiveInHierarchy()) return Done("ignored: object is not active");
                 ui::Release(obj);
                 return Done();
             });
         }});
    // The name is turned into a key while the argument is checked and left in a.whole, so the run
    // step just casts it back. A wrong name is refused with the list of known ones before the word
    // runs.
    words.Add({.word = "key",
               .params = {Param::Custom("NAME",
                                        [](ScriptArg& a) {
                                            const auto k = KeyFromName(a.text);
                                            if (!k)
                                                return "unknown key '" + a.text + "' (" + KeyNames() + ")";
                                            a.whole = static_cast<long long>(*k);
                                            return std::string();
                                        }),
                          Param::Choice({"down", "up"})},
               .run = [](const ScriptArgs& a, ScriptHost& host) {
                   // The second argument holds the index of the choice, so down is 0 and gives
                   // true. Swapping the order in Param::Choice would turn the word round.
                   EngineOf(host).input.SetKey(static_cast<Key>(a[0].whole), a[1].whole == 0);
                   return Done();
               }});
    // Resolves the control the way key does, through a.whole. The value stays on the axis when the
    // word ends; a script centres it again with a value of 0.
    words.Add(
        {.word = "hold",
         .params = {Param::Custom("CONTROL",
                                  [](ScriptArg& a) {
                                      const auto c = ControlFromName(a.text);
                                      if (!c)
                                          return "unknown control '" + a.text + "' (" + ControlNames() + ")";
                                      a.whole = static_cast<long long>(*c);
                                      return std::string();
                                  }),
                    Param::Number("VALUE", -1, 1, "a value").Refusal("hold takes a value from -1 to 1")},
         .run = [](const ScriptArgs& a, ScriptHost& host) {
             EngineOf(host).input.SetPadAxis(static_cast<Control>(a[0].whole),
                                             static_cast<float>(a[1].number));
             return Done();
         }});
}

// Builds an event list of one call, resolves it against the object and invokes it. Nothing is
// invoked if resolving fails, so a bad operation or argument leaves the game as it was.
ScriptOutcome Call(const ScriptArgs& a, ScriptHost& host) {
    return OnObject(a, host, [&](Engine& engine, SceneObject& obj) {
        // Resolved the way a scene file's event list is, so a script can do what a button can.
        std::vector<LoadError> errors;
        // The context is built on errors, which is read after ResolveCall, so the vector is
        // declared first and outlives it.
        LoadContext ctx(engine.registry, errors);
        ctx.file = host.File();
        ctx.object = a[0].text;
        ctx.scene = engine.scenes.Active();
        ctx.persistent = &engine.scenes.Persistent();
        // Kept in a local because ResolveCall gets a pointer into it. An argument left out is
        // passed as a null pointer, which keeps it distinct from one that was given with an empty
        // value.
        const ScriptValue arg = a[2].given ? ValueOf(a[2]) : ScriptValue{};
        EventList list;
        // The empty entry has to exist first: ResolveCall fills it in place through
        // list.calls.back().
        list.calls.emplace_back();
        if (!ResolveCall(obj, a[1].text, a[2].given ? &arg.value : nullptr, list.calls.back(), ctx)) {
            std::string why;
            // Several load errors are joined with semicolons into one message; if resolving failed
            // without recording one, the plain text below stands in.
            for (const LoadError& e : errors) why += (why.empty() ? "" : "; ") + e.message;
            return Error(why.empty() ? "cannot call " + a[1].text : why);
        }
        list.Invoke();
        return Done();
    });
}

// Finds the component type, then its field, then the component on the object, and compares the
// value as JSON. A missing link in that chain is a script error; just a differing value counts as
// a failed expectation.
ScriptOutcome ExpectField(const ScriptArgs& a, ScriptHost& host) {
    return OnObject(a, host, [&](Engine& engine, SceneObject& obj) {
        const std::string& name = a[1].text;
        const auto dot = name.find('.');
        // The field name is all that follows the first dot, so A.b.c asks type A for a field named
        // b.c.
        const std::string typeName = name.substr(0, dot), fieldName = name.substr(dot + 1);
        const ComponentType* type = engine.registry.Find(typeName);
        if (!type) return Error("unknown component type '" + typeName + "'");
        const FieldInfo* field = type->FindField(fieldName);
        // A field that has no write is treated as if it did not exist, since its value is to be
        // turned into JSON for the comparison.
        if (!field || !field->write) {
            std::string names;
            for (const FieldInfo& f : type->fields) names += (names.empty() ? "" : ", ") + f.name;
            return Error(typeName + " has no field '" + fieldName + "' (fields: " + names + ")");
        }
        const json want = ValueOf(a[2]).value;
        // The first component of this type decides. If the object has two, the second is not
        // looked at.
        for (const auto& c : obj.Components())
            if (engine.registry.TypeOf(*c) == type) {
                const json got = FieldValue(*field, *c, engine.registry);
                return Check(SameValue(got, want), "expected " + want.dump() + ", got " + got.dump());
            }
        return Error(a[0].text + " has no " + typeName);
    });
}

// The check here covers the shape alone: one bare, non-empty word, or the usage line comes back.
// Whether the component and operation exist is settled by ResolveCall when the word runs, as that
// needs the object.
void AddCallWords(ScriptCommands& words) {
    const std::string usage = "usage: call PATH COMPONENT.OPERATION [ARG]";
    words.Add({.word = "call",
               .params = {Param::Path(),
                          Param::Custom("COMPONENT.OPERATION",
                                        [usage](ScriptArg& a) {
                                            return a.form == ScriptForm::Bare && !a.text.empty()
                                                       ? std::string()
                                                       : usage;
                                        }),
                          Param::Value("ARG").Optional()},
               .run = Call});
}

void AddExpectations(ScriptCommands& words) {
    words.Add({.word = "expect text",
               .params = {Param::Path(), Param::Value("\"TEXT\"")},
               .run = [](const ScriptArgs& a, ScriptHost& host) {
                   return OnObject(a, host, [&](Engine&, SceneObject& obj) {
                       const Text* t = obj.GetComponent<Text>();
                       if (!t) return Error(a[0].text + " has no Text");
                       // Compares the whole text exactly, with case and spaces; a part of it is
                       // not enough, unlike the log and url words.
                       return Check(t->text == a[1].text,
                                    "expected " + Quote(a[1].text) + ", got " + Quote(t->text));
                   });
               }});
    words.Add({.word = "expect active",
               .params = {Param::Path(), Param::Choice({"yes", "no"})},
               .run = [](const ScriptArgs& a, ScriptHost& host) {
                   return OnObject(a, host, [&](Engine&, SceneObject& obj) {
                       const bool want = a[1].whole == 0;
                       const bool active = obj.ActiveInHierarchy();
                       std::string got = YesNo(active);
                       // An object that is switched on itself but inactive must have an inactive
                       // ancestor. The walk stops at the nearest one and names it, as in: expected
                       // active yes, got no (Canvas/Menu is inactive).
                       if (!active && obj.ActiveSelf())
                           for (const SceneObject* p = obj.Parent(); p; p = p->Parent())
                               if (!p->ActiveSelf()) {
                                   got += " (" + p->Path() + " is inactive)";
                                   break;
                               }
                       return Check(active == want, "expected active " + YesNo(want) + ", got " + got);
                   });
               }});
    words.Add({.word = "expect scene",
               .params = {Param::Value("NAME")},
               .run = [](const ScriptArgs& a, ScriptHost& host) {
                   const Scene* s = EngineOf(host).scenes.Active();
                   // With no active scene the comparison is against (none), so the word fails with
                   // a readable message instead of reading a null scene.
                   const std::string got = s ? s->Name() : "(none)";
                   return Check(got == a[0].text, "expected scene " + a[0].text + ", got " + got);
               }});
    words.Add({.word = "expect log",
               .params = {Param::Value("\"TEXT\"")},
               .run = [](const ScriptArgs& a, ScriptHost&) {
                   return Check(Log::Contains(a[0].text),
                                "expected a log line containing " + Quote(a[0].text) + ", got none");
               }});
    words.Add({.word = "expect nolog",
               .params = {Param::Value("\"TEXT\"")},
               .run = [](const ScriptArgs& a, ScriptHost&) {
                   // Looks through the whole history, so a line logged long before this point of
                   // the script fails it too. The first match is quoted in full to show where the
                   // text came from.
                   for (const LogLine& l : Log::History())
                       if (l.text.find(a[0].text) != std::string::npos)
                           return Check(false, "expected no log line containing " + Quote(a[0].text) +
                                                   ", got " + Quote(l.text));
                   return Check(true, {});
               }});
    words.Add({.word = "expect field",
               .params = {Param::Path(),
                          DottedName("COMPONENT.FIELD", "expect field names the field as COMPONENT.FIELD"),
                          Param::Value("VALUE")},
               .run = ExpectField});
    words.Add({.word = "expect url",
               .params = {Param::Value("\"TEXT\"")},
               .run = [](const ScriptArgs& a, ScriptHost&) {
                   // Collects the addresses passed over so that a failure can list them; a match
                   // returns at once and the list is dropped.
                   std::string all;
                   for (const std::string& u : Platform::Current().OpenedUrls()) {
                       if (u.find(a[0].text) != std::string::npos) return Check(true, {});
                       all += (all.empty() ? "" : ", ") + u;
                   }
                   return Check(false, "expected an opened address containing " + Quote(a[0].text) +
                                           ", got " + (all.empty() ? "none" : all));
               }});
    words.Add({.word = "expect timescale",
               .params = {Param::Number("X", 0, 1e6, "a number")},
               .run = [](const ScriptArgs& a, ScriptHost& host) {
                   const double got = EngineOf(host).clock.timeScale;
                   // The numbers are printed through json because that gives the shortest form,
                   // 0.5 rather than 0.500000.
                   return Check(
                       std::fabs(got - a[0].number) <= 1e-6,
                       "expected time scale " + json(a[0].number).dump() + ", got " + json(got).dump());
               }});
}

// Memory and the app state are set on the current Platform, without going through the engine, so
// they do not need a running game; dump does.
void AddDeviceWords(ScriptCommands& words) {
    words.Add(
        {.word = "device memory",
         .params = {Param::Whole("MB", 1, std::numeric_limits<int>::max(), "a whole number of megabytes")},
         .run =
             [](const ScriptArgs& a, ScriptHost& host) {
                 // Both run and prepare set the same value, and prepare gets no host, so it can
                 // act without a game. The upper bound on the parameter keeps the cast to int in
                 // range.
                 Platform::Current().systemMemoryMB = static_cast<int>(a[0].whole);
                 return Done(host.Started() ? "" : "in place for start-up");
             },
         .prepare =
             [](const ScriptArgs& a) { Platform::Current().systemMemoryMB = static_cast<int>(a[0].whole); }});
    words.Add({.word = "app",
               .params = {Param::Choice({"background", "foreground"})},
               .run = [](const ScriptArgs& a, ScriptHost&) {
                   Platform::Current().SetPaused(a[0].whole == 0);
                   return Done();
               }});
    words.Add({.word = "dump",
               .params = {Param::Path().Optional()},
               .run = [](const ScriptArgs& a, ScriptHost& host) {
                   Engine& engine = EngineOf(host);
                   const SceneObject* obj = nullptr;
                   // The assignment inside the test is deliberate: a path that was given but not
                   // found is an error, while with no path obj stays null and goes to DumpTree
                   // that way.
                   if (a[0].given && !(obj = engine.scenes.Find(a[0].text)))
                       return Error(NotFound(engine, a[0].text));
                   std::ostringstream tree;
                   DumpTree(tree, engine, obj);
                   ScriptOutcome o;
                   o.detail = tree.str();
                   return o;
               }});
}

}  // namespace

// The one function here visible outside the file. The groups share no state and get their host on
// each run, so a new word just needs adding to one of them, under a name not yet taken.
void AddRunnerWords(ScriptCommands& words) {
    AddTimeWords(words);
    AddInputWords(words);
    AddCallWords(words);
    AddExpectations(words);
    AddDeviceWords(words);
}

}  // namespace hr
