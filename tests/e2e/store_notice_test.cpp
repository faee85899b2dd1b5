#include "support/RunScript.h"
#include "support/TempFolder.h"

#include "app/SavingNotice.h"
#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace plonkaro {
namespace {

namespace fs = std::filesystem;
using test_support::runScript;
using test_support::TempFolder;

// The runner's dump shows the store's lines as the player reads them: none
// for a healthy store, the line naming where a damaged file was put aside,
// and the line that nothing can be saved.
TEST(StoreNotices, TheDumpShowsTheLinesOnScreen) {
    TempFolder dir("notices");
    const auto file = dir / "store.sqlite";
    {
        Store store(openSqliteBackend(file));
        Store::Batch batch(store);
        for (int i = 0; i < 2000; ++i) store.write("key" + std::to_string(i), "value " + std::to_string(i));
    }
    auto run = runScript("dump\n", {"--store", file.string()});
    ASSERT_EQ(run.dumps.size(), 1u) << run.stderrText;
    EXPECT_EQ(run.dumps[0]["storeNotices"], nlohmann::json::array());

    fs::resize_file(file, fs::file_size(file) / 2);
    run = runScript("dump\n", {"--store", file.string()});
    ASSERT_EQ(run.dumps.size(), 1u) << run.stderrText;
    std::string aside;
    for (const auto& name : dir.names()) {
        if (name.starts_with("store.sqlite.corrupt-")) aside = (dir / name).string();
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(run.dumps[0]["storeNotices"], nlohmann::json::array({SavingNotice::kKeptAsidePrefix + aside}));

    // A folder that cannot hold the store: nothing is saved, and it says so.
    run = runScript("dump\n", {"--store", (dir / "no-such-folder" / "store.sqlite").string()});
    ASSERT_EQ(run.dumps.size(), 1u) << run.stderrText;
    EXPECT_EQ(run.dumps[0]["storeNotices"], nlohmann::json::array({SavingNotice::kText}));
}

} // namespace
} // namespace plonkaro
