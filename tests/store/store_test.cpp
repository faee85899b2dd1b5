/*
 * Checks the key and value store over its SQLite backend from two sides: through the Store's own
 * calls, and through a second raw connection that reads or alters the same file. Where persistence
 * matters, an inner scope ends the first Store before another opens the same path, which stands
 * for a new run of the program. Values travel as JSON, so the raw side sees text with its quotes,
 * "an", where read() gives back the plain value. Failure cases capture stderr around the calls,
 * because trouble is reported there while the program goes on.
 */
#include "StoreTestSupport.h"

#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <limits>

namespace plonkaro {
namespace {

using test_support::RawDatabase;
using test_support::stderrLinesOf;
using test_support::TempFolder;

// One entry to write and read back. The key doubles as the trace label, so a failure names the
// entry it belongs to.
struct RoundTrip {
    const char* key;
    Json value;
};

// Keys must stay distinct, because the test compares the number of stored entries with the number
// of cases. Among the keys, "Points" and "points" prove that case matters, the empty key is a
// legal one, and the key with a quote in it would break SQL put together by joining strings. Among
// the values, 1e308 and 5e-324 lie near the two ends of what a double holds, so a text form with
// too few digits or too small a range would show.
std::vector<RoundTrip> roundTrips() {
    Json words = Json::array();
    for (int i = 0; i < 10000; ++i) words.push_back("wort" + std::to_string(i));
    return {
        {"null", nullptr},
        {"sound", "an"},
        {"empty text", ""},
        {"umlauts", "Städte Ärger Öl Übung Straße"},
        {"awkward text", "quote \" backslash \\ newline \n tab \t nul \u0000 end"},
        {"text of a number", "12"},
        {"zero", 0},
        {"negative", -100},
        {"fraction", 12.7},
        {"huge", 1e308},
        {"tiny", 5e-324},
        {"beyond 2^53", 9007199254740993.0},
        {"whole as a real", 5.0},
        {"empty list", Json::array()},
        {"solved list", Json::array({"tiger", "löwe", "bär"})},
        {"long list", words},
        {"", "the empty key"},
        {"Points", 17},
        {"points", 18},
        {"x'; DROP TABLE store; --", "a key with SQL in it"},
    };
}

// Values come back equal and of the same kind: a number stays a number,
// a text of digits stays a text.
void expectSameValue(const std::optional<Json>& read, const Json& written) {
    // A failed ASSERT leaves just this helper, not the calling test, so the dereferences below are
    // skipped while the caller's loop goes on to its next case.
    ASSERT_TRUE(read.has_value());
    // Json compares numbers by value across integer and real, so 5.0 coming back as 5 passes; the
    // kind checks below ask for a number, not for a particular type of number.
    EXPECT_EQ(*read, written);
    EXPECT_EQ(read->is_number(), written.is_number());
    EXPECT_EQ(read->is_string(), written.is_string());
    EXPECT_EQ(read->is_array(), written.is_array());
    EXPECT_EQ(read->is_null(), written.is_null());
}

TEST(Store, ValuesRoundTripWithinARunAndAcrossRuns) {
    TempFolder dir;
    const auto cases = roundTrips();
    {
        // This Store has to be gone before the second one opens the file, otherwise the second
        // half would not show that the values outlive a run.
        Store store(openSqliteBackend(dir / "store.db"));
        for (const auto& c : cases) store.write(c.key, c.value);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            expectSameValue(store.read(c.key), c.value);
        }
    }
    Store store(openSqliteBackend(dir / "store.db"));
    // Taken once, so that the loop compares two ways of reading the same rows: key by key and all
    // together.
    const Json all = store.all();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        expectSameValue(store.read(c.key), c.value);
        ASSERT_TRUE(all.contains(c.key));
        EXPECT_EQ(all[c.key], c.value);
    }
    // The loop proves that nothing is missing; equal sizes prove that nothing was added, for
    // instance by one key being stored in two forms.
    EXPECT_EQ(all.size(), cases.size());
}

