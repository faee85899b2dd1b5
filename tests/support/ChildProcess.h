#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace plonkaro::test_support {

// Where one of a child's standard streams goes.
struct Stream {
    enum class Kind { Inherit, Null, File, Pipe };
    Kind kind = Kind::Inherit;
    std::filesystem::path path; // of Kind::File: read as standard input, else written afresh

    static Stream inherit() { return {}; }
    static Stream null() { return {Kind::Null, {}}; }
    static Stream file(std::filesystem::path path) { return {Kind::File, std::move(path)}; }
    static Stream pipe() { return {Kind::Pipe, {}}; }
};

// What to start and how. Arguments go to the program as they are: no shell
// splits, quotes or expands them.
struct Launch {
    std::vector<std::string> argv;                  // argv[0]: a path, or a name looked up in PATH
    std::map<std::string, std::string> environment; // set on top of ours; an empty value removes it
    std::filesystem::path workingDir;               // none: this process's
    Stream input, output, error;
    // A child still running this long after its start is taken as hung:
    // the next wait kills it.
    std::chrono::milliseconds timeLimit = std::chrono::minutes(10);
};

// How a child ended.
struct ExitStatus {
    int code = -1;         // its exit code, when it exited
    int signal = 0;        // the signal that ended it, 0 when it exited
    bool timedOut = false; // killed here for running past its time limit
    long peakKb = -1;      // its peak resident memory over its whole life (the kernel's ru_maxrss)

    bool exited() const { return signal == 0; }
    bool exitedWith(int c) const { return exited() && code == c; }
    // The exit code, or -1 when it did not exit by itself.
    int codeOrMinusOne() const { return exited() ? code : -1; }
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// A program started with fork and exec. Its pipes, if any, are this
// process's ends. It is killed (SIGKILL) and reaped when the object goes,
// unless it has ended and been waited for. Waiting sleeps until the child
// ends (on a pidfd), so an end is seen the moment it happens.
class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    // Throws std::system_error when it cannot be started: no such program,
    // a file to redirect to that cannot be opened, a working folder that
    // is missing.
    explicit ChildProcess(Launch launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Taken just before the fork.
    Clock::time_point started() const { return started_; }
    Clock::time_point deadline() const { return deadline_; }
    bool pastDeadline() const { return Clock::now() >= deadline_; }

    // This process's ends of the pipes (-1 where the stream is no pipe):
    // write to input, read from output and error.
    int input() const { return input_; }
    int output() const { return output_; }
    int error() const { return error_; }
    // Closes its standard input, as the end of a script does.
    void closeInput();

    // Waits until it ends, or until its time limit, when it is killed.
    ExitStatus wait();
    // Waits at most `allowed` (and never past its time limit, when it is
    // killed): how it ended, or nothing while it still runs.
    std::optional<ExitStatus> waitFor(std::chrono::milliseconds allowed);
    bool running();
    // It has ended and been waited for (or killed).
    bool reaped() const { return status_.has_value(); }

    // Sends a signal, if it still runs.
    void signal(int number);
    // Kills it at once, as a crash or a power cut would, and reaps it.
    ExitStatus kill();

private:
    std::optional<ExitStatus> reap(bool block);
    ExitStatus killForTime();
    void sleepUntilEndOr(Clock::time_point until) const;

    pid_t pid_ = -1;
    int pidfd_ = -1; // readable once the child has ended; -1 where the kernel has none
    Clock::time_point started_;
    std::optional<ExitStatus> status_;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    Clock::time_point deadline_;
};

// Starts the program and waits for its end.
ExitStatus runToEnd(Launch launch);

} // namespace plonkaro::test_support
