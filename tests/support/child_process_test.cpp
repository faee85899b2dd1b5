// Started with no shell between: the arguments arrive as they were given,
// the streams go where they are sent, and the child's end is told as it
// happened, including a child killed for running too long.

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

namespace plonkaro::test_support {
namespace {

using namespace std::chrono_literals;

// Reads until end of file, which a pipe reports once its last writing end is closed. A read
// interrupted by a signal is tried again, and any other error ends the loop with the text gathered
// so far.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        if (n < 0 && errno != EINTR) break;
    }
    return text;
}

Launch launchOf(std::vector<std::string> argv) {
    Launch launch;
    launch.argv = std::move(argv);
    // Far longer than these commands need, so a hung child fails its test and does not block the
    // whole run.
    launch.timeLimit = 60s;
    return launch;
}

TEST(ChildProcess, ArgumentsReachTheProgramUnchanged) {
    // A shell would split, expand or drop every one of these words.
    const std::vector<std::string> words{"two words", "$HOME", "a;b", "'quoted'", "*", "", "tab\there"};
    // printf repeats its format until the arguments run out, so each word gets a bracketed line of
    // its own and the empty one shows as []. The doubled backslash leaves the newline escape for
    // printf to interpret.
    std::vector<std::string> argv{"printf", "[%s]\\n"};
    argv.insert(argv.end(), words.begin(), words.end());
    Launch launch = launchOf(argv);
    launch.output = Stream::pipe();
    ChildProcess child(std::move(launch));
    std::string expected;
    for (const std::string& w : words) expected += "[" + w + "]\n";
    // The pipe is drained before the wait, because a child that fills a pipe blocks until somebody
    // reads.
    EXPECT_EQ(readAll(child.output()), expected);
    EXPECT_TRUE(child.wait().exitedWith(0));
}

TEST(ChildProcess, StreamsGoToFilesAndPipesApart) {
    const TempFolder dir("child");
    writeFile(dir / "in.txt", "line one\nline two\n");
    Launch launch = launchOf({"sh", "-c", "cat; echo to-stderr >&2"});
    launch.input = Stream::file(dir / "in.txt");
    launch.output = Stream::file(dir / "out.txt");
    launch.error = Stream::pipe();
    ChildProcess child(std::move(launch));
    EXPECT_EQ(readAll(child.error()), "to-stderr\n");
    EXPECT_TRUE(child.wait().exitedWith(0));
    EXPECT_EQ(contentOf(dir / "out.txt"), "line one\nline two\n");

    // A pipe to its standard input: it reads until this side closes it.
    Launch talk = launchOf({"cat"});
    talk.input = Stream::pipe();
    talk.output = Stream::file(dir / "echo.txt");
    ChildProcess cat(std::move(talk));
    ASSERT_EQ(::write(cat.input(), "hello\n", 6), 6);
    // cat has copied its six bytes but waits for more, since the pipe is still open. Closing this
    // side gives it end of file, and it exits with 0.
    EXPECT_FALSE(cat.waitFor(50ms));
    cat.closeInput();
    EXPECT_TRUE(cat.wait().exitedWith(0));
    EXPECT_EQ(contentOf(dir / "echo.txt"), "hello\n");
}

TEST(ChildProcess, EnvironmentAndWorkingFolderAreTheLaunchs) {
    const TempFolder dir("child");
    ::setenv("PLONKARO_CHILD_REMOVED", "still here", 1);
    Launch launch =
        launchOf({"sh", "-c", "echo \"$PLONKARO_CHILD_SET\"; echo \"${PLONKARO_CHILD_REMOVED-unset}\"; pwd"});
    // An empty value stands for removal. The script can tell the difference: ${NAME-unset},
    // without a colon, falls back only for a variable that is not set, and an empty one would
    // print an empty line.
    launch.environment = {{"PLONKARO_CHILD_SET", "a value"}, {"PLONKARO_CHILD_REMOVED", ""}};
    launch.workingDir = dir.path();
    launch.output = Stream::pipe();
    ChildProcess child(std::move(launch));
    // The temporary folder may lie behind a symbolic link. The expected path is made canonical
    // because the child's pwd prints the resolved one.
    EXPECT_EQ(readAll(child.output()), "a value\nunset\n" + std::filesystem::canonical(dir.path()).string() + "\n");
    EXPECT_TRUE(child.wait().exitedWith(0));
    ::unsetenv("PLONKARO_CHILD_REMOVED");
}

