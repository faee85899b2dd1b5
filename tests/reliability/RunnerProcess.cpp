#include "RunnerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

namespace plonkaro::reliability {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

} // namespace

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plonkaro-reliability-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fail("mkdtemp");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string runnerPath() { return PLONKARO_SCRIPT_BIN; }

RunnerProcess::RunnerProcess(const std::vector<std::string>& arguments, std::chrono::seconds allowed)
    : deadline_(Clock::now() + allowed) {
    // A runner that dies while we write to it must fail the test, not end it.
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) fail("pipe2");
    const std::string errFile = (scratch_ / "stderr.txt").string();
    const std::string program = runnerPath();
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) {
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0) _exit(127);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
    fcntl(input_, F_SETFL, O_NONBLOCK);
    fcntl(output_, F_SETFL, O_NONBLOCK);
}

RunnerProcess::~RunnerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
}

int RunnerProcess::millisecondsLeft() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 1000)) : 0;
}

void RunnerProcess::checkDeadline() {
    if (Clock::now() < deadline_) return;
    kill();
    throw RunnerHang("the runner did not answer in time");
}

// Reads whatever the runner has printed, waiting up to timeoutMs for it.
void RunnerProcess::drainOutput(int timeoutMs) {
    if (outputEnded_) return;
    pollfd p{output_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n > 0) {
            pending_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) outputEnded_ = true;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

void RunnerProcess::send(const std::string& line) {
    if (input_ < 0) throw RunnerHang("the script is already closed");
    transcript_.push_back(line);
    if (line != "dump") ++events_;
    const std::string text = line + "\n";
    std::size_t sent = 0;
    while (sent < text.size()) {
        checkDeadline();
        // Reading while writing: a runner blocked on a full output pipe
        // would otherwise never read the rest of our line.
        pollfd p[2] = {{input_, POLLOUT, 0}, {output_, POLLIN, 0}};
        const nfds_t count = outputEnded_ ? 1 : 2;
        if (poll(p, count, millisecondsLeft()) <= 0) continue;
        if (count == 2 && (p[1].revents & (POLLIN | POLLHUP))) drainOutput(0);
        if (p[0].revents & (POLLERR | POLLHUP)) throw RunnerHang("the runner stopped reading its script");
        if (!(p[0].revents & POLLOUT)) continue;
        const ssize_t n = write(input_, text.data() + sent, text.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw RunnerHang("the runner stopped reading its script");
        }
    }
}

std::optional<std::string> RunnerProcess::readLine() {
    for (;;) {
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        if (outputEnded_) return std::nullopt;
        checkDeadline();
        drainOutput(millisecondsLeft());
    }
}

nlohmann::json RunnerProcess::dump() {
    send("dump");
    const auto line = readLine();
    if (!line) throw RunnerHang("the runner ended before its dump:\n" + errorText());
    return nlohmann::json::parse(*line);
}

int RunnerProcess::waitForExit() {
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        checkDeadline();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int RunnerProcess::finish() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    while (!outputEnded_) {
        checkDeadline();
        drainOutput(millisecondsLeft());
    }
    return waitForExit();
}

void RunnerProcess::readUntil(Clock::time_point moment) {
    while (!outputEnded_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(moment - Clock::now()).count();
        if (left <= 0) return;
        checkDeadline();
        drainOutput(static_cast<int>(std::min<long long>(left, millisecondsLeft())));
    }
}

void RunnerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string RunnerProcess::errorText() const {
    std::ifstream in(scratch_ / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> RunnerProcess::remainingLines() {
    // After a kill the pipe still holds what was printed before it.
    while (!outputEnded_) {
        if (pid_ > 0) checkDeadline();
        drainOutput(pid_ > 0 ? millisecondsLeft() : 100);
    }
    std::vector<std::string> lines;
    while (auto line = readLine()) lines.push_back(*line);
    if (!pending_.empty()) {
        lines.push_back(pending_);  // a line cut by the kill
        pending_.clear();
    }
    return lines;
}

} // namespace plonkaro::reliability
