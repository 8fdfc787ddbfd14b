#pragma once
// The runner's words for the state the menus read and write, so a script can set up a save and
// check what a screen handed on (docs/scripting.md):
//   pref KEY N | pref KEY none       writes (or removes) a progress store key, as an old save would
//   expect game FIELD N | expect game none
//                                    the game state: currentLevel, currentPlayer, totalLevels,
//                                    totalTrucks; none before the main menu has made it
namespace hr {

class SessionContext;

/// At session start, as every library adds its words.
void StartMenuScriptCommands(SessionContext& context);

}  // namespace hr
