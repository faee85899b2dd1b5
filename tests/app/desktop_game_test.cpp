#include "GameProcess.h"
#include "store/StoreTestSupport.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

namespace plonkaro {
namespace {

using testing::contentOf;
using testing::GameProcess;
using testing::lockIsHeld;
using testing::ScratchDirectory;

using namespace std::chrono_literals;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// One copy of the game owns the store for its whole life: a second copy
// says so in one line and leaves without touching the store; once the
// first dies, even by SIGKILL, the kernel has released the lock and the
// next copy plays.
TEST(DesktopGame, ASecondCopyLeavesTheStoreAlone) {
    ScratchDirectory dir;
    const auto data = dir / "data";
    const auto storeFile = data / "qxr" / "plonkaro" / "plonkaro.sqlite";
    const std::map<std::string, std::string> environment{{"XDG_DATA_HOME", data.string()}};

    GameProcess first(environment, dir.path(), dir / "first.err");
    ASSERT_TRUE(lockIsHeld(storeFile.string() + ".lock", 20s)) << first.errorText();
    // The menu has written its defaults once the file holds them.
    for (int i = 0; i < 500 && contentOf(storeFile).find("allePunkte") == std::string::npos &&
                    contentOf(storeFile.string() + "-wal").find("allePunkte") == std::string::npos;
         ++i) {
        std::this_thread::sleep_for(20ms);
    }
    first.signal(SIGSTOP);  // so that nothing but the second copy could change the files now
    const std::string storeBefore = contentOf(storeFile);
    const std::string logBefore = contentOf(storeFile.string() + "-wal");
    const auto namesBefore = ScratchDirectory::namesIn(storeFile.parent_path());

    GameProcess second(environment, dir.path(), dir / "second.err");
    const auto status = second.waitForExit(20s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    const auto lines = linesOf(second.errorText());
    ASSERT_EQ(lines.size(), 1u) << second.errorText();
    EXPECT_NE(lines[0].find("Plonkaro is already running"), std::string::npos) << lines[0];
    EXPECT_TRUE(contentOf(storeFile) == storeBefore);
    EXPECT_TRUE(contentOf(storeFile.string() + "-wal") == logBefore);
    EXPECT_EQ(ScratchDirectory::namesIn(storeFile.parent_path()), namesBefore);

    first.signal(SIGCONT);
    EXPECT_TRUE(first.running());
    first.signal(SIGKILL);
    ASSERT_TRUE(first.waitForExit(20s));

    GameProcess third(environment, dir.path(), dir / "third.err");
    EXPECT_TRUE(lockIsHeld(storeFile.string() + ".lock", 20s));
    EXPECT_TRUE(third.running()) << third.errorText();
    third.signal(SIGTERM);
    const auto thirdStatus = third.waitForExit(20s);
    ASSERT_TRUE(thirdStatus);
    EXPECT_TRUE(WIFEXITED(*thirdStatus) && WEXITSTATUS(*thirdStatus) == 0) << third.errorText();
}

// Without a data folder the game says so in one line and plays with a
// store in memory: nothing lands in the current directory.
TEST(DesktopGame, WithoutADataFolderPlaysInMemoryAndWritesNoFile) {
    ScratchDirectory dir;
    ScratchDirectory workingDir;
    GameProcess game({{"HOME", ""}, {"XDG_DATA_HOME", ""}}, workingDir.path(), dir / "game.err");
    bool said = false;
    for (int i = 0; i < 1000 && !said; ++i) {
        said = game.errorText().find("no data folder") != std::string::npos;
        if (!said) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(said) << game.errorText();
    std::this_thread::sleep_for(1s);  // the menu is up and has written its defaults
    EXPECT_TRUE(game.running()) << game.errorText();
    game.signal(SIGTERM);
    ASSERT_TRUE(game.waitForExit(20s));
    EXPECT_EQ(workingDir.names(), std::vector<std::string>{});
    const auto lines = linesOf(game.errorText());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("no data folder") != std::string::npos; }),
              1);
}

} // namespace
} // namespace plonkaro
