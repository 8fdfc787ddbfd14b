#pragma once
// The runner's words for the game state the menus hand on, so a script can check what a screen
// passed to play (docs/scripting.md):
//   expect game FIELD N | expect game none
//                                    the game state: currentLevel, currentPlayer, totalLevels,
//                                    totalTrucks; none before the main menu has made it
// (A save is set up and read with `pref` and `expect pref`: engine/store/StoreScriptCommands.h.)
namespace hr {

class SessionContext;

/// At session start, as every library adds its words.
void StartMenuScriptCommands(SessionContext& context);

}  // namespace hr
