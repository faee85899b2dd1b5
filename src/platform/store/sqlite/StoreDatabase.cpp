/*
 * Serves reads, writes and listings by table name over one SQLite connection, and offers the
 * transaction steps to go with them. Each call by table name goes through tableNamed, which opens
 * a side table on first use and keeps its prepared statements for later calls. Transactions are
 * the caller's to pair: begin, then commit, with rollback when a commit fails.
 */
#include "StoreDatabase.h"

#include "platform/store/StoreReport.h"

#include <chrono>

namespace plonkaro {

// The table's statements belong to this same connection; moving its owner leaves the sqlite3
// handle where it was, so they stay valid. A failed preparation does not stop construction: it is
// reported, and the empty statement makes run return false later.
StoreDatabase::StoreDatabase(OpenedStore opened) : db_(std::move(opened.db)), store_(std::move(opened.table)) {
    std::string problem;
    begin_ = sqlite::Statement(db_.get(), "BEGIN IMMEDIATE", problem);
    commit_ = sqlite::Statement(db_.get(), "COMMIT", problem);
    rollback_ = sqlite::Statement(db_.get(), "ROLLBACK", problem);
    if (!problem.empty()) reportStoreProblem("cannot prepare transactions: " + problem);
}

StoreDatabase::~StoreDatabase() = default;

bool StoreDatabase::run(sqlite::Statement& statement, std::string& problem) {
    sqlite::Statement::Use use(statement);
    if (use.step() == SQLITE_DONE) return true;
    // Read while use is still alive, before its reset can touch the connection's error state.
    problem = sqlite3_errmsg(db_.get());
    return false;
}

bool StoreDatabase::begin(std::string& problem) { return run(begin_, problem); }

bool StoreDatabase::commit(std::string& problem) { return run(commit_, problem); }

void StoreDatabase::rollback() {
    // SQLite may have ended the transaction itself after an error such as a full disk, and a
    // ROLLBACK would then fail.
    if (!inTransaction()) return;
    std::string ignored;
    run(rollback_, ignored);
}

void StoreDatabase::setBusyTimeout(int ms) { sqlite3_busy_timeout(db_.get(), ms); }

// Autocommit is off exactly while a transaction is open, so SQLite is asked rather than a flag
// kept here that could go stale.
bool StoreDatabase::inTransaction() const { return !sqlite3_get_autocommit(db_.get()); }

std::optional<std::string> StoreDatabase::read(const std::string& table, std::string_view key, std::string& problem) {
    KeyValueTable* rows = tableNamed(table, problem);
    if (!rows) return std::nullopt;
    return rows->read(key, problem);
}

bool StoreDatabase::write(const std::string& table, std::string_view key, const std::string& text,
                          std::string& problem) {
    KeyValueTable* rows = tableNamed(table, problem);
    return rows && rows->write(key, text, problem);
}

std::optional<StoreBackend::Rows> StoreDatabase::all(const std::string& table, std::string& problem) {
    KeyValueTable* rows = tableNamed(table, problem);
    if (!rows) return std::nullopt;
    auto result = rows->all(problem);
    // A failure shows only in problem, and the rows gathered until then are dropped. Pass problem
    // in empty, as nothing here clears older text.
    if (!problem.empty()) return std::nullopt;
    return result;
}

bool StoreDatabase::prepareTable(const std::string& table, std::string& problem) {
    return tableNamed(table, problem) != nullptr;
}

std::optional<MemoryBackend::Tables> StoreDatabase::everything(std::string& problem) {
    return KeyValueTable::readAll(db_.get(), problem);
}

// The returned pointer stays owned by this object and survives later additions to the map. A table
// that fails to open is not remembered, so the next call tries again.
KeyValueTable* StoreDatabase::tableNamed(const std::string& name, std::string& problem) {
    if (name == kStoreTableName) return store_.get();
    if (auto found = sideTables_.find(name); found != sideTables_.end()) return found->second.get();
    auto shape = KeyValueTable::shapeOf(db_.get(), name, problem);
    // An unreadable database says nothing about the table's shape, so nothing is renamed on that
    // account.
    if (!shape) return nullptr;
    if (*shape == KeyValueTable::Shape::Other) moveTableAside(name);
    auto table = KeyValueTable::open(db_.get(), name, problem);
    if (!table) {
        problem = "cannot open the table " + name + ": " + problem;
        return nullptr;
    }
    return sideTables_.emplace(name, std::move(table)).first->second.get();
}

// A side table of another shape is kept, under a new name in the same
// file, as a damaged store file is kept beside it.
void StoreDatabase::moveTableAside(const std::string& name) {
    // For a table "scores" at second 1700000000 this gives "scores_corrupt_1700000000"; if that is
    // taken, the loop tries the same name with "_2", then "_3".
    const std::string base = name + "_corrupt_" +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count());
    std::string aside = base;
    std::string problem;
    for (int attempt = 2; KeyValueTable::shapeOf(db_.get(), aside, problem) != KeyValueTable::Shape::Missing;
         ++attempt) {
        // A failed lookup gives nullopt, which also differs from Missing; without this exit the
        // loop could run on for ever.
        if (!problem.empty()) break;
        aside = base + "_" + std::to_string(attempt);
    }
    if (problem.empty() &&
        sqlite::exec(db_.get(), "ALTER TABLE " + sqlite::quoted(name) + " RENAME TO " + sqlite::quoted(aside),
                     problem)) {
        reportStoreProblem("the table " + name + " had another shape; kept as " + aside + ", starting it empty");
    } else {
        reportStoreProblem("the table " + name + " has another shape and cannot be moved aside: " + problem);
    }
}

} // namespace plonkaro
