/*
 * Starts a program through test_support::ChildProcess and adds what a timing needs: talking to it
 * line by line, telling when it is idle, and measuring its memory. The caller's arguments become a
 * Launch, and child_ then owns the process and its pipe ends. waitUntilIdle(), memory() and maps()
 * read the kernel's files under /proc, so they need the process to be still there. end() goes
 * through waitForExit(), the one place that records the peak memory at exit.
 */
#include "ChildProcess.h"

#include <sys/ioctl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace plonkaro::bench {

namespace {

test_support::Launch launchOf(const std::vector<std::string>& argv, ChildProcess::Talk talk) {
    if (argv.empty()) throw std::runtime_error("no program to start");
    test_support::Launch launch;
    launch.argv = argv;
    if (talk == ChildProcess::Talk::Pipes) {
        launch.input = test_support::Stream::pipe();
        launch.output = test_support::Stream::pipe();
    } else {
        launch.output = test_support::Stream::null();
    }
    // The timings keep deadlines of their own.
    launch.timeLimit = std::chrono::hours(24);
    return launch;
}

// The exit code, or 128 + the signal that ended it, as a shell tells it.
int statusCode(const test_support::ExitStatus& status) { return status.exited() ? status.code : 128 + status.signal; }

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, Talk talk) : child_(launchOf(argv, talk)) {}

// Input is closed first, so a program that reads to the end of its input sees that end before
// SIGTERM arrives.
ChildProcess::~ChildProcess() {
    closeInput();
    end();
}

bool ChildProcess::writeLine(const std::string& line) {
    if (child_.input() < 0) return false;
    const std::string text = line + '\n';
    std::size_t done = 0;
    // write() may take only part of the text, so done marks where the next call goes on. On false,
    // part of the line may already have been sent.
    while (done < text.size()) {
        const ssize_t n = write(child_.input(), text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> ChildProcess::readLine() {
    if (child_.output() < 0) return std::nullopt;
    for (;;) {
        // One read may bring several lines: from "a\nb\nc" this call returns "a", the next returns
        // "b" without reading, and "c" waits for its newline.
        const auto newline = pending_.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return line;
        }
        char buffer[65536];
        const ssize_t n = read(child_.output(), buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

void ChildProcess::closeInput() { child_.closeInput(); }

bool ChildProcess::waitUntilIdle(Clock::time_point deadline) const {
    // Blocked in read() on its standard input with the pipe empty: whatever
    // was written has been read, and a program that reads a line at a time
    // has carried it out. A program woken by the last write but not yet
    // running still shows the unread bytes in the pipe.
    const std::string readingInput = std::to_string(SYS_read) + " 0x0 ";
    const std::string proc = "/proc/" + std::to_string(pid());
    while (Clock::now() < deadline) {
        int unread = -1;
        if (child_.input() < 0 || ioctl(child_.input(), FIONREAD, &unread) != 0) return false;
        std::string stat, syscall;
        std::getline(std::ifstream(proc + "/stat"), stat);
        std::getline(std::ifstream(proc + "/syscall"), syscall);
        if (stat.empty()) return false;
        const auto state = stat.rfind(')'); // the name in brackets may hold spaces
        // In "42 (my prog) S 1" the state stands two places after the last bracket. '?' matches no
        // case below, so the loop looks again.
        const char s = state != std::string::npos && state + 2 < stat.size() ? stat[state + 2] : '?';
        if (s == 'Z' || s == 'X') return false;
        // The pipe is sampled before the state, so a program that has just taken the last bytes
        // must also be seen back in read().
        if (unread == 0 && s == 'S' && syscall.rfind(readingInput, 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

std::optional<int> ChildProcess::waitForExit(Clock::time_point deadline) {
    // Rounded up, so 0.4 ms left waits 1 ms, not 0; a deadline already past becomes 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const auto status = child_.waitFor(std::max(left, std::chrono::milliseconds(0)));
    if (!status) return std::nullopt;
    exitPeakKb_ = status->peakKb;
    return statusCode(*status);
}

void ChildProcess::end() {
    // Once reaped, the pid may belong to another process, which must not be signalled.
    if (child_.reaped()) return;
    child_.signal(SIGTERM);
    if (waitForExit(Clock::now() + std::chrono::seconds(2))) return;
    child_.kill();
}

ChildProcess::Memory ChildProcess::memory() const {
    Memory m;
    std::ifstream status("/proc/" + std::to_string(pid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        long kb = -1;
        // "VmRSS: 5120 kB" gives the key with its colon and 5120. A figure whose line is absent
        // stays -1.
        fields >> key >> kb;
        if (key == "VmHWM:") m.peakKb = kb;
        if (key == "VmRSS:") m.residentKb = kb;
    }
    return m;
}

bool ChildProcess::maps(const std::string& part) const {
    std::ifstream maps("/proc/" + std::to_string(pid()) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

} // namespace plonkaro::bench
