#pragma once
// The headless runner and the content checker, as the `haulroad` executable runs them.
#include <string>

namespace hr {

/// `haulroad --headless --script FILE [--save PATH] [--fps N] [--seed N] [--content DIR]
/// [--scene NAME] [--ads PRESET] [--verbose]`: 0 when every expectation held, 1 when any failed, 2 when the
/// run could not be carried out (bad options, a script error, content that does not load).
int RunHeadless(int argc, char** argv);
/// `haulroad check [DIR]`: every error of every scene file; exit 1 if there is any.
int RunCheck(const std::string& contentDir);
/// `haulroad check --list`: the reference of every component type (docs/components.md).
int RunList();
/// `haulroad check --keys`: the list of every saved key (docs/saved-keys.md); exit 1 (and
/// nothing written) if a declaration is unsound.
int RunKeyList();

}  // namespace hr
