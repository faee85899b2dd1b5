#include "StoreTestSupport.h"

#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace plonkaro {
namespace {

using test_support::contentOf;
using test_support::stderrLinesOf;
using test_support::TempFolder;
using test_support::writeFile;

namespace fs = std::filesystem;

// A store as the game leaves it after some play, closed cleanly.
std::string realStoreBytes() {
    TempFolder dir;
    const auto file = dir / "store.db";
    {
        Store store(openSqliteBackend(file));
        Store::Batch batch(store);
        store.write("allePunkte", 1485);
        for (const char* key : {"punkteLvl1", "punkteLvl2", "punkteLvl3", "punkteLvl4"}) store.write(key, 300);
        store.write("active", "yes");
        store.write("sound", "an");
        store.write("animals", Json::array({"hund", "katze", "maus", "pferd", "esel"}));
        store.write("sport", Json::array({"tennis", "golf"}));
        store.write("nahrung", Json::array());
        store.write("staedte", Json::array({"berlin"}));
        for (const char* key : {"Points", "punkteFuerLevel35", "Lvl35", "winner", "fastest", "toucher"}) {
            store.write(key, 12);
        }
        store.table("rating").write("launches", 4);
    }
    return contentOf(file);
}

// What SQLite itself makes of a file: damaged when it says the file is no
// database or corrupt (or its own check finds a fault), else the rows of the
// store table that have a key and a value readable as JSON.
struct SqliteVerdict {
    bool damaged = false;
    std::map<std::string, Json> rows;
    std::set<std::string> twice; // keys that a flip made appear twice
    // Whether the table and its key index agree (a flip in one of them is
    // not found by the quick check): the rows are compared only then.
    bool consistent = true;
};

SqliteVerdict askSqlite(const fs::path& file) {
    SqliteVerdict verdict;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto damaging = [](int code) { return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT; };
    auto run = [&](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            row(statement);
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE && damaging(sqlite3_extended_errcode(db))) verdict.damaged = true;
        sqlite3_finalize(statement);
    };
    if (rc != SQLITE_OK) {
        verdict.damaged = damaging(rc);
    } else {
        run("PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) != "ok") verdict.damaged = true;
        });
        if (!verdict.damaged) {
            run("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
                if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) != "ok") {
                    verdict.consistent = false;
                }
            });
            run("SELECT key, value FROM store WHERE key IS NOT NULL AND value IS NOT NULL", [&](sqlite3_stmt* s) {
                const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                      static_cast<size_t>(sqlite3_column_bytes(s, 0)));
                const std::string text(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                       static_cast<size_t>(sqlite3_column_bytes(s, 1)));
                Json value = Json::parse(text, nullptr, false);
                if (verdict.rows.count(key)) verdict.twice.insert(key);
                if (!value.is_discarded()) verdict.rows[key] = value;
            });
        }
    }
    sqlite3_close(db);
    return verdict;
}

bool setAside(const TempFolder& dir) {
    for (const auto& name : dir.names()) {
        if (name.find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

// Single-byte flips of a real store file: 300 all over it, and one in
// every byte of the tables' definitions on its first page (where a flip
// changes a column's name or type and leaves a database SQLite reads well).
// The file is set aside only when SQLite itself says it is damaged;
// otherwise every row SQLite can read is read by the store too.
TEST(ByteFlip, OnlyAFileSqliteCallsDamagedIsSetAside) {
    const std::string original = realStoreBytes();
    ASSERT_GT(original.size(), 4096u);
    std::mt19937 random(20);
    struct Flip {
        size_t at;
        char mask;
    };
    std::vector<Flip> flips;
    constexpr int kSpread = 300;
    for (int i = 0; i < kSpread; ++i) {
        const size_t at = random() % original.size();
        flips.push_back({at, static_cast<char>(1 + random() % 255)});
    }
    for (size_t at = original.find("CREATE TABLE"); at != std::string::npos && at < 4096;
         at = original.find("CREATE TABLE", at + 1)) {
        for (size_t end = original.find(')', at); at <= end; ++at) flips.push_back({at, 0x01});
    }
    ASSERT_GT(flips.size(), static_cast<size_t>(kSpread) + 100);

    int aside[2] = {0, 0};
    int damaged[2] = {0, 0};
    for (size_t i = 0; i < flips.size(); ++i) {
        const Flip& flip = flips[i];
        const int group = i < kSpread ? 0 : 1;
        SCOPED_TRACE("byte " + std::to_string(flip.at) + " ^ " + std::to_string(static_cast<unsigned char>(flip.mask)));
        std::string bytes = original;
        bytes[flip.at] = static_cast<char>(bytes[flip.at] ^ flip.mask);

        TempFolder judge;
        writeFile(judge / "store.db", bytes);
        const SqliteVerdict verdict = askSqlite(judge / "store.db");
        damaged[group] += verdict.damaged ? 1 : 0;

        TempFolder dir;
        const auto file = dir / "store.db";
        writeFile(file, bytes);
        Json seen;
        stderrLinesOf([&] { seen = Store(openSqliteBackend(file)).all(); });
        const bool wasSetAside = setAside(dir);
        aside[group] += wasSetAside ? 1 : 0;
        EXPECT_EQ(wasSetAside, verdict.damaged);
        if (wasSetAside || verdict.damaged || !verdict.consistent) continue;
        for (const auto& [key, value] : verdict.rows) {
            EXPECT_TRUE(seen.contains(key)) << key;
            if (seen.contains(key) && !verdict.twice.count(key)) {
                EXPECT_EQ(seen[key], value) << key;
            }
        }
    }
    std::printf(
        "[   INFO   ] set aside: %d of %d flips all over the file (SQLite called %d damaged), %d of %zu in the "
        "tables' definitions (SQLite called %d damaged)\n",
        aside[0], kSpread, damaged[0], aside[1], flips.size() - kSpread, damaged[1]);
}

} // namespace
} // namespace plonkaro
