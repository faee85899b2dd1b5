// Plays puzzle after puzzle in the headless runner, as a patient player
// would (`solve`), and reads the runner's resident memory from outside at
// chosen points: how much a long session grows.
//
//   runner_soak RUNNER [--puzzles N] [--at N,N,...] [--seed S] [--label L]
//
// The runner gets its script line by line on its standard input, so that
// at each point the script so far has run when its memory is read. The
// categories are played in turn: the 50 words of one, then its completion
// notice, where forward starts it afresh and leads to the menu, and on to
// the next category. A puzzle that is not solved stops the run: `solve`
// fails, or the result's forward button that comes next is missing.
//
// At each point, right after a puzzle's result has shown, the runner's
// VmRSS and VmHWM are read, with no dump before them (a dump builds the
// whole state as JSON, the sound log with it, and would leave its own mark
// on the heap):
//   RESULT <label> rss_mb@<N> <value>
//   RESULT <label> hwm_mb@<N> <value>
// At the end one dump gives the length of the navigator's stack and the
// number of jingles played (one a solved puzzle):
//   RESULT <label> stack <value>
//   RESULT <label> jingles <value>

#include "ChildProcess.h"
#include "support/RowSwipe.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using plonkaro::bench::ChildProcess;
using Json = nlohmann::json;

class Soak {
public:
    Soak(const std::string& runner, std::uint64_t seed)
        : child_({runner, "--seed", std::to_string(seed)}, ChildProcess::Talk::Pipes) {}

    void send(const std::string& line) {
        if (!child_.writeLine(line)) fail("the runner stopped reading at '" + line + "'");
    }

    Json dump() {
        send("dump");
        const auto line = child_.readLine();
        if (!line) fail("the runner ended before answering a dump");
        return Json::parse(*line);
    }

    // The runner's memory once it has carried out every line sent so far.
    ChildProcess::Memory memoryWhenIdle() {
        if (!child_.waitUntilIdle(ChildProcess::Clock::now() + std::chrono::seconds(300))) {
            fail("the runner did not come to wait for its next line");
        }
        return child_.memory();
    }

    [[noreturn]] void fail(const std::string& why) {
        child_.closeInput();
        const auto code = child_.waitForExit(ChildProcess::Clock::now() + std::chrono::seconds(5));
        throw std::runtime_error(why + (code ? " (runner exit status " + std::to_string(*code) + ")" : ""));
    }

private:
    ChildProcess child_;
};

std::set<int> parsePoints(const std::string& text) {
    std::set<int> points;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) points.insert(std::stoi(item));
    return points;
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "runner_soak: %s\nusage: runner_soak RUNNER [--puzzles N] [--at N,N,...] [--seed S] [--label L]\n",
                 why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string runner, label = "soak";
    int puzzles = 1000;
    std::set<int> points{100, 1000};
    std::uint64_t seed = 1;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
                return argv[++i];
            };
            if (a == "--puzzles") {
                puzzles = std::stoi(value());
            } else if (a == "--at") {
                points = parsePoints(value());
            } else if (a == "--seed") {
                seed = std::stoull(value());
            } else if (a == "--label") {
                label = value();
            } else if (runner.empty()) {
                runner = a;
            } else {
                throw std::invalid_argument("unexpected " + a);
            }
        }
    } catch (const std::exception& e) {
        return usage(e.what());
    }
    if (runner.empty() || puzzles < 1) return usage("nothing to run");

    try {
        Soak soak(runner, seed);
        // The categories in the menu's order, as the program reports them:
        // their boxes are tapped in turn, each until its words run out.
        const Json categories = soak.dump()["categories"];
        if (categories.empty()) throw std::runtime_error("the runner reports no categories");
        std::size_t category = 0;
        std::size_t solvedHere = 0;
        bool atMenu = true;
        for (int n = 1; n <= puzzles; ++n) {
            if (atMenu) {
                const std::string box = categories[category]["box"];
                for (const std::string& line : plonkaro::test_support::swipeIntoView(soak.dump(), box)) soak.send(line);
                soak.send("tap-on " + box);
                soak.send("wait 1500");
                atMenu = false;
            }
            soak.send("solve");
            soak.send("wait 3000");
            ++solvedHere;
            if (points.count(n)) {
                const ChildProcess::Memory m = soak.memoryWhenIdle();
                std::printf("RESULT %s rss_mb@%d %.3f\n", label.c_str(), n, static_cast<double>(m.residentKb) / 1024);
                std::printf("RESULT %s hwm_mb@%d %.3f\n", label.c_str(), n, static_cast<double>(m.peakKb) / 1024);
                std::fflush(stdout);
            }
            soak.send("tap-on _tryagain");
            soak.send("wait 500");
            if (solvedHere == categories[category]["words"].size()) {
                // The next puzzle of a finished category is its notice.
                soak.send("tap-on img4");
                soak.send("wait 500");
                solvedHere = 0;
                category = (category + 1) % categories.size();
                atMenu = true;
            }
        }
        const Json state = soak.dump();
        long jingles = 0;
        for (const Json& entry : state["sound"]["log"]) {
            if (entry["op"] == "play" && entry["sound"] == "jingle") ++jingles;
        }
        std::printf("RESULT %s stack %zu\n", label.c_str(), state["stack"].size());
        std::printf("RESULT %s jingles %ld\n", label.c_str(), jingles);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runner_soak: %s\n", e.what());
        return 1;
    }
    return 0;
}
