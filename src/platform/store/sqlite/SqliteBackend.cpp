#include "SqliteBackend.h"

#include "platform/store/StoreReport.h"

#include <chrono>

namespace plonkaro {

SqliteBackend::SqliteBackend(OpenedStore opened, bool saving)
    : db_(std::move(opened.db)), store_(std::move(opened.table)), saving_(saving) {
    std::string problem;
    begin_ = sqlite::Statement(db_.get(), "BEGIN IMMEDIATE", problem);
    commit_ = sqlite::Statement(db_.get(), "COMMIT", problem);
    rollback_ = sqlite::Statement(db_.get(), "ROLLBACK", problem);
    if (!problem.empty()) reportStoreProblem("cannot prepare transactions: " + problem);
}

SqliteBackend::~SqliteBackend() = default;

bool SqliteBackend::run(sqlite::Statement& statement, std::string& problem) {
    sqlite::Statement::Use use(statement);
    if (use.step() == SQLITE_DONE) return true;
    problem = sqlite3_errmsg(db_.get());
    return false;
}

// Inside a batch every read and write must happen in the batch's
// transaction. It is opened here rather than at the batch's start when
// that failed (the file was busy) or SQLite ended it after an I/O error,
// so that the rest of the batch still commits as one.
void SqliteBackend::joinBatch() {
    if (!inBatch_ || !sqlite3_get_autocommit(db_.get())) return;
    std::string problem;
    if (!run(begin_, problem)) reportStoreProblem("cannot begin a batch: " + problem);
}

void SqliteBackend::beginBatch() {
    inBatch_ = true;
    joinBatch();
}

void SqliteBackend::endBatch() {
    inBatch_ = false;
    if (sqlite3_get_autocommit(db_.get())) return;
    std::string problem;
    if (run(commit_, problem)) return;
    reportStoreProblem("a batch of writes was lost: " + problem);
    // Left open, the transaction would swallow every later write.
    std::string ignored;
    run(rollback_, ignored);
}

std::optional<std::string> SqliteBackend::read(const std::string& table, std::string_view key) {
    KeyValueTable* rows = tableNamed(table);
    if (!rows) return std::nullopt;
    joinBatch();
    std::string problem;
    auto text = rows->read(key, problem);
    if (!problem.empty()) reportStoreProblem("cannot read \"" + std::string(key) + "\": " + problem);
    return text;
}

void SqliteBackend::write(const std::string& table, std::string_view key, const std::string& text) {
    KeyValueTable* rows = tableNamed(table);
    if (!rows) return;
    joinBatch();
    std::string problem;
    if (!rows->write(key, text, problem)) {
        reportStoreProblem("cannot write \"" + std::string(key) + "\": " + problem);
    }
}

StoreBackend::Rows SqliteBackend::all(const std::string& table) {
    KeyValueTable* rows = tableNamed(table);
    if (!rows) return {};
    std::string problem;
    auto result = rows->all(problem);
    if (!problem.empty()) reportStoreProblem("cannot list the table " + table + ": " + problem);
    return result;
}

KeyValueTable* SqliteBackend::tableNamed(const std::string& name) {
    if (name == kStoreTableName) return store_.get();
    if (auto found = sideTables_.find(name); found != sideTables_.end()) return found->second.get();
    std::string problem;
    auto shape = KeyValueTable::shapeOf(db_.get(), name, problem);
    if (shape == KeyValueTable::Shape::Other) moveTableAside(name);
    auto table = KeyValueTable::open(db_.get(), name, problem);
    if (!table) {
        reportStoreProblem("cannot open the table " + name + ": " + problem);
        return nullptr;
    }
    return sideTables_.emplace(name, std::move(table)).first->second.get();
}

// A side table of another shape is kept, under a new name in the same
// file, as a damaged store file is kept beside it.
void SqliteBackend::moveTableAside(const std::string& name) {
    const std::string base = name + "_corrupt_" +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch()).count());
    std::string aside = base;
    std::string problem;
    for (int attempt = 2; KeyValueTable::shapeOf(db_.get(), aside, problem) != KeyValueTable::Shape::Missing;
         ++attempt) {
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
