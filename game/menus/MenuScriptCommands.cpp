/*
 * Adds two script checks on the game state the menus hand on: one compares a named field with a
 * whole number, the other requires that there is no game state. Both look up the GameManager
 * instance when they run, and neither creates or changes it.
 */
#include "game/menus/MenuScriptCommands.h"

#include <limits>
#include <string>

#include "engine/core/ScriptCommands.h"
#include "engine/core/SessionContext.h"
#include "game/core/GameManager.h"

namespace hr {
namespace {

// In the order of the choice below.
constexpr int GameManager::*kFields[] = {&GameManager::currentLevel, &GameManager::currentPlayer,
                                         &GameManager::totalLevels, &GameManager::totalTrucks};

ScriptOutcome ExpectGame(const ScriptArgs& a, ScriptHost&) {
    const GameManager* g = GameManager::Instance();  // reading never creates one
    const std::string& field = a[0].text;
    const std::string want = std::to_string(a[1].whole);
    if (!g) return {ScriptOutcome::Failed, "expected " + field + " " + want + ", got no game state"};
    // For a choice argument, `whole` is the position in the list of names and `text` is the name
    // itself. "totalLevels" is position 2 and selects kFields[2], so the names registered below
    // and kFields must change together.
    const int got = g->*kFields[a[0].whole];
    if (got != a[1].whole)
        return {ScriptOutcome::Failed, "expected " + field + " " + want + ", got " + std::to_string(got)};
    return {ScriptOutcome::Ok, field + " " + want};
}

}  // namespace

void StartMenuScriptCommands(SessionContext& context) {
    ScriptCommands& commands = context.GetOrCreate<ScriptCommands>();
    // N accepts the full range of int, the type of the four fields, so a script can ask for
    // negative values too.
    commands.Add(
        {.word = "expect game",
         .params = {ScriptParam::Choice({"currentLevel", "currentPlayer", "totalLevels", "totalTrucks"},
                                        "game state field"),
                    ScriptParam::Whole("N", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                       "a whole number")},
         .run = ExpectGame});
    commands.Add({.word = "expect game none", .params = {}, .run = [](const ScriptArgs&, ScriptHost&) {
                      if (GameManager::Instance())
                          return ScriptOutcome{ScriptOutcome::Failed, "expected no game state, got one"};
                      return ScriptOutcome{ScriptOutcome::Ok, "no game state"};
                  }});
}

}  // namespace hr
