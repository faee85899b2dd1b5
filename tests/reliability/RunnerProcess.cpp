/*
 * Talks to a child process through pipes: script lines go in, and its output gathers in a buffer
 * from which whole lines are cut. The pipes do not block, so waiting happens in short polls
 * between checks of the deadline. Output is also read while a line is being written, because two
 * sides waiting on full pipes would stop each other. Closing the script in finish() ends the
 * sending, but output already gathered can still be read.
 */
#include "RunnerProcess.h"

#include "support/Programs.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace plonkaro::reliability {

namespace {

test_support::Launch conversation(const std::vector<std::string>& arguments, const std::filesystem::path& errorFile,
                                  std::chrono::seconds allowed) {
    test_support::Launch launch = test_support::runnerLaunch(arguments);
    launch.input = test_support::Stream::pipe();
    launch.output = test_support::Stream::pipe();
    // Errors go to a file, so there is no third pipe that has to be kept from filling up.
    launch.error = test_support::Stream::file(errorFile);
    launch.timeLimit = allowed;
    return launch;
}

} // namespace

// The scratch folder is declared before the child, so it exists when the path of the error file is
// built from it. Swapping the two members would break this.
RunnerProcess::RunnerProcess(const std::vector<std::string>& arguments, std::chrono::seconds allowed)
    : child_(conversation(arguments, scratch_ / "stderr.txt", allowed)) {
    fcntl(child_.input(), F_SETFL, O_NONBLOCK);
    fcntl(child_.output(), F_SETFL, O_NONBLOCK);
}

RunnerProcess::~RunnerProcess() = default;

// With 90 seconds left this gives 1000, with 250 ms left 250, and past the deadline 0. The cap
// keeps the value within an int and makes waiting loops check the deadline about once a second.
int RunnerProcess::millisecondsLeft() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(child_.deadline() - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 1000)) : 0;
}

void RunnerProcess::checkDeadline() {
    if (!child_.pastDeadline()) return;
    kill();
    throw RunnerHang("the runner did not answer in time");
}

// Reads whatever the runner has printed, waiting up to timeoutMs for it.
void RunnerProcess::drainOutput(int timeoutMs) {
    if (outputEnded_) return;
    pollfd p{child_.output(), POLLIN, 0};
    // A timeout or an interrupted poll returns with nothing read, and the callers' loops try
    // again.
    if (poll(&p, 1, timeoutMs) <= 0) return;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(child_.output(), buffer, sizeof buffer);
        if (n > 0) {
            pending_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        // Zero bytes mean the runner has closed its output. An empty but open pipe gives an error
        // instead, which ends the loop and leaves the flag alone.
        if (n == 0) outputEnded_ = true;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

void RunnerProcess::send(const std::string& line) {
    if (child_.input() < 0) throw RunnerHang("the script is already closed");
    // Noted before it is written, so the transcript includes a line that the runner hangs on.
    transcript_.push_back(line);
    if (line != "dump") ++events_;
    const std::string text = line + "\n";
    std::size_t sent = 0;
    while (sent < text.size()) {
        checkDeadline();
        // Reading while writing: a runner blocked on a full output pipe
        // would otherwise never read the rest of our line.
        pollfd p[2] = {{child_.input(), POLLOUT, 0}, {child_.output(), POLLIN, 0}};
        // An ended output would report its hang-up at once on every poll, and the loop would spin
        // instead of waiting.
        const nfds_t count = outputEnded_ ? 1 : 2;
        if (poll(p, count, millisecondsLeft()) <= 0) continue;
        if (count == 2 && (p[1].revents & (POLLIN | POLLHUP))) drainOutput(0);
        if (p[0].revents & (POLLERR | POLLHUP)) throw RunnerHang("the runner stopped reading its script");
        if (!(p[0].revents & POLLOUT)) continue;
        // The pipe may take only part of the text. If 10 of 30 bytes go, the next round starts at
        // byte 10.
        const ssize_t n = write(child_.input(), text.data() + sent, text.size() - sent);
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
        // Checked after the buffer, so whole lines printed before the end are still handed out. An
        // unfinished last line stays in the buffer.
        if (outputEnded_) return std::nullopt;
        checkDeadline();
        drainOutput(millisecondsLeft());
    }
}

// Takes the next line as the answer, so earlier output has to be read first or it would be parsed
// as the dump.
nlohmann::json RunnerProcess::dump() {
    send("dump");
    const auto line = readLine();
    if (!line) throw RunnerHang("the runner ended before its dump:\n" + errorText());
    return nlohmann::json::parse(*line);
}

int RunnerProcess::finish() {
    child_.closeInput();
    // Emptied before the wait, since a runner stuck on a full pipe would never exit.
    while (!outputEnded_) {
        checkDeadline();
        drainOutput(millisecondsLeft());
    }
    const test_support::ExitStatus status = child_.wait();
    if (status.timedOut) throw RunnerHang("the runner did not answer in time");
    return status.codeOrMinusOne();
}

void RunnerProcess::readUntil(Clock::time_point moment) {
    while (!outputEnded_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(moment - Clock::now()).count();
        if (left <= 0) return;
        checkDeadline();
        // Waits for the nearer of the given moment and the deadline. Reaching the moment is a
        // normal return, while passing the deadline throws.
        drainOutput(static_cast<int>(std::min<long long>(left, millisecondsLeft())));
    }
}

void RunnerProcess::kill() { child_.kill(); }

std::string RunnerProcess::errorText() const {
    std::ifstream in(scratch_ / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> RunnerProcess::remainingLines() {
    // After a kill the pipe still holds what was printed before it.
    while (!outputEnded_) {
        // Once the child is reaped the deadline no longer matters, and what it left in the pipe
        // can be read even after a timeout.
        if (!child_.reaped()) checkDeadline();
        drainOutput(!child_.reaped() ? millisecondsLeft() : 100);
    }
    std::vector<std::string> lines;
    while (auto line = readLine()) lines.push_back(*line);
    if (!pending_.empty()) {
        lines.push_back(pending_); // a line cut by the kill
        pending_.clear();
    }
    return lines;
}

} // namespace plonkaro::reliability
