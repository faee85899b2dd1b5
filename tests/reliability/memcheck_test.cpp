// A short session under valgrind's memcheck: the menu, two solved puzzles,
// the sound switch, a reset through the completion notice and the way out.
// No memory error and nothing definitely lost. Valgrind is slow, so this
// runs only with PLONKARO_LONG_TESTS=1, and only where valgrind is
// installed and the build is not instrumented by AddressSanitizer (the two
// cannot run together).

#include "Catalogue.h"
#include "RunnerProcess.h"
#include "Scenario.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "views/StoreKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace plonkaro::reliability {
namespace {

using nlohmann::json;

using test_support::contentOf;
using test_support::Stream;

bool valgrindInstalled() {
    test_support::Launch launch;
    launch.argv = {"valgrind", "--version"};
    launch.output = Stream::null();
    try {
        return test_support::runToEnd(std::move(launch)).exitedWith(0);
    } catch (const std::system_error&) {
        return false; // not on the PATH
    }
}

TEST(Memcheck, AMenuTwoSolvesAndAResetRunClean) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an AddressSanitizer build cannot run under valgrind";
#endif
    const char* wanted = std::getenv("PLONKARO_LONG_TESTS");
    if (!wanted || std::string(wanted) != "1") GTEST_SKIP() << "set PLONKARO_LONG_TESTS=1 to run";
    if (!valgrindInstalled()) GTEST_SKIP() << "valgrind is not installed";

    TempFolder folder("memcheck");
    const Category& animals = category(1);
    json solved = allWords(animals);
    solved.erase(solved.end() - 2, solved.end()); // two words to go
    {
        std::ofstream script(folder / "session.txt");
        script << setLine(animals.solvedKey, solved) << '\n'
               << "open MarvoltHomeView\nwait 600\n"
               << "tap-on _tiereBox\nwait 1600\n"
               << "tap-on calloutB\nwait 300\ntap-on myCallout.img1\nwait 300\n"
               << "solve\nwait 3100\ntap-on _tryagain\nwait 600\nsolve\nwait 3100\n"
               << "tap-on _backwards\nwait 600\ndump\n"
               << "tap-on _tiereBox\nwait 300\ntap-on img4\nwait 1600\ndump\n"
               << "back\nwait 600\nback\ndump\n";
    }
    const auto log = folder / "memcheck.txt", out = folder / "out.txt", err = folder / "err.txt";
    test_support::Launch launch = test_support::runnerLaunch({(folder / "session.txt").string()});
    const std::vector<std::string> valgrind{"valgrind", "--error-exitcode=1", "--leak-check=full",
                                            "--errors-for-leak-kinds=definite", "--log-file=" + log.string()};
    launch.argv.insert(launch.argv.begin(), valgrind.begin(), valgrind.end());
    launch.output = Stream::file(out);
    launch.error = Stream::file(err);
    launch.timeLimit = std::chrono::minutes(25); // before the test program's own limit ends it unexplained
    const test_support::ExitStatus status = test_support::runToEnd(std::move(launch));
    const std::string report = contentOf(log);
    ASSERT_TRUE(status.exited()) << status << report;
    EXPECT_EQ(status.code, 0) << contentOf(err) << report;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    const bool nothingLost = report.find("definitely lost: 0 bytes") != std::string::npos ||
                             report.find("All heap blocks were freed") != std::string::npos;
    EXPECT_TRUE(nothingLost) << report;

    // The session did what it says: two solves completed the category, its
    // reset took their points off the total again, and the program ended.
    std::vector<json> dumps;
    std::istringstream lines(contentOf(out));
    for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
    ASSERT_EQ(dumps.size(), 3u) << contentOf(out);
    EXPECT_EQ(dumps[0]["store"][animals.solvedKey].size(), 50u);
    EXPECT_EQ(dumps[0]["store"][keys::kSolvedCount], 2);
    EXPECT_EQ(dumps[0]["store"][keys::kSound], "aus");
    EXPECT_GT(dumps[0]["store"][keys::kTotalPoints].get<double>(), 0);
    EXPECT_EQ(dumps[1]["view"], animals.puzzleView);
    EXPECT_EQ(dumps[1]["store"][animals.solvedKey], nullptr);
    EXPECT_EQ(dumps[1]["store"][keys::kTotalPoints], 0);
    EXPECT_TRUE(dumps[2]["quit"]);
}

} // namespace
} // namespace plonkaro::reliability
