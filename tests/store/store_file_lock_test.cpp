#include "StoreTestSupport.h"

#include "platform/store/sqlite/StoreFileLock.h"

namespace plonkaro {
namespace {

using test_support::TempFolder;
using test_support::writeFile;

// A first start killed while it made the store leaves "<store>.new-<pid>-<n>"
// (and its journals) beside it; the next start that takes the lock removes
// them, and nothing else: not the store, not another store's files, not a
// name of the player's that only looks alike. One that finds the lock held
// removes nothing.
TEST(StoreFileLock, TheHolderRemovesWhatAKilledFirstStartLeft) {
    TempFolder dir;
    const auto file = dir / "plonkaro.sqlite";
    const std::vector<std::string> left = {"plonkaro.sqlite.new-4711-1", "plonkaro.sqlite.new-4711-1-wal",
                                           "plonkaro.sqlite.new-4711-1-shm", "plonkaro.sqlite.new-12-3-journal"};
    const std::vector<std::string> others = {"plonkaro.sqlite", "plonkaro.sqlite.corrupt-1700000000",
                                             "other.sqlite.new-4711-1", "plonkaro.sqlite.new-notes.txt"};
    for (const auto& name : left) writeFile(dir / name, "left");
    for (const auto& name : others) writeFile(dir / name, "kept");

    {
        StoreFileLock first(file);
        ASSERT_EQ(first.state(), StoreFileLock::State::Held);
        writeFile(dir / "plonkaro.sqlite.new-99-1", "being made by the holder");
        StoreFileLock second(file);
        EXPECT_EQ(second.state(), StoreFileLock::State::HeldByOther);
        EXPECT_TRUE(std::filesystem::exists(dir / "plonkaro.sqlite.new-99-1"));
    }
    std::vector<std::string> expected = others;
    expected.push_back("plonkaro.sqlite.lock");
    expected.push_back("plonkaro.sqlite.new-99-1"); // left by that holder, removed by the next
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);
    { StoreFileLock next(file); }
    std::erase(expected, "plonkaro.sqlite.new-99-1");
    EXPECT_EQ(dir.names(), expected);
}

} // namespace
} // namespace plonkaro
