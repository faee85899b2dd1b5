/*
 * Keeps text keys and values in one SQLite table, first bringing whatever already has that name
 * into the expected two-column form. Opening a table classifies the existing object by its
 * catalogue entry and columns, then creates, adopts or accepts it, and only then prepares the four
 * statements that later reads and writes reuse. Adoption runs inside a savepoint: rows are copied
 * to a temporary table, the old object is put aside, and the new table takes over the name. A
 * separate path reads every usable table into memory without adopting anything. Failures come back
 * as an empty or false result, or through the problem text.
 */
#include "KeyValueTable.h"

#include "platform/store/StoreBackend.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace plonkaro {
namespace {

// The four-iterator std::equal also compares lengths, so "key" matches "KEY" but not "keys". The
// unsigned char parameters keep bytes above 127 within the range tolower accepts.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

struct Column {
    std::string name;
    std::string type;
    bool notNull;
    bool primaryKey;
};

// True when the table's columns are exactly (key TEXT PRIMARY KEY NOT NULL,
// value TEXT NOT NULL), in that order; names and types as SQLite compares
// them, without regard to case.
bool hasKeyValueColumns(const std::vector<Column>& columns) {
    // A third column rules the table out even when the first two fit: if it were NOT NULL without
    // a default, the two-column INSERT used for writing would fail.
    if (columns.size() != 2) return false;
    const Column& key = columns[0];
    const Column& value = columns[1];
    return sameIgnoringCase(key.name, "key") && sameIgnoringCase(key.type, "TEXT") && key.notNull && key.primaryKey &&
           sameIgnoringCase(value.name, "value") && sameIgnoringCase(value.type, "TEXT") && value.notNull &&
           !value.primaryKey;
}

// The result points into the given vector, so it is valid only while that vector lives and is not
// resized. Null means no column has that name.
const Column* columnNamed(const std::vector<Column>& columns, std::string_view name) {
    for (const Column& column : columns) {
        if (sameIgnoringCase(column.name, name)) return &column;
    }
    return nullptr;
}

std::string nowInSeconds() {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The first of base, base_2, base_3, … that names nothing in the database.
std::optional<std::string> freeName(sqlite3* db, const std::string& base, std::string& problem) {
    // The search ignores case because SQLite does so for table names: a table "Stats" also
    // occupies "stats".
    sqlite::Statement taken(db, "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", problem,
                            sqlite::Statement::Lifetime::Once);
    if (!taken) return std::nullopt;
    std::string name = base;
    for (int attempt = 2;; ++attempt) {
        // Made anew on each pass, so the statement is reset and its binding cleared before the
        // next name is tried. With "a" and "a_2" taken, the passes try "a", "a_2" and then return
        // "a_3".
        sqlite::Statement::Use use(taken);
        use.bind(1, name);
        const int rc = use.step();
        if (rc == SQLITE_DONE) return name;
        if (rc != SQLITE_ROW) {
            problem = sqlite3_errmsg(db);
            return std::nullopt;
        }
        name = base + "_" + std::to_string(attempt);
    }
}

// The name goes into the SQL as given, so the caller must have quoted it. Without unlessThere, an
// existing table of that name makes the statement fail instead of being silently accepted.
std::string createSql(const std::string& quotedName, bool unlessThere = false) {
    return std::string("CREATE TABLE ") + (unlessThere ? "IF NOT EXISTS " : "") + quotedName +
           "(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
}

} // namespace

// Looks the name up in sqlite_master first and asks for columns only when it is a table or view. A
// missing name is a successful answer with shape Missing; nullopt is kept for a database error.
std::optional<KeyValueTable::Layout> KeyValueTable::layoutOf(sqlite3* db, const std::string& name,
                                                             std::string& problem) {
    sqlite::Statement kind(db, "SELECT type, name, sql FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", problem,
                           sqlite::Statement::Lifetime::Once);
    if (!kind) return std::nullopt;
    Layout layout;
    {
        sqlite::Statement::Use use(kind);
        use.bind(1, name);
        const int rc = use.step();
        if (rc == SQLITE_DONE) return layout;
        if (rc != SQLITE_ROW) {
            problem = sqlite3_errmsg(db);
            return std::nullopt;
        }
        const std::string type = use.text(0);
        layout.name = use.text(1);
        layout.definition = use.text(2);
        layout.view = type == "view";
        // Indexes and triggers are listed in sqlite_master too. They have no columns to inspect,
        // so they are classed as Other at once.
        if (type != "table" && !layout.view) {
            layout.shape = Shape::Other;
            return layout;
        }
    }

    sqlite::Statement info(db, "PRAGMA table_info(" + sqlite::quoted(layout.name) + ")", problem,
                           sqlite::Statement::Lifetime::Once);
    if (!info) return std::nullopt;
    std::vector<Column> columns;
    sqlite::Statement::Use use(info);
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
        // table_info columns: cid, name, type, notnull, dflt_value, pk.
        columns.push_back({use.text(1), use.text(2), use.integer(3) != 0, use.integer(5) != 0});
    }
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(db);
        return std::nullopt;
    }
    const Column* key = columnNamed(columns, "key");
    const Column* value = columnNamed(columns, "value");
    // A view never counts as KeyValue, even with matching columns, since it cannot take the writes
    // a table does. A table (key TEXT PRIMARY KEY, value TEXT) lacks the NOT NULL declarations and
    // becomes Readable; (id, value) has no key column and becomes Other.
    if (!layout.view && hasKeyValueColumns(columns)) {
        layout.shape = Shape::KeyValue;
    } else if (key && value) {
        layout.shape = Shape::Readable;
        layout.keyColumn = key->name;
        layout.valueColumn = value->name;
    } else {
        layout.shape = Shape::Other;
    }
    return layout;
}

