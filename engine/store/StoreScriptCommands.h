#pragma once
// The script words over the progress store: `pref KEY N|none` sets up a save as an earlier run
// would have left it, `expect pref KEY N|none` reads it. Both take only the keys the given
// tables declare, and only a whole number within the key's range (engine/store/SavedKey.h).
#include <vector>

#include "engine/store/SavedKey.h"

namespace hr {

class ScriptCommands;

void AddSavedKeyCommands(ScriptCommands& commands, std::vector<SavedKeyTable> tables);

}  // namespace hr