TEST(ChildProcess, TellsAnExitCodeFromASignal) {
    const ExitStatus three = runToEnd(launchOf({"sh", "-c", "exit 3"}));
    EXPECT_TRUE(three.exited());
    EXPECT_EQ(three.code, 3);
    EXPECT_EQ(three.codeOrMinusOne(), 3);
    EXPECT_FALSE(three.timedOut);
    EXPECT_GT(three.peakKb, 0);

    // $$ is the shell's own process id, so the shell ends by a signal. There is no exit code then,
    // and codeOrMinusOne() gives -1.
    const ExitStatus terminated = runToEnd(launchOf({"sh", "-c", "kill -TERM $$"}));
    EXPECT_FALSE(terminated.exited());
    EXPECT_EQ(terminated.signal, SIGTERM);
    EXPECT_EQ(terminated.codeOrMinusOne(), -1);
    EXPECT_FALSE(terminated.timedOut);

    Launch stopped = launchOf({"sleep", "60"});
    ChildProcess child(std::move(stopped));
    EXPECT_TRUE(child.running());
    // sleep leaves SIGINT at its default action, so it ends by that signal long before its 60
    // seconds are over.
    child.signal(SIGINT);
    const ExitStatus interrupted = child.wait();
    EXPECT_EQ(interrupted.signal, SIGINT) << interrupted;
    EXPECT_FALSE(child.running());
}

TEST(ChildProcess, AChildPastItsTimeLimitIsKilledAndSaysSo) {
    Launch launch = launchOf({"sleep", "600"});
    launch.timeLimit = 200ms;
    ChildProcess child(std::move(launch));
    // A wait of 0 ms only looks at the child and returns at once. The full wait() below then runs
    // into the 200 ms limit.
    EXPECT_FALSE(child.waitFor(0ms));
    const ExitStatus status = child.wait();
    // The signal alone would not do, as a SIGKILL can come from elsewhere. timedOut tells that the
    // limit was the cause.
    EXPECT_TRUE(status.timedOut) << status;
    EXPECT_EQ(status.signal, SIGKILL) << status;
    EXPECT_TRUE(child.reaped());
}

// Five ways to fail: a missing path, a name not found on PATH, a missing working folder, a missing
// input file, and an output file in a folder that does not exist. The last three name a real
// program, so the failure can only come from the setup around it.
TEST(ChildProcess, WhatCannotStartThrowsAndLeavesNoChild) {
    const TempFolder dir("child");
    std::vector<Launch> launches;
    launches.push_back(launchOf({(dir / "no-such-program").string()}));
    launches.push_back(launchOf({"plonkaro-no-such-program-on-the-path"}));
    Launch missingFolder = launchOf({"true"});
    missingFolder.workingDir = dir / "missing";
    launches.push_back(missingFolder);
    Launch missingInput = launchOf({"true"});
    missingInput.input = Stream::file(dir / "missing.txt");
    launches.push_back(missingInput);
    Launch unwritable = launchOf({"true"});
    unwritable.output = Stream::file(dir / "missing" / "out.txt");
    launches.push_back(unwritable);
    for (Launch& launch : launches) {
        // The description is built first, because the launch is moved from in the next statement.
        const std::string what = launch.argv[0] + " in " + launch.workingDir.string();
        EXPECT_THROW(ChildProcess{std::move(launch)}, std::system_error) << what;
    }
    // Every child that was forked has been reaped.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means this process has no children at all. A child still running would have made
    // waitpid return 0, and one not yet reaped its process id.
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace plonkaro::test_support
