/*
 * Starts a program with fork and exec and follows it to its end. The constructor opens the
 * streams, forks, and then reads a report pipe, so it returns only once the exec has gone through
 * or the child has died without a report; a reported failure is thrown. Waiting and killing both
 * go through reap, which collects the child once and keeps its status for later calls. The time
 * limit has no timer: it takes effect inside wait and waitFor.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace plonkaro::test_support {

namespace {

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// A descriptor, closed when the holder goes unless it was released.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Closes what it held and leaves the other holder at -1, so that each number is closed by one
    // holder only.
    Descriptor& operator=(Descriptor&& other) noexcept {
        reset();
        fd_ = other.release();
        return *this;
    }

    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// This process's environment with the launch's changes made to it.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, so A=b=c gives A the value b=c.
        const auto equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value.empty()) {
            variables.erase(name);
        } else {
            variables[name] = value;
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the strings, which must stay alive and unchanged until the exec. The null
// at the end is how exec finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// What the child could not do before its program ran, sent back through a
// pipe that the exec closes.
enum Step : int { kRedirect = 1, kChangeFolder = 2, kExec = 3 };
// Sent as raw bytes, which works because both ends are the same program. It is far below PIPE_BUF,
// so it arrives whole.
struct ChildFailure {
    int step = 0;
    int error = 0;
};

const char* stepName(int step) {
    switch (step) {
    case kRedirect:
        return "cannot redirect a standard stream of ";
    case kChangeFolder:
        return "cannot enter the working folder of ";
    default:
        return "cannot start ";
    }
}

} // namespace

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
    if (status.exited()) {
        out << "exit code " << status.code;
    } else {
        out << "signal " << status.signal << " (" << strsignal(status.signal) << ")";
    }
    if (status.timedOut) out << ", killed for running past its time limit";
    return out;
}

ChildProcess::ChildProcess(Launch launch) {
    if (launch.argv.empty()) throw std::invalid_argument("no program to start");
    // Everything the child needs is made before the fork: between fork and
    // exec it only moves descriptors and changes folder.
    std::vector<std::string> environment = environmentWith(launch.environment);
    std::vector<char*> envp = pointersTo(environment);
    std::vector<char*> argv = pointersTo(launch.argv);
    const std::string workingDir = launch.workingDir.string();

    const Stream* streams[3] = {&launch.input, &launch.output, &launch.error};
    // A child end left at -1 means the stream is inherited. Being holders, they close whatever is
    // open already if a later step throws.
    Descriptor childEnds[3], ourEnds[3];
    for (int i = 0; i < 3; ++i) {
        const Stream& s = *streams[i];
        const int direction = i == 0 ? O_RDONLY : O_WRONLY;
        switch (s.kind) {
        case Stream::Kind::Inherit:
            break;
        case Stream::Kind::Null:
            childEnds[i] = Descriptor(::open("/dev/null", direction | O_CLOEXEC));
            if (childEnds[i].get() < 0) fail(errno, "cannot open /dev/null");
            break;
        case Stream::Kind::File: {
            // Only output files are created or emptied; an input file must exist. Two streams with
            // the same path get separate offsets and would write over each other.
            const int flags = direction | O_CLOEXEC | (i == 0 ? 0 : O_CREAT | O_TRUNC);
            childEnds[i] = Descriptor(::open(s.path.c_str(), flags, 0644));
            if (childEnds[i].get() < 0) fail(errno, "cannot open " + s.path.string());
            break;
        }
        case Stream::Kind::Pipe: {
            int ends[2];
            // Without O_CLOEXEC the child would keep the write end of its own input and never see
            // it end.
            if (::pipe2(ends, O_CLOEXEC) != 0) fail(errno, "pipe2");
            childEnds[i] = Descriptor(i == 0 ? ends[0] : ends[1]);
            ourEnds[i] = Descriptor(i == 0 ? ends[1] : ends[0]);
            break;
        }
        }
    }
    // A child that dies while this process writes to it must fail the
    // test, not end the test program.
    if (launch.input.kind == Stream::Kind::Pipe) ::signal(SIGPIPE, SIG_IGN);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) fail(errno, "pipe2");
    Descriptor reportRead(report[0]), reportWrite(report[1]);

    started_ = Clock::now();
    deadline_ = started_ + launch.timeLimit;
    pid_ = ::fork();
    if (pid_ < 0) fail(errno, "fork");
    if (pid_ == 0) {
        // Takes errno before the write can change it. _exit skips exit handlers and leaves
        // unflushed stdio buffers, copied from the parent, unwritten.
        const auto die = [&](int step) {
            const ChildFailure failure{step, errno};
            (void)!::write(reportWrite.get(), &failure, sizeof failure);
            _exit(127);
        };
        for (int i = 0; i < 3; ++i) {
            const int fd = childEnds[i].get();
            if (fd < 0) continue;
            // dup2 makes a copy without close-on-exec, but does nothing when both numbers are
            // equal; then the flag has to be cleared by hand.
            if (fd == i ? ::fcntl(fd, F_SETFD, 0) < 0 : ::dup2(fd, i) < 0) die(kRedirect);
        }
        // Comes after the redirections were opened, so their relative paths count from this
        // process's folder, while a relative program path with a slash counts from the new one.
        if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0) die(kChangeFolder);
        ::execvpe(argv[0], argv.data(), envp.data());
        die(kExec);
    }
    // While this copy of the write end is open, the read below would not see the end of the pipe.
    // The child's ends go too, so that its output ends when it does.
    reportWrite.reset();
    for (Descriptor& end : childEnds) end.reset();
    // The pid cannot be reused before this process reaps it.
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    // A successful exec closes the pipe and the read gives 0; a whole ChildFailure means the
    // program never ran.
    ChildFailure failure;
    ssize_t n;
    while ((n = ::read(reportRead.get(), &failure, sizeof failure)) < 0 && errno == EINTR) {}
    if (n == static_cast<ssize_t>(sizeof failure)) {
        // The destructor does not run when a constructor throws, so the child is reaped and the
        // pidfd closed here.
        reap(true);
        pid_ = -1;
        if (pidfd_ >= 0) ::close(pidfd_);
        fail(failure.error, stepName(failure.step) + launch.argv[0]);
    }
    // Nothing can throw from here on, so the object takes over the pipe ends.
    input_ = ourEnds[0].release();
    output_ = ourEnds[1].release();
    error_ = ourEnds[2].release();
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) kill();
    for (int* fd : {&input_, &output_, &error_, &pidfd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void ChildProcess::closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
}

// An empty result means still running, which only a call that does not block can give. If wait4
// fails, the default status with code -1 is stored, so that waiting loops end.
std::optional<ExitStatus> ChildProcess::reap(bool block) {
    if (status_ || pid_ <= 0) return status_;
    int raw = 0;
    rusage usage{};
    pid_t done;
    while ((done = ::wait4(pid_, &raw, block ? 0 : WNOHANG, &usage)) < 0 && errno == EINTR) {}
    if (done == 0) return std::nullopt;
    ExitStatus status;
    if (done == pid_) {
        if (WIFEXITED(raw)) status.code = WEXITSTATUS(raw);
        if (WIFSIGNALED(raw)) status.signal = WTERMSIG(raw);
        // wait4 reports this child alone, not the maximum over all children.
        status.peakKb = usage.ru_maxrss;
    }
    status_ = status;
    return status_;
}

// Called only when reap has just found the child running, so the pid is still its own. A blocking
// reap always gives a value.
ExitStatus ChildProcess::killForTime() {
    ::kill(pid_, SIGKILL);
    ExitStatus status = *reap(true);
    status.timedOut = true;
    status_ = status;
    return status;
}

// May return early, so callers check again in a loop. Rounding up turns 0.4 ms into 1 ms instead
// of a busy poll of 0; the cap at 1000 keeps the value within int. Without a pidfd it naps for at
// most 200 microseconds.
void ChildProcess::sleepUntilEndOr(Clock::time_point until) const {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) return;
    if (pidfd_ >= 0) {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        pollfd p{pidfd_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(ms, 1000)));
    } else {
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::microseconds(200)));
    }
}

std::optional<ExitStatus> ChildProcess::waitFor(std::chrono::milliseconds allowed) {
    const auto until = Clock::now() + allowed;
    for (;;) {
        // Asked before the deadline, so a child that has already ended reports its own end even
        // when looked at late.
        if (auto status = reap(false)) return status;
        if (pastDeadline()) return killForTime();
        if (Clock::now() >= until) return std::nullopt;
        sleepUntilEndOr(std::min(until, deadline_));
    }
}

ExitStatus ChildProcess::wait() {
    for (;;) {
        if (auto status = reap(false)) return *status;
        if (pastDeadline()) return killForTime();
        sleepUntilEndOr(deadline_);
    }
}

// Looks once without sleeping, but can still reap the child or kill it for its time limit.
bool ChildProcess::running() { return !waitFor(std::chrono::milliseconds(0)); }

void ChildProcess::signal(int number) {
    // An unreaped pid cannot belong to another process; after reaping it could.
    if (pid_ > 0 && !status_) ::kill(pid_, number);
}

ExitStatus ChildProcess::kill() {
    if (pid_ > 0 && !status_) ::kill(pid_, SIGKILL);
    return reap(true).value_or(ExitStatus{});
}

ExitStatus runToEnd(Launch launch) {
    for (const Stream* s : {&launch.input, &launch.output, &launch.error}) {
        // Nobody would read the pipe, so a child that fills it would block until its time limit.
        if (s->kind == Stream::Kind::Pipe) throw std::invalid_argument("a child run to its end has no pipes to read");
    }
    ChildProcess child(std::move(launch));
    return child.wait();
}

} // namespace plonkaro::test_support
