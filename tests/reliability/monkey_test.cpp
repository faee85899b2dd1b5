// A seeded random player on every view at three stage sizes: the program
// never crashes, never hangs, ends every launch with status 0, and the
// store it leaves behind is whole.

#include "Monkey.h"
#include "StoreInvariants.h"
#include "views/Category.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace plonkaro::reliability {
namespace {

struct StageSize {
    int width;
    int height;
};

std::ostream& operator<<(std::ostream& out, const StageSize& size) { return out << size.width << 'x' << size.height; }

bool longTestsWanted() {
    const char* wanted = std::getenv("PLONKARO_LONG_TESTS");
    return wanted && std::string(wanted) == "1";
}

// Keeps every launch's script of a failed run beside the store it played
// on, so that the failure can be replayed launch by launch.
std::filesystem::path keepForReplay(const std::vector<Launch>& launches, const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("plonkaro-monkey-" + name);
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < launches.size(); ++i) {
        std::ofstream script(folder / ("launch" + std::to_string(i + 1) + ".txt"));
        script << "# plonkaro-script";
        for (const std::string& a : launches[i].arguments) script << ' ' << a;
        script << '\n';
        for (const std::string& line : launches[i].script) script << line << '\n';
    }
    return folder;
}

void playMonkey(const StageSize& size, std::uint64_t seed, long events) {
    TempFolder folder("reliability");
    Monkey monkey({size.width, size.height, seed, events}, folder / "store.sqlite");
    std::vector<Launch> launches;
    const std::string name =
        std::to_string(size.width) + "x" + std::to_string(size.height) + "-" + std::to_string(seed);
    monkey.play([&](Launch launch) {
        launches.push_back(launch);
        const auto broken = brokenInvariants(launch.store);
        if (launch.exitStatus == 0 && broken.empty()) return true;
        std::string why;
        for (const std::string& b : broken) why += "\n  " + b;
        ADD_FAILURE() << "launch " << launches.size() << " ended with status " << launch.exitStatus << why
                      << "\nstderr: " << launch.errors.substr(0, 2000) << "\nscripts kept in "
                      << keepForReplay(launches, name).string();
        return false;
    });
    std::cout << "monkey " << name << ": " << monkey.sent() << " events, " << monkey.launches() << " launches, "
              << monkey.solves() << " words spelled\n";
    // The run reached every view, so every view had its share of the events.
    std::vector<std::string> views{"MarvoltHomeView"};
    for (const Category& c : categories()) views.emplace_back(c.puzzleView);
    for (const std::string& view : views) EXPECT_TRUE(monkey.viewsSeen().count(view)) << view << " was never shown";
}

class MonkeyRun : public ::testing::TestWithParam<StageSize> {};

TEST_P(MonkeyRun, AThousandEventsLeaveTheProgramRunningAndItsStoreWhole) { playMonkey(GetParam(), 11, 1000); }

// About a hundred thousand events over the three sizes; set
// PLONKARO_LONG_TESTS=1 to run it.
TEST_P(MonkeyRun, ALongRunLeavesTheProgramRunningAndItsStoreWhole) {
    if (!longTestsWanted()) GTEST_SKIP() << "set PLONKARO_LONG_TESTS=1 to run";
    playMonkey(GetParam(), 29, 33334);
}

INSTANTIATE_TEST_SUITE_P(ThreeStages, MonkeyRun,
                         ::testing::Values(StageSize{1280, 720}, StageSize{1024, 768}, StageSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<StageSize>& paramInfo) {
                             return std::to_string(paramInfo.param.width) + "x" +
                                    std::to_string(paramInfo.param.height);
                         });

} // namespace
} // namespace plonkaro::reliability