// An empty optional means that the key has no row, while a stored JSON null comes back as an
// optional that holds null. Callers can therefore tell "never written" from "written as null".
TEST(Store, AbsentIsNotNull) {
    TempFolder dir;
    Store store(openSqliteBackend(dir / "store.db"));
    EXPECT_EQ(store.read("never"), std::nullopt);
    store.write("reset", nullptr);
    EXPECT_EQ(store.read("reset"), Json(nullptr));
}

// JSON has no notation for NaN or the infinities, so null takes their place.
TEST(Store, NumbersThatAreNotFiniteAreStoredAsNull) {
    TempFolder dir;
    {
        Store store(openSqliteBackend(dir / "store.db"));
        store.write("nan", std::numeric_limits<double>::quiet_NaN());
        store.write("inf", std::numeric_limits<double>::infinity());
        store.write("-inf", -std::numeric_limits<double>::infinity());
        // Read in the same run on purpose: the null has to show at once, not just after the file
        // is opened again.
        for (const char* key : {"nan", "inf", "-inf"}) EXPECT_EQ(store.read(key), Json(nullptr)) << key;
    }
    RawDatabase raw(dir / "store.db");
    // DISTINCT folds the three rows into one, so a single "null" proves that all of them hold the
    // same text; one differing row would add a second result.
    EXPECT_EQ(raw.rows("SELECT DISTINCT value FROM store"), (std::vector<std::vector<std::string>>{{"null"}}));
}

TEST(Store, WriteReplacesAndIsVisibleAtOnce) {
    TempFolder dir;
    Store store(openSqliteBackend(dir / "store.db"));
    store.write("allePunkte", 0);
    store.write("allePunkte", 250);
    EXPECT_EQ(store.read("allePunkte"), Json(250));
    // The new value may be of another kind than the old one: the key goes from the number 250 to a
    // text.
    store.write("allePunkte", "text now");
    EXPECT_EQ(store.read("allePunkte"), Json("text now"));
    EXPECT_EQ(store.all(), (Json{{"allePunkte", "text now"}}));
}

// Each write is in the file before write() returns: another connection
// sees it while the store is still open.
TEST(Store, WriteIsCommittedBeforeItReturns) {
    TempFolder dir;
    Store store(openSqliteBackend(dir / "store.db"));
    // Opened before the writes and kept open, so the queries below see what was committed by the
    // time they run, not what closing the store might still flush.
    RawDatabase raw(dir / "store.db");
    store.write("toucher", 1);
    EXPECT_EQ(raw.single("SELECT value FROM store WHERE key = 'toucher'"), "1");
    store.write("toucher", 2);
    EXPECT_EQ(raw.single("SELECT value FROM store WHERE key = 'toucher'"), "2");
}

TEST(Store, FileUsesWriteAheadLogAndTheStoreTable) {
    TempFolder dir;
    Store store(openSqliteBackend(dir / "store.db"));
    store.write("k", 1);
    RawDatabase raw(dir / "store.db");
    EXPECT_EQ(raw.single("PRAGMA journal_mode"), "wal");
    // The column name notnull is quoted because NOTNULL is also an operator in SQLite. A pk of 1
    // marks the first column of the primary key, 0 a column outside it.
    EXPECT_EQ(raw.rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('store')"),
              (std::vector<std::vector<std::string>>{{"key", "TEXT", "1", "1"}, {"value", "TEXT", "1", "0"}}));
}

