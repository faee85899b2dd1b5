#include "store/StoreTestSupport.h"
#include "support/ChildProcess.h"
#include "support/Programs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace plonkaro {
namespace {

using test_support::ChildProcess;
using test_support::contentOf;
using test_support::TempFolder;

using namespace std::chrono_literals;

// The desktop game as a process of its own, with no display or sound
// device and the environment the test gives it (variables to set, or to
// remove where the value is empty); its stderr goes to errorFile.
ChildProcess startGame(const std::map<std::string, std::string>& environment, const std::filesystem::path& workingDir,
                       const std::filesystem::path& errorFile) {
    test_support::Launch launch = test_support::gameLaunch(environment, workingDir);
    launch.error = test_support::Stream::file(errorFile);
    return ChildProcess(std::move(launch));
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Waits until some process holds the lock on the file; false if none does
// within the time. It looks in the kernel's table of locks rather than
// trying the lock itself: a try that got the lock would hold it for a
// moment, and a game starting just then would take itself for a second copy.
bool lockIsHeld(const std::filesystem::path& lockFile, std::chrono::milliseconds allowed) {
    const auto until = std::chrono::steady_clock::now() + allowed;
    while (std::chrono::steady_clock::now() < until) {
        struct stat file {};
        if (::stat(lockFile.c_str(), &file) == 0) {
            // A line of /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952811 0 EOF".
            char id[64];
            std::snprintf(id, sizeof id, " %02x:%02x:%lu ", ::major(file.st_dev), ::minor(file.st_dev),
                          static_cast<unsigned long>(file.st_ino));
            for (const std::string& line : linesOf(contentOf("/proc/locks"))) {
                if (line.find("FLOCK") != std::string::npos && line.find(id) != std::string::npos) return true;
            }
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Waits until the process has its SIGTERM handler in place (SDL sets it up
// as it starts): a SIGTERM before that would kill it rather than ask it to
// end. False if it has none within the time, or has ended.
bool catchesSigterm(pid_t pid, std::chrono::milliseconds allowed) {
    const auto until = std::chrono::steady_clock::now() + allowed;
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    while (std::chrono::steady_clock::now() < until) {
        const std::string status = contentOf(statusFile);
        const auto at = status.find("SigCgt:");
        if (at == std::string::npos) return false;
        const unsigned long long caught = std::stoull(status.substr(at + 7), nullptr, 16);
        if (caught & (1ULL << (SIGTERM - 1))) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Asks the game to end as a desktop does, once it can take the request.
// How it ended; nothing if it did not end in time.
std::optional<test_support::ExitStatus> endGame(ChildProcess& game) {
    EXPECT_TRUE(catchesSigterm(game.pid(), 20s)) << "no SIGTERM handler";
    game.signal(SIGTERM);
    return game.waitFor(20s);
}

// One copy of the game owns the store for its whole life: a second copy
// says so in one line and in a message box, and leaves without touching
// the store; once the first dies, even by SIGKILL, the kernel has released
// the lock and the next copy plays.
TEST(DesktopGame, ASecondCopyLeavesTheStoreAlone) {
    TempFolder dir;
    const auto data = dir / "data";
    const auto storeFile = data / "qxr" / "plonkaro" / "plonkaro.sqlite";
    const std::map<std::string, std::string> environment{{"XDG_DATA_HOME", data.string()}};

    ChildProcess first = startGame(environment, dir.path(), dir / "first.err");
    ASSERT_TRUE(lockIsHeld(storeFile.string() + ".lock", 20s)) << contentOf(dir / "first.err");
    // The menu has written its defaults once the file holds them.
    for (int i = 0; i < 500 && contentOf(storeFile).find("allePunkte") == std::string::npos &&
                    contentOf(storeFile.string() + "-wal").find("allePunkte") == std::string::npos;
         ++i) {
        std::this_thread::sleep_for(20ms);
    }
    first.signal(SIGSTOP); // so that nothing but the second copy could change the files now
    const std::string storeBefore = contentOf(storeFile);
    const std::string logBefore = contentOf(storeFile.string() + "-wal");
    const auto namesBefore = TempFolder::namesIn(storeFile.parent_path());

    ChildProcess second = startGame(environment, dir.path(), dir / "second.err");
    const auto status = second.waitFor(20s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exitedWith(1)) << *status;
    const auto lines = linesOf(contentOf(dir / "second.err"));
    ASSERT_EQ(lines.size(), 2u) << contentOf(dir / "second.err");
    EXPECT_NE(lines[0].find("Plonkaro is already running"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "plonkaro: message box: Plonkaro läuft bereits.");
    EXPECT_TRUE(contentOf(storeFile) == storeBefore);
    EXPECT_TRUE(contentOf(storeFile.string() + "-wal") == logBefore);
    EXPECT_EQ(TempFolder::namesIn(storeFile.parent_path()), namesBefore);

    first.signal(SIGCONT);
    EXPECT_TRUE(first.running());
    first.signal(SIGKILL);
    ASSERT_TRUE(first.waitFor(20s));

    ChildProcess third = startGame(environment, dir.path(), dir / "third.err");
    EXPECT_TRUE(lockIsHeld(storeFile.string() + ".lock", 20s));
    EXPECT_TRUE(third.running()) << contentOf(dir / "third.err");
    const auto thirdStatus = endGame(third);
    ASSERT_TRUE(thirdStatus);
    EXPECT_TRUE(thirdStatus->exitedWith(0)) << *thirdStatus << contentOf(dir / "third.err");
}

// Without a data folder the game says so in one line and plays with a
// store in memory: nothing lands in the current directory.
TEST(DesktopGame, WithoutADataFolderPlaysInMemoryAndWritesNoFile) {
    TempFolder dir;
    TempFolder workingDir;
    ChildProcess game = startGame({{"HOME", ""}, {"XDG_DATA_HOME", ""}}, workingDir.path(), dir / "game.err");
    bool said = false;
    for (int i = 0; i < 1000 && !said; ++i) {
        said = contentOf(dir / "game.err").find("no data folder") != std::string::npos;
        if (!said) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(said) << contentOf(dir / "game.err");
    std::this_thread::sleep_for(1s); // the menu is up and has written its defaults
    EXPECT_TRUE(game.running()) << contentOf(dir / "game.err");
    ASSERT_TRUE(endGame(game));
    EXPECT_EQ(workingDir.names(), std::vector<std::string>{});
    const auto lines = linesOf(contentOf(dir / "game.err"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("no data folder") != std::string::npos; }),
              1);
}

// The data folder is found as the XDG base directory rules say: a relative
// XDG_DATA_HOME or HOME is ignored, so that the store never lands under
// whatever folder the game was started from.
TEST(DesktopGame, RelativeDataFoldersAreIgnored) {
    struct Case {
        const char* what;
        std::string xdgDataHome, home; // "" unset; "/" starts the test's own folder
        std::string store;             // under the test's folder; "" in memory
    } cases[] = {
        {"a relative XDG_DATA_HOME", "data", "/home", "home/.local/share/qxr/plonkaro/plonkaro.sqlite"},
        {"a relative XDG_DATA_HOME, no HOME", "./data", "", ""},
        {"a relative HOME", "", "home", ""},
        {"both relative", "data", "home", ""},
        {"an absolute XDG_DATA_HOME, a relative HOME", "/data", "home", "data/qxr/plonkaro/plonkaro.sqlite"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        TempFolder workingDir;
        const auto inTest = [&](const std::string& value) {
            return value.size() > 0 && value[0] == '/' ? dir.path().string() + value : value;
        };
        ChildProcess game = startGame({{"XDG_DATA_HOME", inTest(c.xdgDataHome)}, {"HOME", inTest(c.home)}},
                                      workingDir.path(), dir / "game.err");
        if (c.store.empty()) {
            bool said = false;
            for (int i = 0; i < 1000 && !said && game.running(); ++i) {
                said = contentOf(dir / "game.err").find("no data folder") != std::string::npos;
                if (!said) std::this_thread::sleep_for(20ms);
            }
            EXPECT_TRUE(said) << c.what << ": " << contentOf(dir / "game.err");
        } else {
            EXPECT_TRUE(lockIsHeld((dir / c.store).string() + ".lock", 20s))
                << c.what << ": " << contentOf(dir / "game.err");
        }
        const auto status = endGame(game);
        ASSERT_TRUE(status) << c.what;
        EXPECT_TRUE(status->exitedWith(0)) << c.what << ": " << *status << " " << contentOf(dir / "game.err");
        EXPECT_EQ(workingDir.names(), std::vector<std::string>{}) << c.what;
        if (!c.store.empty()) {
            EXPECT_NE(contentOf(dir / c.store).find("SQLite format 3"), std::string::npos) << c.what;
        }
    }
}

// An X server of the test's own (Xvfb, on a display number it picks
// itself), so that the game starts as on a desktop: SDL's X11 video, not
// the dummy driver of the other tests.
class VirtualDisplay {
public:
    VirtualDisplay() {
        test_support::Launch launch;
        launch.argv = {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
        launch.output = test_support::Stream::pipe();
        launch.error = test_support::Stream::null();
        try {
            server_.emplace(std::move(launch));
        } catch (const std::system_error&) {
            return; // no Xvfb here
        }
        // It writes its display number once it takes connections.
        std::string number;
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until && number.find('\n') == std::string::npos) {
            pollfd ready{server_->output(), POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            char buffer[32];
            const ssize_t got = ::read(server_->output(), buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, static_cast<std::size_t>(got));
        }
        if (number.find('\n') != std::string::npos) name_ = ":" + number.substr(0, number.find('\n'));
    }
    // ":N", or empty when no server could be started.
    const std::string& name() const { return name_; }

private:
    std::optional<ChildProcess> server_; // killed when the display goes
    std::string name_;
};

// The game's environment on the display rather than the dummy video
// driver. Under AddressSanitizer, the libraries of the X11 path (D-Bus, the
// GL driver) keep a few allocations to the end that leak checking would
// call leaks of the game: leaks are checked in the tests on the dummy
// driver. And this test's preloaded library, if any, comes before
// AddressSanitizer's own.
std::map<std::string, std::string> onDisplay(std::map<std::string, std::string> environment,
                                             const VirtualDisplay& display) {
    environment["DISPLAY"] = display.name();
    environment["SDL_VIDEODRIVER"] = "";
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0:verify_asan_link_order=0";
    return environment;
}

// On X11, SDL's start sets the process's C locale to the environment's and
// back. setlocale is no call to make while other threads run (each reads
// the locale as it is replaced, and a thread started meanwhile keeps the
// other locale's tables), so the game runs none of its own threads then.
TEST(DesktopGame, RunsNoThreadOfItsOwnWhileSdlSetsTheLocale) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to start the game on";
    TempFolder dir;
    const auto storeFile = dir / "data" / "qxr" / "plonkaro" / "plonkaro.sqlite";
    const auto environment = onDisplay({{"XDG_DATA_HOME", (dir / "data").string()},
                                        {"LANG", "C.UTF-8"},
                                        {"LD_PRELOAD", PLONKARO_LOCALE_WATCH},
                                        {"PLONKARO_LOCALE_LOG", (dir / "locale.log").string()}},
                                       display);
    ChildProcess game = startGame(environment, dir.path(), dir / "game.err");
    for (int i = 0; i < 500 && game.running() && contentOf(storeFile).find("allePunkte") == std::string::npos &&
                    contentOf(storeFile.string() + "-wal").find("allePunkte") == std::string::npos;
         ++i) {
        std::this_thread::sleep_for(20ms);
    }
    const auto status = endGame(game);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exitedWith(0)) << *status << " " << contentOf(dir / "game.err");
    const auto calls = linesOf(contentOf(dir / "locale.log"));
    // SDL's X11 video sets the locale to the environment's: the watch saw it.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setlocale \"\" beside 0"), calls.end())
        << contentOf(dir / "locale.log");
    for (const std::string& call : calls) EXPECT_TRUE(call.ends_with(" beside 0")) << call;
}

// Threads that keep the cores busy while they live, as other tests do on a
// loaded machine: the game's start-up threads then interleave differently.
class BusyCores {
public:
    explicit BusyCores(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            threads_.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!stop_) spin = spin + 1;
            });
        }
    }
    ~BusyCores() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// The game started again and again on an X display, beside busy cores,
// stays within a bound far above what a start takes (some 120 MB with a
// software GL renderer): a start whose threads trip over each other has
// grown past 1.5 GB.
TEST(DesktopGame, StartsOnADisplayAgainAndAgainWithinItsMemory) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to start the game on";
    constexpr long kMostKb = 1024 * 1024;
    constexpr int kStarts = 8;
    const BusyCores load(std::max(2u, std::thread::hardware_concurrency() / 4));
    for (int start = 0; start < kStarts; ++start) {
        TempFolder dir;
        const auto storeFile = dir / "data" / "qxr" / "plonkaro" / "plonkaro.sqlite";
        ChildProcess game =
            startGame(onDisplay({{"XDG_DATA_HOME", (dir / "data").string()}}, display), dir.path(), dir / "game.err");
        // Started and painted: the menu has written its defaults.
        for (int i = 0; i < 500 && game.running() && contentOf(storeFile).find("allePunkte") == std::string::npos &&
                        contentOf(storeFile.string() + "-wal").find("allePunkte") == std::string::npos;
             ++i) {
            std::this_thread::sleep_for(20ms);
        }
        std::this_thread::sleep_for(500ms); // its first frames
        const auto status = endGame(game);
        ASSERT_TRUE(status) << "start " << start;
        EXPECT_TRUE(status->exitedWith(0))
            << "start " << start << ": " << *status << " " << contentOf(dir / "game.err");
        EXPECT_GT(status->peakKb, 0) << "start " << start;
        EXPECT_LT(status->peakKb, kMostKb) << "start " << start << ": " << contentOf(dir / "game.err");
    }
}

} // namespace
} // namespace plonkaro