std::optional<KeyValueTable::Shape> KeyValueTable::shapeOf(sqlite3* db, const std::string& name, std::string& problem) {
    const auto layout = layoutOf(db, name, problem);
    if (!layout) return std::nullopt;
    return layout->shape;
}

// Returns a phrase saying where the old object is kept, which open() builds its report from. The
// order matters: rows are copied while the source still has its name, and the new table can take
// that name only once the old object has given it up.
std::optional<std::string> KeyValueTable::adopt(sqlite3* db, const std::string& name, const Layout& layout,
                                                std::string& problem) {
    // One savepoint: the file is changed whole or not at all.
    if (!sqlite::exec(db, "SAVEPOINT adopt", problem)) return std::nullopt;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow to end
    // it. Their messages go to a separate string so that the original reason in problem survives.
    auto undo = [&]() -> std::optional<std::string> {
        std::string ignored;
        sqlite::exec(db, "ROLLBACK TO adopt; RELEASE adopt", ignored);
        return std::nullopt;
    };
    // Taken once, so that the temporary table and the kept object carry the same stamp even if the
    // clock moves on in between.
    const std::string stamp = nowInSeconds();
    const auto fresh = freeName(db, name + "_new_" + stamp, problem);
    if (!fresh) return undo();
    const std::string from = sqlite::quoted(layout.name);
    if (!sqlite::exec(db, createSql(sqlite::quoted(*fresh)), problem)) return undo();
    if (layout.shape == Shape::Readable) {
        // Every row whose key and value are there; the rest stays where it
        // was, in what is kept below.
        const std::string key = sqlite::quoted(layout.keyColumn);
        const std::string value = sqlite::quoted(layout.valueColumn);
        // OR REPLACE is needed because the source may have no unique key, and because the cast can
        // make keys equal: an integer 1 and a text '1' both become '1'. The row inserted later
        // then stays, where a plain INSERT would fail the whole adoption.
        if (!sqlite::exec(db,
                          "INSERT OR REPLACE INTO " + sqlite::quoted(*fresh) + "(key, value) SELECT CAST(" + key +
                              " AS TEXT), CAST(" + value + " AS TEXT) FROM " + from + " WHERE " + key +
                              " IS NOT NULL AND " + value + " IS NOT NULL",
                          problem)) {
            return undo();
        }
    }
    std::string keptAs;
    if (layout.view) {
        // A view holds no rows of its own: what it showed is copied above,
        // its tables stay as they are, and its definition is kept as text.
        if (!sqlite::exec(db, createSql(sqlite::quoted(kDamagedTableName), true), problem)) return undo();
        // Prepared only after the CREATE above, as SQLite cannot compile an INSERT into a table
        // that does not exist yet.
        sqlite::Statement keep(db, "INSERT INTO " + sqlite::quoted(kDamagedTableName) + "(key, value) VALUES(?1, ?2)",
                               problem, sqlite::Statement::Lifetime::Once);
        if (!keep) return undo();
        keptAs = name + " (a view)@" + stamp;
        {
            // The inner scope resets the INSERT before the view is dropped, so no statement is
            // left in mid-use during the schema change.
            sqlite::Statement::Use use(keep);
            use.bind(1, keptAs);
            use.bind(2, layout.definition);
            if (use.step() != SQLITE_DONE) {
                problem = sqlite3_errmsg(db);
                return undo();
            }
        }
        keptAs = "the table " + std::string(kDamagedTableName) + " under \"" + keptAs + "\"";
        if (!sqlite::exec(db, "DROP VIEW " + from, problem)) return undo();
    } else {
        const auto aside = freeName(db, name + "_corrupt_" + stamp, problem);
        if (!aside) return undo();
        if (!sqlite::exec(db, "ALTER TABLE " + from + " RENAME TO " + sqlite::quoted(*aside), problem)) return undo();
        keptAs = "the table " + *aside;
    }
    // RELEASE comes last because until then undo() can still restore everything. Inside an outer
    // transaction it only merges the changes into that one, which still has to commit.
    if (!sqlite::exec(db, "ALTER TABLE " + sqlite::quoted(*fresh) + " RENAME TO " + sqlite::quoted(name), problem) ||
        !sqlite::exec(db, "RELEASE adopt", problem)) {
        return undo();
    }
    return keptAs;
}

