/*
 * Checks that a table in a SQLite file has the key and value columns, and serves it through three
 * prepared statements. open asks shapeOf about the name, creates the table if there is none,
 * refuses one of another shape, and only then prepares the statements. readAll needs no open
 * table: it walks the whole file with statements used once and copies each table that fits.
 * Failures put SQLite's message into problem, while a key that is absent leaves problem as it was.
 */
#include "KeyValueTable.h"

#include <algorithm>
#include <cctype>

namespace plonkaro {
namespace {

// Texts of different length compare as unequal, since both ends are given. The characters are
// taken as unsigned because tolower is undefined for negative values other than EOF.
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
    if (columns.size() != 2) return false;
    const Column& key = columns[0];
    const Column& value = columns[1];
    // SQLite lets a TEXT primary key hold nulls unless the column says NOT NULL, so the key is
    // tested for both.
    return sameIgnoringCase(key.name, "key") && sameIgnoringCase(key.type, "TEXT") && key.notNull && key.primaryKey &&
           sameIgnoringCase(value.name, "value") && sameIgnoringCase(value.type, "TEXT") && value.notNull &&
           !value.primaryKey;
}

} // namespace

// nullopt means that a query failed, not that the table is absent, which is Missing. Views and
// indexes are listed in sqlite_master as well, so a name taken by one of them gives Other.
std::optional<KeyValueTable::Shape> KeyValueTable::shapeOf(sqlite3* db, const std::string& name, std::string& problem) {
    sqlite::Statement kind(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", problem,
                           sqlite::Statement::Lifetime::Once);
    if (!kind) return std::nullopt;
    {
        sqlite::Statement::Use use(kind);
        use.bind(1, name);
        const int rc = use.step();
        if (rc == SQLITE_DONE) return Shape::Missing;
        if (rc != SQLITE_ROW) {
            problem = sqlite3_errmsg(db);
            return std::nullopt;
        }
        if (use.text(0) != "table") return Shape::Other;
    }

    sqlite::Statement info(db, "PRAGMA table_info(" + sqlite::quoted(name) + ")", problem,
                           sqlite::Statement::Lifetime::Once);
    if (!info) return std::nullopt;
    std::vector<Column> columns;
    sqlite::Statement::Use use(info);
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
        // table_info columns: cid, name, type, notnull, dflt_value, pk.
        columns.push_back({use.text(1), use.text(2), use.integer(3) != 0, use.integer(5) != 0});
    }
    // The loop also ends on an error, and a list cut short would make a fitting table look like
    // Other.
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(db);
        return std::nullopt;
    }
    return hasKeyValueColumns(columns) ? Shape::KeyValue : Shape::Other;
}

std::unique_ptr<KeyValueTable> KeyValueTable::open(sqlite3* db, const std::string& name, std::string& problem) {
    const auto shape = shapeOf(db, name, problem);
    if (!shape) return nullptr;
    if (*shape == Shape::Other) {
        problem = "the table " + name + " has another shape";
        return nullptr;
    }
    const std::string table = sqlite::quoted(name);
    // Creation has to come before the statements below, because SQLite looks up the table when it
    // prepares them. A table that is already there skips this step.
    if (*shape == Shape::Missing &&
        !sqlite::exec(db, "CREATE TABLE " + table + "(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)", problem)) {
        return nullptr;
    }

    std::unique_ptr<KeyValueTable> result(new KeyValueTable(db));
    result->read_ = sqlite::Statement(db, "SELECT value FROM " + table + " WHERE key = ?1", problem);
    // The primary key on key is what makes this replace the old row. Without it a second write
    // would add another row under the same key.
    result->write_ = sqlite::Statement(db, "INSERT OR REPLACE INTO " + table + "(key, value) VALUES(?1, ?2)", problem);
    result->all_ = sqlite::Statement(db, "SELECT key, value FROM " + table + " ORDER BY key", problem);
    // The three are tested together, so a caller never gets a table with only some of its
    // statements working.
    if (!result->read_ || !result->write_ || !result->all_) return nullptr;
    return result;
}

std::optional<std::string> KeyValueTable::read(std::string_view key, std::string& problem) {
    sqlite::Statement::Use use(read_);
    use.bind(1, key);
    const int rc = use.step();
    if (rc == SQLITE_ROW) return use.text(0);
    // Absent and failed both return nullopt, and callers tell them apart by problem, so it has to
    // be empty when passed in.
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

std::vector<std::pair<std::string, std::string>> KeyValueTable::all(std::string& problem) {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite::Statement::Use use(all_);
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) rows.emplace_back(use.text(0), use.text(1));
    // The rows read before an error are still returned, so the list is complete only if problem
    // stayed empty.
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db_);
    return rows;
}

std::optional<MemoryBackend::Tables> KeyValueTable::readAll(sqlite3* db, std::string& problem) {
    sqlite::Statement names(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'",
                            problem, sqlite::Statement::Lifetime::Once);
    if (!names) return std::nullopt;
    // The names are collected first, so the query on sqlite_master is finished before the tables
    // themselves are queried.
    std::vector<std::string> found;
    {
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
        const auto shape = shapeOf(db, name, problem);
        if (!shape) return std::nullopt;
        // A table of another shape is passed over and does not count as a failure, so it cannot
        // keep the others from being copied.
        if (*shape != Shape::KeyValue) continue;
        sqlite::Statement rows(db, "SELECT key, value FROM " + sqlite::quoted(name), problem,
                               sqlite::Statement::Lifetime::Once);
        if (!rows) return std::nullopt;
        sqlite::Statement::Use use(rows);
        // Makes the entry even when the table has no rows.
        auto& into = tables[name];
        int rc;
        while ((rc = use.step()) == SQLITE_ROW) into.emplace(use.text(0), use.text(1));
        // An error in one table gives up the whole copy, those already read included. A partial
        // result would look like a store in which the remaining keys were never written.
        if (rc != SQLITE_DONE) {
            problem = sqlite3_errmsg(db);
            return std::nullopt;
        }
    }
    return tables;
}

} // namespace plonkaro