// Text that is not JSON, put in by hand or by damage, reads as absent and
// never throws; writing the key again repairs it.
TEST(Store, RowsThatAreNotJsonReadAsAbsent) {
    TempFolder dir;
    { Store create(openSqliteBackend(dir / "store.db")); }
    {
        RawDatabase raw(dir / "store.db");
        // Seven rows, five of them unreadable: "trailing" starts with a valid value but has more
        // text after it, and "huge" is well-formed JSON whose number is beyond the range of a
        // double. "spaced" stays readable because JSON allows white space around a value.
        raw.exec(
            "INSERT INTO store VALUES ('broken', '{not json'), ('empty', ''), ('trailing', '\"a\" b'),"
            " ('number', '12'), ('spaced', ' [\"a\"] '), ('huge', '1e400'), ('blob', x'00ff')");
    }
    Store store(openSqliteBackend(dir / "store.db"));
    std::vector<std::string> lines = stderrLinesOf([&] {
        for (const char* key : {"broken", "empty", "trailing", "huge", "blob"}) {
            EXPECT_NO_THROW(EXPECT_EQ(store.read(key), std::nullopt) << key);
        }
        EXPECT_EQ(store.read("number"), Json(12));
        EXPECT_EQ(store.read("spaced"), Json::array({"a"}));
        // all() leaves out the five bad rows instead of failing as a whole, so one damaged row
        // doesn't cost the player the rest.
        EXPECT_EQ(store.all(), (Json{{"number", 12}, {"spaced", {"a"}}}));
    });
    // Bad rows are passed over silently; a line on stderr for them would fail here.
    EXPECT_TRUE(lines.empty());
    store.write("broken", "fixed");
    EXPECT_EQ(store.read("broken"), Json("fixed"));
}

// Text that is not UTF-8 cannot be JSON as it stands; it is kept with
// replacement characters instead of throwing.
TEST(Store, TextThatIsNotUtf8IsKeptWithoutThrowing) {
    TempFolder dir;
    Store store(openSqliteBackend(dir / "store.db"));
    // The literal is split because a hex escape takes in as many hex digits as follow: without the
    // break, the e of "end" would become part of \xfe.
    EXPECT_NO_THROW(store.write("bad", std::string("ok\xff\xfe"
                                                   "end")));
    const auto value = store.read("bad");
    ASSERT_TRUE(value && value->is_string());
    // Just the intact ends are compared, which leaves open how many replacement characters stand
    // for the two bad bytes.
    EXPECT_EQ(value->get<std::string>().substr(0, 2), "ok");
    EXPECT_EQ(value->get<std::string>().substr(value->get<std::string>().size() - 3), "end");
}

// The key "events" is used in both tables at once, so a shared key space would show as one value
// overwriting the other. all() covers the store's own table and leaves side tables out.
TEST(SideTable, HasItsOwnKeysAndPersists) {
    TempFolder dir;
    {
        Store store(openSqliteBackend(dir / "store.db"));
        Store::Table rating = store.table("rating_state");
        rating.write("events", 3);
        store.write("events", "store's own");
        EXPECT_EQ(rating.read("events"), Json(3));
        EXPECT_EQ(store.read("events"), Json("store's own"));
        EXPECT_EQ(store.all(), (Json{{"events", "store's own"}}));
    }
    Store store(openSqliteBackend(dir / "store.db"));
    EXPECT_EQ(store.table("rating_state").read("events"), Json(3));
    // A side table that nobody has written to reads as absent rather than as an error.
    EXPECT_EQ(store.table("other").read("events"), std::nullopt);
}

// SQLite can't bind a table name as a parameter, so the name itself has to be plain. "store" would
// alias the main table, and SQLite ignores case in table names, hence "STORE" as well; names
// starting with sqlite_ are reserved. A refused name still yields a Table that can be called: its
// writes go nowhere and its reads are absent.
TEST(SideTable, NamesThatAreNotPlainAreRefused) {
    const char* names[] = {"",
                           "rating-state",
                           "a b",
                           "x\"; DROP TABLE store; --",
                           "x'); DROP TABLE store; --",
                           "store",
                           "STORE",
                           "sqlite_master",
                           "SQLITE_temp",
                           "zähler"};
    for (const char* name : names) {
        SCOPED_TRACE(std::string("name \"") + name + "\"");
        TempFolder dir;
        Store store(openSqliteBackend(dir / "store.db"));
        store.write("kept", 1);
        const auto lines = stderrLinesOf([&] {
            Store::Table table = store.table(name);
            EXPECT_NO_THROW(table.write("kept", 2));
            EXPECT_EQ(table.read("kept"), std::nullopt);
        });
        EXPECT_FALSE(lines.empty());
        // Had "store" or "STORE" been accepted, the write above would have turned this 1 into 2.
        EXPECT_EQ(store.all(), (Json{{"kept", 1}}));
        RawDatabase raw(dir / "store.db");
        EXPECT_EQ(raw.rows("SELECT name FROM sqlite_master WHERE type = 'table'"),
                  (std::vector<std::vector<std::string>>{{"store"}}));
    }
}

