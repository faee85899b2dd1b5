/*
 * Builds Launch records for two child programs from paths fixed at compile time. Nothing is
 * started here, so a caller can still set streams or a time limit before passing the record on.
 */
#include "Programs.h"

namespace plonkaro::test_support {

namespace {

// A message box would wait for a click: its text goes to stderr instead.
const std::map<std::string, std::string> kNoDevices{
    {"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}, {"PLONKARO_MESSAGE_BOX", "stderr"}};

} // namespace

std::filesystem::path runnerPath() { return PLONKARO_SCRIPT_BIN; }
std::filesystem::path gamePath() { return PLONKARO_GAME_BIN; }

Launch runnerLaunch(std::vector<std::string> arguments) {
    Launch launch;
    launch.argv.push_back(runnerPath().string());
    launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
    launch.environment = kNoDevices;
    return launch;
}

Launch gameLaunch(const std::map<std::string, std::string>& environment, const std::filesystem::path& workingDir) {
    Launch launch;
    launch.argv.push_back(gamePath().string());
    launch.environment = kNoDevices;
    // Laid over the defaults, so a caller's SDL_VIDEODRIVER replaces "dummy", and an empty value
    // takes the variable out of the child.
    for (const auto& [name, value] : environment) launch.environment[name] = value;
    launch.workingDir = workingDir;
    return launch;
}

} // namespace plonkaro::test_support
