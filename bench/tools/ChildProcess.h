#pragma once

#include "support/ChildProcess.h"

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace plonkaro::bench {

// A program started as the tests start theirs (test_support::ChildProcess),
// with what the timings need on top. Its standard output is thrown away,
// or, when it is to be talked to, its standard input and output are pipes
// to this process. It is ended (SIGTERM, then SIGKILL after two seconds)
// and reaped when this object goes, unless it has already been waited for.
class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;
    enum class Talk { No, Pipes };

    // Throws std::runtime_error when it cannot be started.
    explicit ChildProcess(const std::vector<std::string>& argv, Talk talk = Talk::No);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return child_.pid(); }
    Clock::time_point started() const { return child_.started(); }

    // With Talk::Pipes: writes one line to its standard input (false when
    // it no longer reads), and reads one line of its standard output
    // (nothing at its end).
    bool writeLine(const std::string& line);
    std::optional<std::string> readLine();
    // Closes its standard input, as the end of a script does.
    void closeInput();
    // With Talk::Pipes: waits until it has read everything written to it
    // and sits waiting for more, so that all of it has been carried out
    // (false when it ended, or at the deadline). Nothing is asked of the
    // program: the kernel tells what it is doing.
    bool waitUntilIdle(Clock::time_point deadline) const;

    // Waits for the end until the deadline: the exit status (128 + signal
    // when killed by one), or nothing when it still runs.
    std::optional<int> waitForExit(Clock::time_point deadline);
    // Asks it to end, then makes it; returns when it is reaped.
    void end();

    // Peak and current resident memory (VmHWM and VmRSS), in kB.
    struct Memory {
        long peakKb = -1;
        long residentKb = -1;
    };
    Memory memory() const;
    // The peak resident memory over its whole life, in kB, once it has
    // been reaped by waitForExit (the kernel's ru_maxrss); -1 before.
    long exitPeakKb() const { return exitPeakKb_; }
    // Whether a shared object whose path contains `part` is mapped.
    bool maps(const std::string& part) const;

private:
    test_support::ChildProcess child_;
    long exitPeakKb_ = -1;
    std::string pending_; // read but not yet returned as a line
};

} // namespace plonkaro::bench
