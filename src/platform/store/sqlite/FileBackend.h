#pragma once

#include "StoreDatabase.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/StoreBackend.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plonkaro {

// The store in a SQLite file (WAL journal, a sync at every commit): every
// write outside a batch commits before it returns, a batch is one
// transaction.
//
// A file that SQLite says is damaged (no database, corrupt) is set aside
// and a fresh one made. Any other failure, at the start or in play (a full
// disk, a lock, no permission, no file descriptors, an I/O error), leaves
// the file where and as it is: the game plays on from a copy in memory of
// what could be read, saving() is false, and resume() tries the file again
// (the store calls it at its next write, and makes the changes of the
// meantime again on what the file then holds).
class FileBackend : public StoreBackend {
public:
    explicit FileBackend(std::filesystem::path file);
    ~FileBackend() override;

    std::optional<std::string> read(const std::string& table, std::string_view key) override;
    void write(const std::string& table, std::string_view key, const std::string& text) override;
    void remove(const std::string& table, std::string_view key) override;
    Rows all(const std::string& table) override;
    void prepareTable(const std::string& table) override;
    void beginBatch() override;
    void endBatch() override;
    bool saving() const override { return !memory_; }
    bool mayResume() const override { return true; }
    bool resume() override;
    std::optional<std::string> keptAside() const override { return keptAside_; }

private:
    struct Write {
        std::string table;
        std::string key;
        std::string text;
        bool removed; // the key is removed, not written
    };
    void apply(Write write);

    void open();
    void playOnInMemory(const std::string& why);
    void writeToMemory(const Write& write);

    std::filesystem::path file_;
    std::optional<std::string> keptAside_;
    std::unique_ptr<StoreDatabase> db_;
    // While saving fails: the copy the game plays on.
    std::unique_ptr<MemoryBackend> memory_;
    // Writes not yet committed (the open batch's), kept for the copy in
    // memory should the transaction fail.
    std::vector<Write> uncommitted_;
    bool inBatch_ = false;
};

} // namespace plonkaro
