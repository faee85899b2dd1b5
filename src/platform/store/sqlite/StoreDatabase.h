#pragma once

#include "KeyValueTable.h"
#include "StoreFile.h"
#include "platform/store/StoreBackend.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plonkaro {

// An open store file: one table per store table, each of the form (key
// TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL). Every call says whether
// it worked and why not; what a failure means for the game is the file
// backend's business.
class StoreDatabase {
public:
    explicit StoreDatabase(OpenedStore opened);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // nullopt with problem empty: the key is absent; with problem set: the read failed.
    std::optional<std::string> read(const std::string& table, std::string_view key, std::string& problem);
    bool write(const std::string& table, std::string_view key, const std::string& text, std::string& problem);
    bool remove(const std::string& table, std::string_view key, std::string& problem);
    std::optional<StoreBackend::Rows> all(const std::string& table, std::string& problem);
    // Creates the table when it is missing; false when it cannot be had.
    bool prepareTable(const std::string& table, std::string& problem);
    // Every table of the store's form, as it stands in the file.
    std::optional<MemoryBackend::Tables> everything(std::string& problem);

    // BEGIN IMMEDIATE: the transaction holds the write lock from its start,
    // so what it reads is what it writes over.
    bool begin(std::string& problem);
    bool commit(std::string& problem);
    void rollback();
    bool inTransaction() const;
    // How long a call waits for another connection to release the file.
    void setBusyTimeout(int ms);

private:
    bool run(sqlite::Statement& statement, std::string& problem);
    KeyValueTable* tableNamed(const std::string& name, std::string& problem);

    // Declared first so that it is closed after every statement below.
    sqlite::Database db_;
    std::unique_ptr<KeyValueTable> store_;
    std::map<std::string, std::unique_ptr<KeyValueTable>, std::less<>> sideTables_;
    sqlite::Statement begin_;
    sqlite::Statement commit_;
    sqlite::Statement rollback_;
};

} // namespace plonkaro
