#include "StoreTestSupport.h"

#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/store/sqlite/StoreFile.h"

#include <functional>

namespace plonkaro {
namespace {

using test_support::RawDatabase;
using test_support::stderrLinesOf;
using test_support::TempFolder;

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

bool anythingSetAside(const TempFolder& dir) {
    for (const auto& name : dir.names()) {
        if (name.find("corrupt") != std::string::npos) return true;
    }
    return false;
}

// A store whose table has another shape than the one the game makes (a
// hand edit, another tool, an older layout) is read for what it holds:
// columns found by name, every row with a key and a value counted. The
// file is not set aside; the old table is kept in it, every row as it
// was, and writes go into a table of the game's own shape in its place.
TEST(OtherShape, IsReadForWhatItHoldsAndKeptInTheFile) {
    struct Case {
        const char* what;
        const char* sql;
        Json expected;
        // Where the old rows are kept, and what they are there.
        const char* keptQuery;
        Rows kept;
    };
    const Json progress = {{"allePunkte", 120}, {"animals", {"hund"}}};
    const Case cases[] = {
        {"an extra column that must not be null",
         "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, note TEXT NOT NULL);"
         "INSERT INTO store VALUES ('allePunkte', '120', 'a'), ('animals', '[\"hund\"]', 'b')",
         progress, "SELECT key, value, note FROM %kept% ORDER BY key",
         Rows{{"allePunkte", "120", "a"}, {"animals", "[\"hund\"]", "b"}}},
        {"a value column declared ANY",
         "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL);"
         "INSERT INTO store VALUES ('allePunkte', 120), ('animals', '[\"hund\"]')",
         progress, "SELECT key, value FROM %kept% ORDER BY key",
         Rows{{"allePunkte", "120"}, {"animals", "[\"hund\"]"}}},
        {"a strict table with a value of type ANY",
         "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT;"
         "INSERT INTO store VALUES ('allePunkte', 120), ('animals', '[\"hund\"]')",
         progress, "SELECT key, value FROM %kept% ORDER BY key",
         Rows{{"allePunkte", "120"}, {"animals", "[\"hund\"]"}}},
        {"a view called store",
         "CREATE TABLE t(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
         "INSERT INTO t VALUES ('allePunkte', '120'), ('animals', '[\"hund\"]');"
         "CREATE VIEW store AS SELECT * FROM t",
         progress, "SELECT key, value FROM t ORDER BY key", Rows{{"allePunkte", "120"}, {"animals", "[\"hund\"]"}}},
        {"columns in another order and case, no key constraint, rows without a key or a value",
         "CREATE TABLE store(VALUE BLOB, Key INTEGER);"
         "INSERT INTO store VALUES ('1', 'allePunkte'), ('120', 'allePunkte'), ('[\"hund\"]', 'animals'),"
         "('5', NULL), (NULL, 'sound')",
         progress, "SELECT Key, VALUE FROM %kept% ORDER BY rowid",
         Rows{{"allePunkte", "1"}, {"allePunkte", "120"}, {"animals", "[\"hund\"]"}, {"NULL", "5"}, {"sound", "NULL"}}},
        {"a store table without a value column",
         "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL); INSERT INTO store VALUES ('allePunkte')", Json::object(),
         "SELECT key FROM %kept%", Rows{{"allePunkte"}}},
        {"another program's tables and no store",
         "CREATE TABLE highscores(name, points); INSERT INTO highscores VALUES ('x', 1)", Json::object(),
         "SELECT name, points FROM highscores", Rows{{"x", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto file = dir / "store.db";
        { RawDatabase(file).exec(c.sql); }

        // What a game that cannot write the file plays on from.
        std::string problem;
        const auto readOnly = readStoreTables(file, problem);
        ASSERT_TRUE(readOnly.has_value()) << problem;
        Json readOnlyStore = Json::object();
        if (const auto rows = readOnly->find("store"); rows != readOnly->end()) {
            for (const auto& [key, text] : rows->second) readOnlyStore[key] = Json::parse(text);
        }
        EXPECT_EQ(readOnlyStore, c.expected);

        const auto lines = stderrLinesOf([&] {
            Store store(openSqliteBackend(file));
            EXPECT_EQ(store.all(), c.expected);
            EXPECT_TRUE(store.saving());
            store.write("sound", "an");
            store.write("allePunkte", 130);
        });
        EXPECT_FALSE(anythingSetAside(dir)) << ::testing::PrintToString(dir.names());

        // The file is a proper store now: it opens quietly with the writes.
        Json expected = c.expected;
        expected["sound"] = "an";
        expected["allePunkte"] = 130;
        const auto reopened = stderrLinesOf([&] { EXPECT_EQ(Store(openSqliteBackend(file)).all(), expected); });
        EXPECT_TRUE(reopened.empty()) << ::testing::PrintToString(reopened);

        RawDatabase raw(file);
        std::string query = c.keptQuery;
        if (const auto at = query.find("%kept%"); at != std::string::npos) {
            const auto kept = raw.single("SELECT name FROM sqlite_master WHERE name LIKE 'store_corrupt_%'");
            ASSERT_TRUE(kept.has_value()) << ::testing::PrintToString(lines);
            query.replace(at, 6, "\"" + *kept + "\"");
            EXPECT_NE(::testing::PrintToString(lines).find(*kept), std::string::npos)
                << ::testing::PrintToString(lines);
        }
        EXPECT_EQ(raw.rows(query), c.kept);
    }
}

// A view's definition is no row of the player's, but it is kept too, as
// text in the table of copies, before the view gives way to the table.
TEST(OtherShape, AViewsDefinitionIsKept) {
    TempFolder dir;
    const auto file = dir / "store.db";
    {
        RawDatabase(file).exec(
            "CREATE TABLE t(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
            "CREATE VIEW store AS SELECT * FROM t");
    }
    stderrLinesOf([&] { Store(openSqliteBackend(file)).write("sound", "an"); });
    RawDatabase raw(file);
    EXPECT_EQ(raw.rows("SELECT value FROM damaged WHERE key LIKE 'store (a view)@%'"),
              (Rows{{"CREATE VIEW store AS SELECT * FROM t"}}));
    EXPECT_EQ(raw.single("SELECT type FROM sqlite_master WHERE name = 'store'"), "table");
}

// A store table with nothing to read in it (its key or value column gone)
// is kept in the file, and where it is kept is said for the player, as a
// file set aside is; a table that was read is not.
TEST(OtherShape, AStoreTableWithNothingToReadIsNamedForThePlayer) {
    const struct {
        const char* sql;
        bool told;
    } cases[] = {
        {"CREATE TABLE store(kez TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL); INSERT INTO store VALUES ('a', '1')",
         true},
        {"CREATE TABLE store(key TEXT, value TEXT, note TEXT); INSERT INTO store VALUES ('a', '1', 'x')", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TempFolder dir;
        const auto file = dir / "store.db";
        { RawDatabase(file).exec(c.sql); }
        std::optional<std::string> told;
        stderrLinesOf([&] { told = Store(openSqliteBackend(file)).keptAside(); });
        ASSERT_EQ(told.has_value(), c.told);
        if (!told) continue;
        const auto kept = RawDatabase(file).single("SELECT name FROM sqlite_master WHERE name LIKE 'store_corrupt_%'");
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*told, file.string() + " (Tabelle " + *kept + ")");
    }
}

} // namespace
} // namespace plonkaro
