#pragma once
// The headless runner and the content checker.
#include <string>

namespace hr {

/// `haulroad --headless --script FILE [--save PATH] [--fps N] [--seed N] [--content DIR] [--scene NAME]`
int RunHeadless(int argc, char** argv);
/// `haulroad check [DIR]`: every error of every scene file; exit 1 if there is any.
int RunCheck(const std::string& contentDir);

}  // namespace hr
