#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace plonkaro::bench {

namespace {

int statusCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, Talk talk) {
    if (argv.empty()) throw std::runtime_error("no program to start");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    if (talk == Talk::Pipes) {
        // A child that dies must not take this process with it.
        signal(SIGPIPE, SIG_IGN);
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot make pipes");
        }
    }
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
        if (talk == Talk::Pipes) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
        } else {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDOUT_FILENO);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    if (talk == Talk::Pipes) {
        close(toChild[0]);
        close(fromChild[1]);
        input_ = toChild[1];
        output_ = fromChild[0];
    }
}

ChildProcess::~ChildProcess() {
    closeInput();
    end();
    closeFd(output_);
}

bool ChildProcess::writeLine(const std::string& line) {
    if (input_ < 0) return false;
    const std::string text = line + '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(input_, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> ChildProcess::readLine() {
    if (output_ < 0) return std::nullopt;
    for (;;) {
        const auto newline = pending_.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return line;
        }
        char buffer[65536];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

void ChildProcess::closeInput() { closeFd(input_); }

bool ChildProcess::waitUntilIdle(Clock::time_point deadline) const {
    // Blocked in read() on its standard input with the pipe empty: whatever
    // was written has been read, and a program that reads a line at a time
    // has carried it out. A program woken by the last write but not yet
    // running still shows the unread bytes in the pipe.
    const std::string readingInput = std::to_string(SYS_read) + " 0x0 ";
    const std::string proc = "/proc/" + std::to_string(pid_);
    while (Clock::now() < deadline) {
        int unread = -1;
        if (input_ < 0 || ioctl(input_, FIONREAD, &unread) != 0) return false;
        std::string stat, syscall;
        std::getline(std::ifstream(proc + "/stat"), stat);
        std::getline(std::ifstream(proc + "/syscall"), syscall);
        if (stat.empty()) return false;
        const auto state = stat.rfind(')');  // the name in brackets may hold spaces
        const char s = state != std::string::npos && state + 2 < stat.size() ? stat[state + 2] : '?';
        if (s == 'Z' || s == 'X') return false;
        if (unread == 0 && s == 'S' && syscall.rfind(readingInput, 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

std::optional<int> ChildProcess::waitForExit(Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t r = wait4(pid_, &status, WNOHANG, &usage);
        if (r == pid_) {
            reaped_ = true;
            exitPeakKb_ = usage.ru_maxrss;
            return statusCode(status);
        }
        if (r < 0) {
            reaped_ = true;
            return -1;
        }
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void ChildProcess::end() {
    if (reaped_ || pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (waitForExit(Clock::now() + std::chrono::seconds(2))) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
}

ChildProcess::Memory ChildProcess::memory() const {
    Memory m;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        long kb = -1;
        fields >> key >> kb;
        if (key == "VmHWM:") m.peakKb = kb;
        if (key == "VmRSS:") m.residentKb = kb;
    }
    return m;
}

bool ChildProcess::maps(const std::string& part) const {
    std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

} // namespace plonkaro::bench
