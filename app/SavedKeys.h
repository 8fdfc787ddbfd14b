#pragma once
// Every saved key of the game: each owner's table of the keys it keeps in the progress store,
// one line per owner (as RegisterAllComponents has one per library). docs/saved-keys.md is
// written from it, and the runner's `pref` and `expect pref` read it.
#include <vector>

#include "engine/store/SavedKey.h"

namespace hr {

std::vector<SavedKeyTable> GameSavedKeys();

}  // namespace hr
