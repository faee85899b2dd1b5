#include "StoreTestSupport.h"

#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <csignal>
#include <memory>
#include <optional>

namespace plonkaro {
namespace {

using test_support::RawDatabase;
using test_support::TempFolder;

using Rows = std::vector<std::vector<std::string>>;

Rows committedRows(RawDatabase& raw) { return raw.rows("SELECT key, value FROM store ORDER BY key"); }

// Inside a batch the store reads its own writes at once, while the file
// (as another connection sees it) changes only when the outermost batch
// ends, all at once.
TEST(Batch, CommitsAllTogetherWhenTheOutermostEnds) {
    TempFolder dir;
    Store store(openSqliteBackend(dir / "store.db"));
    RawDatabase raw(dir / "store.db");
    store.write("before", 1);
    {
        Store::Batch outer(store);
        store.write("allePunkte", 500);
        EXPECT_EQ(store.read("allePunkte"), Json(500));
        {
            Store::Batch inner(store);
            store.write("animals", nullptr);
            EXPECT_EQ(store.read("animals"), Json(nullptr));
        }
        store.write("Points", 12);
        EXPECT_EQ(committedRows(raw), (Rows{{"before", "1"}}));
    }
    EXPECT_EQ(committedRows(raw),
              (Rows{{"Points", "12"}, {"allePunkte", "500"}, {"animals", "null"}, {"before", "1"}}));

    // After the batch each write commits on its own again.
    store.write("after", 2);
    EXPECT_EQ(raw.single("SELECT value FROM store WHERE key = 'after'"), "2");
}

TEST(Batch, CoversSideTablesToo) {
    TempFolder dir;
    Store store(openSqliteBackend(dir / "store.db"));
    Store::Table rating = store.table("rating");
    RawDatabase raw(dir / "store.db");
    {
        Store::Batch batch(store);
        rating.write("events", 1);
        store.write("winner", 1);
        EXPECT_EQ(raw.rows("SELECT * FROM rating"), Rows{});
    }
    EXPECT_EQ(raw.rows("SELECT * FROM rating"), (Rows{{"events", "1"}}));
    EXPECT_EQ(committedRows(raw), (Rows{{"winner", "1"}}));
}

// A process that dies inside a batch leaves none of the batch's writes,
// and every write before it; one that dies just after leaves them all.
TEST(Batch, IsAllOrNothingWhenTheProcessDies) {
    for (bool diesInside : {true, false}) {
        SCOPED_TRACE(diesInside ? "dies inside the batch" : "dies after the batch");
        TempFolder dir;
        const auto file = dir / "store.db";
        const pid_t child = test_support::startChild([&] {
            Store store(openSqliteBackend(file));
            store.write("before", 1);
            {
                Store::Batch batch(store);
                store.write("allePunkte", 200);
                {
                    Store::Batch inner(store);
                    store.write("sport", nullptr);
                }
                store.write("punkteLvl2", 300);
                if (diesInside) raise(SIGKILL);
            }
            raise(SIGKILL);
        });
        const int status = test_support::waitForChild(child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        Store store(openSqliteBackend(file));
        if (diesInside) {
            EXPECT_EQ(store.all(), (Json{{"before", 1}}));
        } else {
            EXPECT_EQ(store.all(), (Json{{"before", 1}, {"allePunkte", 200}, {"sport", nullptr}, {"punkteLvl2", 300}}));
        }
        RawDatabase raw(file);
        EXPECT_EQ(raw.single("PRAGMA integrity_check"), "ok");
    }
}

// The test builds keep assertions on: a store destroyed while one of its
// batches is still open stops the program rather than committing into a
// backend that is gone.
TEST(BatchDeathTest, OutlivingItsStoreStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto store = std::make_unique<Store>(nullptr);
            std::optional<Store::Batch> batch;
            batch.emplace(*store);
            store.reset();
        },
        "batchDepth_ == 0");
}

} // namespace
} // namespace plonkaro
