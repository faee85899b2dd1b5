/*
 * Wraps SQLite's C calls so that handles release themselves and failures come back as a reason in
 * text. A connection from open is handed to Statement, which compiles one SQL text; each run of it
 * then goes through a Use, which binds, steps, reads columns and at its end resets. exec and
 * singleText serve SQL that needs no kept statement.
 */
#include "Sqlite.h"

namespace plonkaro::sqlite {

Database open(const std::string& name, int flags, std::string& problem, int& code) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, and that one must be closed too,
    // so it is owned before rc is looked at. With no handle, rc is the only source of a reason.
    Database db(raw);
    if (rc != SQLITE_OK) {
        code = db ? sqlite3_extended_errcode(db.get()) : rc;
        problem = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

bool exec(sqlite3* db, const std::string& sql, std::string& problem) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    problem = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

Statement::Statement(sqlite3* db, const std::string& sql, std::string& problem, Lifetime lifetime) {
    sqlite3_stmt* raw = nullptr;
    // A kept statement lives as long as the store: SQLite then takes its
    // memory from the heap rather than from the lookaside meant for short uses.
    const unsigned flags = lifetime == Lifetime::Kept ? SQLITE_PREPARE_PERSISTENT : 0;
    const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), flags, &raw, nullptr);
    handle_.reset(raw);
    // SQLITE_OK with a null handle means the text held no SQL to run, which counts as a failure
    // too.
    if (rc != SQLITE_OK || !raw) {
        problem = sqlite3_errmsg(db);
        handle_.reset();
    }
}

Statement::Use::~Use() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

void Statement::Use::bind(int index, std::string_view text) {
    if (!statement_) return;
    // SQLITE_STATIC is safe: the bindings are cleared when this use ends.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// An empty statement answers SQLITE_MISUSE, so callers that compare with SQLITE_ROW or SQLITE_DONE
// see a failure.
int Statement::Use::step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }

std::string Statement::Use::text(int column) const {
    // Fetched before the byte count, because fetching may convert the value and change its length.
    const auto* bytes = sqlite3_column_text(statement_, column);
    if (!bytes) return {};
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

long long Statement::Use::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::optional<std::string> singleText(sqlite3* db, const std::string& sql, std::string& problem) {
    Statement statement(db, sql, problem, Statement::Lifetime::Once);
    if (!statement) return std::nullopt;
    Statement::Use use(statement);
    const int rc = use.step();
    if (rc == SQLITE_ROW) return use.text(0);
    problem = rc == SQLITE_DONE ? "no answer to " + sql : std::string(sqlite3_errmsg(db));
    return std::nullopt;
}

std::string quoted(std::string_view identifier) {
    std::string result = "\"";
    for (char c : identifier) {
        // A quote within the name is doubled: a"b becomes "a""b".
        if (c == '"') result += '"';
        result += c;
    }
    return result + "\"";
}

} // namespace plonkaro::sqlite
