/*
 * Feeds the store files it did not make itself and checks which ones it takes over and which ones
 * it sets aside. A bad file must end up under a "store.db.corrupt-" name with its content
 * unchanged, while a fresh store works under the old name. The tests therefore record or can
 * regenerate the bad content, open a Store with stderr captured, and then compare the folder with
 * what was there before. The last test is the counterpart: sound databases must be opened without
 * a message and without anything being set aside.
 */
#include "StoreTestSupport.h"

#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <chrono>
#include <functional>
#include <random>
#include <set>

namespace plonkaro {
namespace {

using test_support::contentOf;
using test_support::RawDatabase;
using test_support::stderrLinesOf;
using test_support::TempFolder;
using test_support::writeFile;

namespace fs = std::filesystem;

// The same size and seed give the same bytes on each call, so a test can compare a kept file with
// a second call instead of storing the first result.
std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// A real store file of a good size, closed cleanly, then cut to the size
// that cut gives for its full size.
void makeTruncatedStore(const fs::path& file, const std::function<uintmax_t(uintmax_t)>& cut) {
    {
        Store store(openSqliteBackend(file));
        // Declared after the store, so it is destroyed first, while the store it refers to still
        // exists.
        Store::Batch batch(store);
        for (int i = 0; i < 3000; ++i) store.write("key" + std::to_string(i), "value of key " + std::to_string(i));
    }
    // Runs after the scope above has ended, so no open connection sees the file shrink. For a full
    // size of 200000 bytes the three cuts in use leave 100000, 199900 and 60 bytes.
    fs::resize_file(file, cut(fs::file_size(file)));
}

// The connection lasts no longer than this call, so the test that follows opens the file without a
// second user on it.
void makeDatabase(const fs::path& file, const std::string& sql) {
    RawDatabase raw(file);
    raw.exec(sql);
}

// The make function receives a path where nothing exists yet and has to create the bad file, or
// directory, there.
struct UnusableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// The cuts reach different depths: 60 bytes are less than SQLite's 100-byte file header, half a
// file loses whole pages, and 100 bytes less damages just the last page while the header stays
// intact. The empty file is here because the store sets it aside too, although SQLite by itself
// would take it for a new database.
std::vector<UnusableCase> unusableCases() {
    return {
        {"random bytes", [](const fs::path& f) { writeFile(f, randomBytes(8192, 7)); }},
        {"a short text", [](const fs::path& f) { writeFile(f, "hello\n"); }},
        {"a store cut in half",
         [](const fs::path& f) { makeTruncatedStore(f, [](uintmax_t size) { return size / 2; }); }},
        {"a store cut in its last page",
         [](const fs::path& f) { makeTruncatedStore(f, [](uintmax_t size) { return size - 100; }); }},
        {"a store cut inside its header",
         [](const fs::path& f) { makeTruncatedStore(f, [](uintmax_t) { return 60; }); }},
        {"an empty file", [](const fs::path& f) { writeFile(f, ""); }},
        {"a directory",
         [](const fs::path& f) {
             fs::create_directory(f);
             // Gives the directory some content, so that the test can tell it was moved whole and
             // not replaced by an empty one.
             writeFile(f / "inside", "kept");
         }},
    };
}

// What the bad file was, to compare with what was kept aside.
std::string fingerprint(const fs::path& path) {
    // The prefix keeps a directory from comparing equal to a plain file with the same text.
    if (fs::is_directory(path)) return "directory holding: " + contentOf(path / "inside");
    return contentOf(path);
}

// Matches the part anywhere in the name and keeps the order of names(), which the journal test
// relies on.
std::vector<std::string> namesContaining(const TempFolder& dir, const std::string& part) {
    std::vector<std::string> result;
    for (const auto& name : dir.names()) {
        if (name.find(part) != std::string::npos) result.push_back(name);
    }
    return result;
}

// Whatever the bad file is, the store opens empty in a fresh file, the bad
// file is kept beside it as it was, and one line on stderr says so.
TEST(UnusableFile, IsKeptAsideAndTheStoreStartsEmpty) {
    for (const auto& c : unusableCases()) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto file = dir / "store.db";
        c.make(file);
        // Must be taken before the store opens, since opening moves the file away from this path.
        const std::string before = fingerprint(file);

        const auto lines = stderrLinesOf([&] {
            Store store(openSqliteBackend(file));
            EXPECT_EQ(store.all(), Json::object());
            // The truncated stores did contain key0, so a store that salvaged part of the old file
            // would fail here.
            EXPECT_EQ(store.read("key0"), std::nullopt);
            store.write("sound", "an");
            EXPECT_EQ(store.read("sound"), Json("an"));
        });

        const auto aside = namesContaining(dir, "store.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u) << "kept aside: " << ::testing::PrintToString(dir.names());
        EXPECT_EQ(fingerprint(dir / aside[0]), before);
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        // The message has to give the new name, as that is how the player finds the old file
        // again.
        EXPECT_NE(lines[0].find(aside[0]), std::string::npos) << lines[0];

        // The fresh file is a proper store: it keeps the write and opens quietly.
        const auto reopened = stderrLinesOf([&] {
            EXPECT_EQ(Store(openSqliteBackend(file)).all(), (Json{{"sound", "an"}}));
        });
        EXPECT_TRUE(reopened.empty()) << ::testing::PrintToString(reopened);
        // The same list as before: a second opening must not set the fresh file aside in turn.
        EXPECT_EQ(namesContaining(dir, "store.db.corrupt-"), aside);
    }
}

// Journal files beside a bad file belong to it: left in place they would
// be read as the fresh file's own.
TEST(UnusableFile, TakesItsJournalFilesAlong) {
    TempFolder dir;
    const auto file = dir / "store.db";
    // Three different seeds, so a journal kept under the wrong name would be noticed by its
    // content.
    writeFile(file, randomBytes(4096, 1));
    writeFile(dir / "store.db-wal", randomBytes(4096, 2));
    writeFile(dir / "store.db-journal", randomBytes(4096, 3));

    const auto lines = stderrLinesOf([&] {
        Store store(openSqliteBackend(file));
        store.write("k", 1);
    });
    // Three files move, but they count as one incident with one line.
    EXPECT_EQ(lines.size(), 1u);
    const auto aside = namesContaining(dir, "corrupt");
    ASSERT_EQ(aside.size(), 3u) << ::testing::PrintToString(dir.names());
    // The names come sorted and the database's name is the beginning of the other two, so aside[0]
    // is the database file and its journals carry the usual endings after the new name.
    EXPECT_EQ(contentOf(dir / (aside[0] + "-journal")), randomBytes(4096, 3));
    EXPECT_EQ(contentOf(dir / (aside[0] + "-wal")), randomBytes(4096, 2));
    EXPECT_EQ(Store(openSqliteBackend(file)).all(), (Json{{"k", 1}}));
}

// Earlier files kept aside are never overwritten, even under the same
// second's name.
TEST(UnusableFile, NeverOverwritesAFileKeptEarlier) {
    TempFolder dir;
    const auto file = dir / "store.db";
    // Names of kept files carry the time in whole seconds, so the test blocks the names the store
    // could choose: with now at 1700000000, those from 1699999999 to 1700000060. The store has to
    // be opened within that minute for the clash to happen.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::set<std::string> earlier;
    for (auto t = now - 1; t <= now + 60; ++t) {
        const std::string name = "store.db.corrupt-" + std::to_string(t);
        writeFile(dir / name, "earlier " + name);
        earlier.insert(name);
    }
    writeFile(file, "not a database at all, but long enough to be looked at by SQLite......................");

    stderrLinesOf([&] { Store store(openSqliteBackend(file)); });

    std::vector<std::string> fresh;
    for (const auto& name : namesContaining(dir, "store.db.corrupt-")) {
        // Sorts the names into those made above, which must still hold their own text, and those
        // the store added.
        if (earlier.count(name)) {
            EXPECT_EQ(contentOf(dir / name), "earlier " + name);
        } else {
            fresh.push_back(name);
        }
    }
    // Exactly one new name: the bad file was neither dropped nor kept twice, although the name for
    // the current second was taken.
    ASSERT_EQ(fresh.size(), 1u) << ::testing::PrintToString(fresh);
    EXPECT_EQ(contentOf(dir / fresh[0]).substr(0, 18), "not a database at ");
}

// Files that are fine, though not made by the store, are used as they are.
TEST(UsableFile, IsUsedAsItIs) {
    // The sql builds the file, and expected is what all() must give before the test writes
    // anything.
    struct Case {
        const char* name;
        const char* sql;
        Json expected;
    };
    // Values are JSON text, so '120' is expected as the number 120. The database with nothing in
    // it has no store table, yet setting user_version gives it a valid header, which sets it apart
    // from the empty file that is put aside. In the last case the rating table must not show up in
    // all().
    const Case cases[] = {
        {"made by hand in the rollback journal mode",
         "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
         "INSERT INTO store VALUES ('allePunkte', '120'), ('animals', '[\"hund\"]')",
         Json{{"allePunkte", 120}, {"animals", {"hund"}}}},
        {"with its types in lower case",
         "create table store(key text primary key not null, value text not null);"
         "insert into store values ('sound', '\"aus\"')",
         Json{{"sound", "aus"}}},
        {"a database with nothing in it yet", "PRAGMA user_version = 3", Json::object()},
        {"with a side table beside the store",
         "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
         "CREATE TABLE rating(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
         "INSERT INTO store VALUES ('winner', '4')",
         Json{{"winner", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto file = dir / "store.db";
        makeDatabase(file, c.sql);
        const auto lines = stderrLinesOf([&] {
            Store store(openSqliteBackend(file));
            EXPECT_EQ(store.all(), c.expected);
            // Also shows that the file can be written to, which for the database without tables
            // means that the store table has been added.
            store.write("active", "yes");
        });
        EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        EXPECT_TRUE(namesContaining(dir, "corrupt").empty());
        RawDatabase raw(file);
        // Taking a file over includes switching it to write-ahead logging, whatever journal mode
        // it was made in; the mode is recorded in the file, so this other connection sees it.
        EXPECT_EQ(raw.single("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(raw.single("SELECT value FROM store WHERE key = 'active'"), "\"yes\"");
    }
}

} // namespace
} // namespace plonkaro
