#pragma once

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plonkaro::reliability {

using test_support::TempFolder;

// Thrown when the runner does not answer before the run's deadline, or
// goes away in the middle of a conversation.
struct RunnerHang : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The headless runner as a live process: lines go to its standard input
// one at a time, and a dump can be asked for and read back at any point,
// so a driver can look at the program before it decides what to do next.
// Every call waits at most until the run's deadline; past it the runner is
// killed and RunnerHang thrown, so a program that hangs fails the test
// instead of stalling it.
class RunnerProcess {
public:
    using Clock = std::chrono::steady_clock;

    RunnerProcess(const std::vector<std::string>& arguments, std::chrono::seconds allowed);
    ~RunnerProcess();
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    // Sends one line of script.
    void send(const std::string& line);
    // Sends `dump` and returns what it printed.
    nlohmann::json dump();
    // Reads the next line the runner prints, if it prints one before the
    // deadline; nullopt when its output has ended.
    std::optional<std::string> readLine();

    // Closes the script and waits for the exit status (0, 1, 2), or -1 when
    // the runner died of a signal.
    int finish();
    // Keeps reading what the runner prints until the given moment (or the
    // end of its output), so that it never waits on a full pipe.
    void readUntil(Clock::time_point moment);
    // Kills the runner at once, as a crash or a power cut would.
    void kill();

    // Every line sent so far, in order, and how many of them were not
    // `dump`: the events the program was given.
    const std::vector<std::string>& transcript() const { return transcript_; }
    long eventsSent() const { return events_; }

    // What the runner has written to standard error so far.
    std::string errorText() const;
    // Every line printed before the kill or the end, read or not.
    std::vector<std::string> remainingLines();

private:
    void drainOutput(int timeoutMs);
    int millisecondsLeft() const;
    void checkDeadline();

    TempFolder scratch_{"reliability"};
    test_support::ChildProcess child_;
    bool outputEnded_ = false;
    std::string pending_;
    std::vector<std::string> transcript_;
    long events_ = 0;
};

} // namespace plonkaro::reliability