// A side table of another shape (an older layout, a hand edit) is kept
// under another name in the file and the service starts afresh.
TEST(SideTable, OfAnotherShapeIsKeptAsideInTheFile) {
    TempFolder dir;
    { Store create(openSqliteBackend(dir / "store.db")); }
    {
        RawDatabase raw(dir / "store.db");
        raw.exec("CREATE TABLE rating(a, b, c); INSERT INTO rating VALUES (1, 2, 3)");
    }
    Store store(openSqliteBackend(dir / "store.db"));
    std::vector<std::string> lines = stderrLinesOf([&] {
        Store::Table rating = store.table("rating");
        EXPECT_EQ(rating.read("a"), std::nullopt);
        rating.write("a", 7);
        EXPECT_EQ(rating.read("a"), Json(7));
    });
    // One line for the whole incident, although three calls were made on the table.
    EXPECT_EQ(lines.size(), 1u);
    RawDatabase raw(dir / "store.db");
    const auto aside = raw.single("SELECT name FROM sqlite_master WHERE name LIKE 'rating_corrupt_%'");
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(raw.rows("SELECT a, b, c FROM " + *aside), (std::vector<std::vector<std::string>>{{"1", "2", "3"}}));
}

// While another program holds the file's write lock, writes fail: the
// failure goes to stderr naming the file, the program goes on with what it
// wrote kept in memory, and once the lock is gone the next write saves it
// all.
TEST(Store, WriteFailureIsReportedNotThrown) {
    TempFolder dir;
    Store store(openSqliteBackend(dir / "store.db"));
    store.write("sound", "an");
    RawDatabase other(dir / "store.db");
    // Takes the write lock at once, without waiting for a first write, and holds it until the
    // COMMIT below.
    other.exec("BEGIN IMMEDIATE");
    const auto lines = stderrLinesOf([&] {
        EXPECT_NO_THROW(store.write("sound", "aus"));
        EXPECT_EQ(store.read("sound"), Json("aus"));
        EXPECT_FALSE(store.saving());
        store.write("winner", 1); // still locked: tried again, quietly
    });
    // Two writes failed but one line is expected: the first failure is reported, the repeat stays
    // quiet.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("locked"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find((dir / "store.db").string()), std::string::npos) << lines[0];
    // The file still holds the old value while read() already gave "aus", so the two differ for as
    // long as the lock lasts.
    EXPECT_EQ(other.single("SELECT value FROM store WHERE key = 'sound'"), "\"an\"");
    other.exec("COMMIT");
    // The captured lines are dropped, which leaves open whether the recovery is announced.
    stderrLinesOf([&] { store.write("active", "yes"); });
    EXPECT_TRUE(store.saving());
    // "sound" and "winner" were written under the lock and "active" after it; finding all three
    // shows that the one successful write carried the earlier ones along.
    EXPECT_EQ(other.rows("SELECT key, value FROM store ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"active", "\"yes\""}, {"sound", "\"aus\""}, {"winner", "1"}}));
}

// Where no file can be made at all the program still runs, with a store
// that lasts as long as the run.
TEST(Store, WithoutAUsableDirectoryTheStoreLivesInMemory) {
    TempFolder dir;
    // The parent folder is never made, so SQLite can't create the file there.
    const auto file = dir / "missing" / "store.db";
    std::vector<std::string> lines = stderrLinesOf([&] {
        Store store(openSqliteBackend(file));
        store.write("sound", "an");
        EXPECT_EQ(store.read("sound"), Json("an"));
    });
    EXPECT_FALSE(lines.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    // A second Store on the same path starts empty, as nothing of the first one was kept anywhere.
    stderrLinesOf([&] { EXPECT_EQ(Store(openSqliteBackend(file)).read("sound"), std::nullopt); });
}

} // namespace
} // namespace plonkaro
