#pragma once

#include "ChildProcess.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace plonkaro::test_support {

// The headless runner run on a script, as a player's bug report would run it.
struct ScriptRun {
    ExitStatus status;
    int exitStatus = -1;               // the exit code; -1 when it did not exit by itself
    std::vector<nlohmann::json> dumps; // one per `dump`, in order
    std::string stderrText;
};

// A runner that has not ended after this long hangs: it is killed, and the
// run's status says so.
inline constexpr std::chrono::seconds kRunnerTimeAllowed{300};

// The script is passed as a file, or, with fromStandardInput, piped in.
ScriptRun runScript(const std::string& script, const std::vector<std::string>& arguments = {},
                    bool fromStandardInput = false);

} // namespace plonkaro::test_support
