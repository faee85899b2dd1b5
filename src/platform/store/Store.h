#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace plonkaro {

using Json = nlohmann::json;

// The player's persistent key-value store: one SQLite file, table
// store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) with each value
// as JSON text (a number, a string, an array of strings, or null).
//
// Every write is committed before write() returns (WAL journal, synchronous
// NORMAL), so a crash loses no write that returned. Writes that belong
// together are made inside a Batch, which commits them as one transaction
// when it goes out of scope; each write is visible to the next read at once.
//
// A file that cannot be used as the store is renamed aside to
// "<file>.corrupt-<unix time>", one line on stderr says so, and the store
// starts empty. Storage errors later on are reported on stderr and never
// thrown into the program.
class Store {
public:
    // Opens (or creates) the store file. The directory must exist.
    explicit Store(std::filesystem::path file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // The stored value, or nullopt when the key was never written. A stored
    // null is Json(nullptr). Text that is not valid JSON reads as nullopt.
    std::optional<Json> read(std::string_view key) const;
    // Stores a value; a number that is not finite is stored as null.
    void write(std::string_view key, const Json& value);

    // Told of every write, in order, once it is made: the headless runner's
    // trace and the tests see what the program wrote and when.
    using WriteObserver = std::function<void(std::string_view key, const Json& value)>;
    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    // Every key with its value, in key order (for dumps and tests).
    Json all() const;

    // A transaction: writes made while it lives commit together when the
    // outermost batch is destroyed. Batches nest. A batch ends before its
    // store does.
    class Batch {
    public:
        explicit Batch(Store& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Store& store_;
    };

    // A side table of the same file for a service's own state (the rating
    // service's counters): same form as the store, its own key space. A
    // table handle does not outlive its store. A side table found in
    // another shape is renamed aside inside the file and started afresh.
    class Table {
    public:
        std::optional<Json> read(std::string_view key) const;
        void write(std::string_view key, const Json& value);

    private:
        friend class Store;
        Table(Store& store, std::string name) : store_(&store), name_(std::move(name)) {}
        Store* store_;
        std::string name_;
    };
    // name: letters, digits and '_' only, not "store" and not SQLite's
    // reserved "sqlite_…"; the table is created if missing. With any other
    // name the table reads as empty and its writes are reported on stderr.
    Table table(const std::string& name);

private:
    struct Impl;
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
    WriteObserver observer_;
};

} // namespace plonkaro