// The statements are prepared last, so they compile against the table that ends up under the name.
// The adopted pointer may be null, in which case the takeover happens just the same but is not
// described.
std::unique_ptr<KeyValueTable> KeyValueTable::open(sqlite3* db, const std::string& name, std::string& problem,
                                                   Adoption* adopted) {
    const auto layout = layoutOf(db, name, problem);
    if (!layout) return nullptr;
    const std::string table = sqlite::quoted(name);
    if (layout->shape == Shape::Missing && !sqlite::exec(db, createSql(table), problem)) return nullptr;
    if (layout->shape == Shape::Readable || layout->shape == Shape::Other) {
        const auto keptAs = adopt(db, name, *layout, problem);
        if (!keptAs) return nullptr;
        if (adopted && layout->shape == Shape::Readable) {
            adopted->sentence = "the " + std::string(layout->view ? "view " : "table ") + name +
                                " had another shape; its rows are read into a new table " + name +
                                ", and it is kept as " + *keptAs;
        } else if (adopted) {
            adopted->sentence = "the table " + name + " had another shape, with no key and value to read; kept as " +
                                *keptAs + ", starting it empty";
            // Cuts the leading words off the phrase from adopt(): "the table stats_corrupt_1000"
            // gives "stats_corrupt_1000", while for a view the rest still names the table and the
            // row's key.
            adopted->unreadKeptAs = keptAs->substr(std::string("the table ").size());
        }
    }

    // The constructor is private, which std::make_unique cannot reach, hence the direct new.
    std::unique_ptr<KeyValueTable> result(new KeyValueTable(db));
    result->read_ = sqlite::Statement(db, "SELECT value FROM " + table + " WHERE key = ?1", problem);
    result->write_ = sqlite::Statement(db, "INSERT OR REPLACE INTO " + table + "(key, value) VALUES(?1, ?2)", problem);
    result->remove_ = sqlite::Statement(db, "DELETE FROM " + table + " WHERE key = ?1", problem);
    result->all_ = sqlite::Statement(db, "SELECT key, value FROM " + table + " ORDER BY key", problem);
    if (!result->read_ || !result->write_ || !result->remove_ || !result->all_) return nullptr;
    return result;
}

