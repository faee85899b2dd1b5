/*
 * Runs the store's reads, writes and transactions on one SQLite connection. Row calls go through
 * tableNamed, which finds or opens the table, and then let that KeyValueTable do the work.
 * Failures come back through the problem text, and the caller decides what follows. Transactions
 * use three statements prepared once at construction.
 */
#include "StoreDatabase.h"

#include "platform/store/StoreReport.h"

namespace plonkaro {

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
    // None of the three transaction statements yields rows, so SQLITE_DONE is the one good result.
    // The message is fetched at once because a later call on the connection may replace it.
    if (use.step() == SQLITE_DONE) return true;
    problem = sqlite3_errmsg(db_.get());
    return false;
}

bool StoreDatabase::begin(std::string& problem) { return run(begin_, problem); }

bool StoreDatabase::commit(std::string& problem) { return run(commit_, problem); }

void StoreDatabase::rollback() {
    // SQLite may already have rolled back by itself after some errors, such as a full disk; a
    // ROLLBACK would then fail for want of a transaction.
    if (!inTransaction()) return;
    std::string ignored;
    run(rollback_, ignored);
}

void StoreDatabase::setBusyTimeout(int ms) { sqlite3_busy_timeout(db_.get(), ms); }

// Autocommit is off from BEGIN until COMMIT or ROLLBACK. Asking SQLite, not keeping a flag, also
// notices a rollback it made itself.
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

bool StoreDatabase::remove(const std::string& table, std::string_view key, std::string& problem) {
    KeyValueTable* rows = tableNamed(table, problem);
    return rows && rows->remove(key, problem);
}

std::optional<StoreBackend::Rows> StoreDatabase::all(const std::string& table, std::string& problem) {
    KeyValueTable* rows = tableNamed(table, problem);
    if (!rows) return std::nullopt;
    auto result = rows->all(problem);
    // An empty table gives an empty result, a failed read nullopt; problem tells them apart.
    if (!problem.empty()) return std::nullopt;
    return result;
}

bool StoreDatabase::prepareTable(const std::string& table, std::string& problem) {
    return tableNamed(table, problem) != nullptr;
}

std::optional<MemoryBackend::Tables> StoreDatabase::everything(std::string& problem) {
    // Goes to the connection, not to sideTables_, so tables not yet asked for by name are
    // included.
    return KeyValueTable::readAll(db_.get(), problem);
}

KeyValueTable* StoreDatabase::tableNamed(const std::string& name, std::string& problem) {
    if (name == kStoreTableName) return store_.get();
    if (auto found = sideTables_.find(name); found != sideTables_.end()) return found->second.get();
    // A side table of another shape is taken over as the store's own table
    // is: its readable rows are kept, the table itself under another name.
    KeyValueTable::Adoption adopted;
    auto table = KeyValueTable::open(db_.get(), name, problem, &adopted);
    if (!adopted.sentence.empty()) reportStoreProblem(adopted.sentence);
    if (!table) {
        // Nothing is cached on failure, so the next call for this name tries again.
        problem = "cannot open the table " + name + ": " + problem;
        return nullptr;
    }
    // Entries are never erased, so the pointer stays good for this object's life.
    return sideTables_.emplace(name, std::move(table)).first->second.get();
}

} // namespace plonkaro
