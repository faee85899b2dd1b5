/*
 * Runs the game binary in a forked child and watches it by polling. The wait status is stored once
 * the child is reaped, and from then on waiting returns at once and signals are dropped. The lock
 * probe stands apart and works on a file alone.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace plonkaro::testing {

GameProcess::GameProcess(const std::map<std::string, std::string>& environment,
                         const std::filesystem::path& workingDir, const std::filesystem::path& errorFile)
    : errorFile_(errorFile) {
    pid_ = ::fork();
    // The parent leaves here, and so does a failed fork, whose pid of -1 makes running() false.
    if (pid_ != 0) return;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const auto& [name, value] : environment) {
        if (value.empty()) {
            ::unsetenv(name.c_str());
        } else {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // Opened before the chdir, so a relative path still counts from the test's own directory.
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, 2) < 0 || ::chdir(workingDir.c_str()) != 0) _exit(120);
    ::execl(PLONKARO_GAME_BIN, PLONKARO_GAME_BIN, static_cast<char*>(nullptr));
    // Reached only if execl failed; _exit skips the exit handlers and buffered output copied from
    // the test process.
    _exit(121);
}

GameProcess::~GameProcess() {
    if (running()) {
        signal(SIGKILL);
        waitForExit(std::chrono::seconds(10));
    }
}

std::optional<int> GameProcess::waitForExit(std::chrono::milliseconds allowed) {
    const auto until = std::chrono::steady_clock::now() + allowed;
    while (!status_) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. The status is the raw wait value, so an exit
        // code needs WEXITSTATUS. An allowance of zero still polls once.
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = status;
        } else if (std::chrono::steady_clock::now() >= until) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return status_;
}

bool GameProcess::running() { return pid_ > 0 && !waitForExit(std::chrono::milliseconds(0)); }

void GameProcess::signal(int number) {
    // Once reaped, the pid may belong to another process.
    if (pid_ > 0 && !status_) ::kill(pid_, number);
}

std::string GameProcess::errorText() const {
    std::ifstream in(errorFile_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool lockIsHeld(const std::filesystem::path& lockFile, std::chrono::milliseconds allowed) {
    const auto until = std::chrono::steady_clock::now() + allowed;
    while (std::chrono::steady_clock::now() < until) {
        // Without O_CREAT a missing file stays missing, and the loop tries again.
        const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);  // releases the lock if this test took it
            if (held) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace plonkaro::testing
