#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace plonkaro::testing {

// The headless runner run on a script, as a player's bug report would run it.
struct ScriptRun {
    int exitStatus = -1;
    std::vector<nlohmann::json> dumps;  // one per `dump`, in order
    std::string stderrText;
};

// A runner that has not ended after this long hangs: it is killed, and the
// run's exit status is timeout's 124.
inline constexpr int kRunnerSecondsAllowed = 300;

// The script is passed as a file, or, with fromStandardInput, piped in.
inline ScriptRun runScript(const std::string& script, const std::string& arguments = "",
                           bool fromStandardInput = false) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "plonkaro-e2e-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const fs::path scriptFile = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
    std::ofstream(scriptFile) << script;
    const std::string command = "SDL_AUDIODRIVER=dummy timeout " + std::to_string(kRunnerSecondsAllowed) + " " +
                                PLONKARO_SCRIPT_BIN + " " + arguments + (fromStandardInput ? " <" : " ") +
                                scriptFile.string() + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(command.c_str());
    ScriptRun run;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream outStream(out);
    for (std::string line; std::getline(outStream, line);) {
        if (!line.empty()) run.dumps.push_back(nlohmann::json::parse(line));
    }
    std::stringstream errText;
    errText << std::ifstream(err).rdbuf();
    run.stderrText = errText.str();
    fs::remove_all(dir);
    return run;
}

} // namespace plonkaro::testing
