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

using Args = std::vector<std::string>;

ScriptOutcome Check(bool held, const std::string& want, const std::string& got) {
    if (held) return {ScriptOutcome::Ok, ""};
    return {ScriptOutcome::Failed, "expected " + want + ", got " + got};
}

}  // namespace

void StartSettingsScriptCommands(SessionContext& context) {
    ScriptCommands& commands = context.GetOrCreate<ScriptCommands>();
    commands.Add("expect volume", "expect volume X (0..1)", [](const Args& args) {
        const std::optional<double> want = args.size() == 1 ? ParseScriptNumber(args[0], 0, 1) : std::nullopt;
        if (!want) return ScriptOutcome{ScriptOutcome::ScriptError, ""};
        const double got = AudioListener::Volume();
        return Check(std::fabs(got - *want) <= 1e-4, "master volume " + NumberText(*want), NumberText(got));
    });
    commands.Add("expect quality", "expect quality N (0..2)", [](const Args& args) {
        const std::optional<double> want = args.size() == 1 ? ParseScriptNumber(args[0], 0, 2) : std::nullopt;
        if (!want || *want != std::floor(*want)) return ScriptOutcome{ScriptOutcome::ScriptError, ""};
        const int got = Platform::Current().QualityLevel();
        return Check(got == static_cast<int>(*want), "quality level " + NumberText(*want),
                     std::to_string(got));
    });
    commands.Add("expect steering", "expect steering Buttons|SteeringWheel", [](const Args& args) {
        const auto& names = EnumNames<ControlMode>::names;
        if (args.size() != 1 || (args[0] != names[0] && args[0] != names[1]))
            return ScriptOutcome{ScriptOutcome::ScriptError, ""};
        const std::string got(names[static_cast<std::size_t>(VehicleSettings::GetControlMode())]);
        return Check(got == args[0], "control mode " + args[0], got);
    });
    commands.Add("expect key", "expect key ACTION 1|2 KEY|none", [&context](const Args& args) {
        if (args.size() != 3 || (args[1] != "1" && args[1] != "2"))
            return ScriptOutcome{ScriptOutcome::ScriptError, ""};
        std::optional<Action> action;
        for (int a = 0; a < static_cast<int>(Action::Count); ++a)
            if (args[0] == ActionName(static_cast<Action>(a))) action = static_cast<Action>(a);
        const std::optional<Key> want = KeyFromName(args[2]);
        if (!action || (!want && args[2] != "none"))
            return ScriptOutcome{
                ScriptOutcome::ScriptError,
                "expect key takes an action (forward, reverse, left, right, brake, interact, "
                "pause), a slot 1 or 2 and a key name or none"};
        const std::optional<Key> got =
            context.Require<Engine>().input.Bindings().Get(*action, args[1] == "1" ? 0 : 1);
        return Check(got == want, args[2], got ? KeyName(*got) : "none");
    });
}

}  // namespace hr
