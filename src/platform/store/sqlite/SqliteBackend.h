#pragma once

#include "KeyValueTable.h"
#include "StoreFile.h"
#include "platform/store/StoreBackend.h"

#include <map>
#include <memory>
#include <string>

namespace plonkaro {

// The store in a SQLite file: one table per store table, each of the form
// (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL), WAL journal. Every
// write outside a batch commits before it returns; a batch is one
// transaction (BEGIN IMMEDIATE), so what it reads is what it writes over.
class SqliteBackend : public StoreBackend {
public:
    // saving: false for a database in memory.
    SqliteBackend(OpenedStore opened, bool saving);
    ~SqliteBackend() override;

    std::optional<std::string> read(const std::string& table, std::string_view key) override;
    void write(const std::string& table, std::string_view key, const std::string& text) override;
    Rows all(const std::string& table) override;
    void prepareTable(const std::string& table) override { tableNamed(table); }
    void beginBatch() override;
    void endBatch() override;
    bool saving() const override { return saving_; }

private:
    bool run(sqlite::Statement& statement, std::string& problem);
    void joinBatch();
    KeyValueTable* tableNamed(const std::string& name);
    void moveTableAside(const std::string& name);

    // Declared first so that it is closed after every statement below.
    sqlite::Database db_;
    std::unique_ptr<KeyValueTable> store_;
    std::map<std::string, std::unique_ptr<KeyValueTable>, std::less<>> sideTables_;
    sqlite::Statement begin_;
    sqlite::Statement commit_;
    sqlite::Statement rollback_;
    bool inBatch_ = false;
    bool saving_;
};

} // namespace plonkaro
