#pragma once

// Thin RAII owners of SQLite's handles, for the store's own use.

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plonkaro::sqlite {

struct DatabaseCloser {
    // close_v2 so that a statement still alive cannot keep the handle open
    // against our will; SQLite closes it once the last statement is gone.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// Opens (creating when missing) a database file, or an in-memory database
// for the name ":memory:". On failure: nullptr and the reason in problem.
Database open(const std::string& name, std::string& problem);

// Runs SQL without results; false (and the reason in problem) on failure.
bool exec(sqlite3* db, const std::string& sql, std::string& problem);

// A prepared statement, kept for the life of its owner and reused.
class Statement {
public:
    enum class Lifetime { Kept, Once };

    Statement() = default;
    // Prepares sql; an empty statement (false) on failure, with the reason.
    Statement(sqlite3* db, const std::string& sql, std::string& problem, Lifetime lifetime = Lifetime::Kept);

    explicit operator bool() const { return handle_ != nullptr; }

    // One use of the statement: binds, steps, reads columns, and resets the
    // statement and its bindings when it ends, so that bound text never
    // outlives the caller's buffers and the statement is ready again.
    class Use {
    public:
        explicit Use(Statement& statement) : statement_(statement.handle_.get()) {}
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        void bind(int index, std::string_view text);
        // SQLITE_ROW, SQLITE_DONE or an error code.
        int step();
        std::string text(int column) const;
        long long integer(int column) const;

    private:
        sqlite3_stmt* statement_;
    };

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> handle_;
};

// Runs a statement that gives one text (a PRAGMA's answer): nullopt, with
// the reason, when it fails or gives no row.
std::optional<std::string> singleText(sqlite3* db, const std::string& sql, std::string& problem);

// An identifier in double quotes, for names already checked to be plain.
std::string quoted(std::string_view identifier);

} // namespace plonkaro::sqlite