// An absent key leaves problem untouched, so the caller must pass it in empty to tell absence from
// a failed read.
std::optional<std::string> KeyValueTable::read(std::string_view key, std::string& problem) {
    sqlite::Statement::Use use(read_);
    use.bind(1, key);
    const int rc = use.step();
    if (rc == SQLITE_ROW) return use.text(0);
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db_);
    return std::nullopt;
}

bool KeyValueTable::write(std::string_view key, std::string_view value, std::string& problem) {
    sqlite::Statement::Use use(write_);
    use.bind(1, key);
    use.bind(2, value);
    if (use.step() == SQLITE_DONE) return true;
    problem = sqlite3_errmsg(db_);
    return false;
}

// After an error the rows read so far are still returned, so only an empty problem shows that the
// list is complete.
std::vector<std::pair<std::string, std::string>> KeyValueTable::all(std::string& problem) {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite::Statement::Use use(all_);
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) rows.emplace_back(use.text(0), use.text(1));
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db_);
    return rows;
}

// Removing a key that is not there also ends in SQLITE_DONE and counts as success.
bool KeyValueTable::remove(std::string_view key, std::string& problem) {
    sqlite::Statement::Use use(remove_);
    use.bind(1, key);
    if (use.step() == SQLITE_DONE) return true;
    problem = sqlite3_errmsg(db_);
    return false;
}

// The result is all or nothing: an error in one table gives nullopt, not a partial copy. Tables of
// shape Other are passed over and do not count as errors.
std::optional<MemoryBackend::Tables> KeyValueTable::readAll(sqlite3* db, std::string& problem) {
    sqlite::Statement names(
        db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite%'", problem,
        sqlite::Statement::Lifetime::Once);
    if (!names) return std::nullopt;
    std::vector<std::string> found;
    {
        // The names are collected in full and the statement reset before the tables themselves are
        // queried.
        sqlite::Statement::Use use(names);
        int rc;
        while ((rc = use.step()) == SQLITE_ROW) found.push_back(use.text(0));
        if (rc != SQLITE_DONE) {
            problem = sqlite3_errmsg(db);
            return std::nullopt;
        }
    }
    MemoryBackend::Tables tables;
    for (const std::string& name : found) {
        const auto layout = layoutOf(db, name, problem);
        if (!layout) return std::nullopt;
        if (layout->shape != Shape::KeyValue && layout->shape != Shape::Readable) continue;
        // Columns found by name, whatever else the table holds; rows without
        // a key or a value are passed over.
        const std::string key = sqlite::quoted(layout->shape == Shape::KeyValue ? "key" : layout->keyColumn);
        // layoutOf() fills in the column names only for Readable, so a KeyValue table needs the
        // literal names here.
        const std::string value = sqlite::quoted(layout->shape == Shape::KeyValue ? "value" : layout->valueColumn);
        sqlite::Statement rows(db,
                               "SELECT CAST(" + key + " AS TEXT), CAST(" + value + " AS TEXT) FROM " +
                                   sqlite::quoted(name) + " WHERE " + key + " IS NOT NULL AND " + value +
                                   " IS NOT NULL",
                               problem, sqlite::Statement::Lifetime::Once);
        if (!rows) return std::nullopt;
        sqlite::Statement::Use use(rows);
        // Creates the entry before any row is read, so an empty table still appears in the result.
        // Should two rows have the same key as text, the later one read replaces the earlier.
        auto& into = tables[name];
        int rc;
        while ((rc = use.step()) == SQLITE_ROW) into.insert_or_assign(use.text(0), use.text(1));
        if (rc != SQLITE_DONE) {
            problem = sqlite3_errmsg(db);
            return std::nullopt;
        }
    }
    return tables;
}

} // namespace plonkaro
