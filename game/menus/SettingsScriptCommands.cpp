/*
 * Registers four expectation words, each a parameter list plus a lambda that reads one live value
 * when the script runs it and hands it to Check with the wanted one. The lambdas capture nothing,
 * so none depends on the locals of the registering call. Volume, quality and steering come from
 * static or platform state; the key word needs a running engine and reports a script error without
 * one.
 */
#include "game/menus/SettingsScriptCommands.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/ScriptCommands.h"
#include "engine/media/AudioListener.h"
#include "engine/platform/Platform.h"
#include "packages/vehicle/VehicleSettings.h"

namespace hr {
namespace {

using Param = ScriptParam;

// A mismatch is Failed with both values in the message, such as "expected quality level 2, got 0";
// ScriptError is kept for a check that could not be made.
ScriptOutcome Check(bool held, const std::string& want, const std::string& got) {
    if (held) return {ScriptOutcome::Ok, ""};
    return {ScriptOutcome::Failed, "expected " + want + ", got " + got};
}

// Listed in enum order because the key word casts the chosen number straight back to Action;
// counting up to Action::Count takes in a new action without an edit here.
std::vector<std::string> ActionNames() {
    std::vector<std::string> names;
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
        names.emplace_back(ActionName(static_cast<Action>(a)));
    return names;
}

}  // namespace

void StartSettingsScriptCommands(SessionContext& context) {
    ScriptCommands& commands = context.GetOrCreate<ScriptCommands>();
    commands.Add({.word = "expect volume",
                  .params = {Param::Number("X", 0, 1, "a volume")},
                  .run = [](const ScriptArgs& a, ScriptHost&) {
                      const double got = AudioListener::Volume();
                      // An exact compare would reject a single-precision volume: 0.7 held as a
                      // float is about 0.69999999, within 1e-4 of the typed 0.7.
                      return Check(std::fabs(got - a[0].number) <= 1e-4,
                                   "master volume " + NumberText(a[0].number), NumberText(got));
                  }});
    commands.Add({.word = "expect quality",
                  .params = {Param::Whole("N", 0, 2, "a quality level")},
                  .run = [](const ScriptArgs& a, ScriptHost&) {
                      const int got = Platform::Current().QualityLevel();
                      return Check(got == a[0].whole, "quality level " + std::to_string(a[0].whole),
                                   std::to_string(got));
                  }});
    const auto& modes = EnumNames<ControlMode>::names;
    commands.Add({.word = "expect steering",
                  .params = {Param::Choice({std::string(modes[0]), std::string(modes[1])})},
                  .run = [](const ScriptArgs& a, ScriptHost&) {
                      const auto& names = EnumNames<ControlMode>::names;
                      // The mode's number is the index, so the names have to keep the enum's
                      // order.
                      const std::string got(
                          names[static_cast<std::size_t>(VehicleSettings::GetControlMode())]);
                      return Check(got == a[0].text, "control mode " + a[0].text, got);
                  }});
    commands.Add({.word = "expect key",
                  .params = {Param::Choice(ActionNames(), "action"), Param::Choice({"1", "2"}),
                             Param::Custom("KEY|none",
                                           [](ScriptArg& k) {
                                               // An empty return accepts the argument and other
                                               // text is the error shown; none is tested first so
                                               // that it never reaches the key lookup.
                                               if (k.text == "none") {
                                                   k.none = true;
                                                   return std::string();
                                               }
                                               if (const auto key = KeyFromName(k.text)) {
                                                   k.whole = static_cast<long long>(*key);
                                                   return std::string();
                                               }
                                               return "unknown key '" + k.text + "' (" + KeyNames() +
                                                      ", or none)";
                                           })},
                  .run = [](const ScriptArgs& a, ScriptHost& host) {
                      const Engine* engine = host.GetEngine();
                      if (!engine) return ScriptOutcome{ScriptOutcome::ScriptError, "no game is running"};
                      // An unbound slot and a wanted none are both empty optionals, which compare
                      // equal; an empty one never equals a key.
                      const std::optional<Key> want =
                          a[2].none ? std::nullopt : std::optional<Key>(static_cast<Key>(a[2].whole));
                      const std::optional<Key> got = engine->input.Bindings().Get(
                          static_cast<Action>(a[0].whole), static_cast<int>(a[1].whole));
                      return Check(got == want, a[2].text, got ? KeyName(*got) : "none");
                  }});
}

}  // namespace hr
