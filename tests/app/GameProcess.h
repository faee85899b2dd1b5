#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace plonkaro::testing {

// The desktop game as a process of its own, with a display driver that
// needs no screen and the environment the test gives it; its stderr goes to
// a file. It is killed if it still runs when the object goes.
class GameProcess {
public:
    // environment: variables to set, or to remove where the value is empty.
    GameProcess(const std::map<std::string, std::string>& environment, const std::filesystem::path& workingDir,
                const std::filesystem::path& errorFile);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The exit status once the game has ended within the time, else nullopt.
    std::optional<int> waitForExit(std::chrono::milliseconds allowed);
    bool running();
    // SIGTERM (a clean quit) or SIGKILL (a crash).
    void signal(int number);

    std::string errorText() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path errorFile_;
};

// Waits until some process holds the lock on the file; false if none does
// within the time.
bool lockIsHeld(const std::filesystem::path& lockFile, std::chrono::milliseconds allowed);

} // namespace plonkaro::testing
