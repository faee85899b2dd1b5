#pragma once

// The two programs that tests start as children: the headless runner and
// the desktop game, as built beside the tests, with no sound device, no
// display and no message box (its text goes to standard error).

#include "ChildProcess.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace plonkaro::test_support {

std::filesystem::path runnerPath();
std::filesystem::path gamePath();

// The runner with these arguments (its script as a file or on standard
// input is the caller's choice).
Launch runnerLaunch(std::vector<std::string> arguments);
// The game in workingDir; environment: variables to set, or to remove
// where the value is empty.
Launch gameLaunch(const std::map<std::string, std::string>& environment, const std::filesystem::path& workingDir);

} // namespace plonkaro::test_support
