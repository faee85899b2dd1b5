#pragma once

#include "StoreDatabase.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/StoreBackend.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace plonkaro {

// The store in a SQLite file (WAL journal): every write outside a batch
// commits before it returns, a batch is one transaction.
//
// A file that is damaged (no database, corrupt, no table of ours) is set
// aside and a fresh one made. Any other failure, at the start or in play
// (a full disk, a lock, no permission, no file descriptors, an I/O error),
// leaves the file where and as it is: the game plays on from a copy in
// memory of what could be read, saving() is false, and the next write
// tries the file again. When it takes writes again the keys changed
// meanwhile are written to it, in one transaction; when nothing could be
// read from it, what it holds wins and nothing of the copy is written over it.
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
    bool resume();
    void writeToMemory(const Write& write);

    std::filesystem::path file_;
    std::unique_ptr<StoreDatabase> db_;
    // While saving fails: the copy the game plays on, whether it began from
    // what the file held, and the keys changed since.
    std::unique_ptr<MemoryBackend> memory_;
    bool seeded_ = false;
    std::set<std::pair<std::string, std::string>> changed_;
    // Writes not yet committed (the open batch's), kept for the copy in
    // memory should the transaction fail.
    std::vector<Write> uncommitted_;
    bool inBatch_ = false;
};

} // namespace plonkaro
