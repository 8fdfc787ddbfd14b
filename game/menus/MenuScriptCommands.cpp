#include "game/menus/MenuScriptCommands.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ScriptCommands.h"
#include "engine/core/SessionContext.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"

namespace hr {
namespace {

ScriptOutcome Ok(std::string m) {
    return {ScriptOutcome::Ok, std::move(m)};
}
ScriptOutcome Failed(std::string m) {
    return {ScriptOutcome::Failed, std::move(m)};
}
ScriptOutcome Error(std::string m) {
    return {ScriptOutcome::ScriptError, std::move(m)};
}

// A stored value: a whole number that fits the store's 32 bits.
std::optional<int> ParseStoredValue(const std::string& s) {
    const auto n = ParseScriptNumber(s, -2147483648.0, 2147483647.0);
    if (!n || *n != static_cast<double>(static_cast<int>(*n))) return std::nullopt;
    return static_cast<int>(*n);
}

// The game's keys are lower-case letters and digits ("coin", "truck3").
bool IsKey(const std::string& k) {
    if (k.empty()) return false;
    for (char c : k)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

ScriptOutcome Pref(const std::vector<std::string>& args) {
    if (args.size() != 2) return Error("");
    if (!IsKey(args[0])) return Error("a key is lower-case letters and digits, got '" + args[0] + "'");
    KeyValueStore& store = Store::Current();
    if (args[1] == "none") {
        store.DeleteKey(args[0]);
        return Ok(args[0] + " removed");
    }
    const auto v = ParseStoredValue(args[1]);
    if (!v) return Error("expected a whole number -2147483648..2147483647 or none, got '" + args[1] + "'");
    store.SetInt(args[0], *v);
    return Ok(args[0] + " = " + args[1]);
}

ScriptOutcome ExpectGame(const std::vector<std::string>& args) {
    const GameManager* g = GameManager::Instance();  // reading never creates one
    if (args.size() == 1 && args[0] == "none") {
        if (g) return Failed("expected no game state, got one");
        return Ok("no game state");
    }
    if (args.size() != 2) return Error("");
    const std::string& field = args[0];
    int GameManager::*member = nullptr;
    if (field == "currentLevel") member = &GameManager::currentLevel;
    if (field == "currentPlayer") member = &GameManager::currentPlayer;
    if (field == "totalLevels") member = &GameManager::totalLevels;
    if (field == "totalTrucks") member = &GameManager::totalTrucks;
    if (!member)
        return Error("unknown game state field '" + field +
                     "' (currentLevel, currentPlayer, totalLevels, totalTrucks)");
    const auto want = ParseStoredValue(args[1]);
    if (!want) return Error("expected a whole number, got '" + args[1] + "'");
    if (!g) return Failed("expected " + field + " " + args[1] + ", got no game state");
    if (g->*member != *want)
        return Failed("expected " + field + " " + args[1] + ", got " + std::to_string(g->*member));
    return Ok(field + " " + args[1]);
}

}  // namespace

void StartMenuScriptCommands(SessionContext& context) {
    ScriptCommands& commands = context.GetOrCreate<ScriptCommands>();
    commands.Add("pref", "pref KEY N|none", &Pref);
    commands.Add("expect game",
                 "expect game currentLevel|currentPlayer|totalLevels|totalTrucks N, or expect game none",
                 &ExpectGame);
}

}  // namespace hr
