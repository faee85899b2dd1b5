#pragma once

#include "StoreBackend.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plonkaro {

using Json = nlohmann::json;

// The player's persistent key-value store: values as JSON text (a number, a
// string, an array of strings, or null) under text keys, kept by a backend
// (a SQLite file on the desktop, whole documents in a browser, memory).
//
// Writes that belong together are made inside a Batch, which the backend
// keeps as one transaction when the outermost batch goes out of scope; each
// write is visible to the next read at once. A read-modify-write is made as
// an update: a change the store can run again. Storage errors are reported
// on stderr by the backend and never thrown into the program.
//
// While a backend cannot save for a passing reason (a lock, a full disk)
// the game plays on from its copy in memory, and the store keeps every
// change made meanwhile: an update as the change itself, a write as the
// value written. When the backend takes writes again, before anything
// else is written, those changes are made again, in order and in one
// transaction, on what the storage holds then: what another process saved
// meanwhile (a solve of its own, a counter) is built on, not written over.
class Store {
public:
    // With no backend the store lives in memory.
    explicit Store(std::unique_ptr<StoreBackend> backend);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The stored value, or nullopt when the key was never written. A stored
    // null is Json(nullptr). Text that is not valid JSON, or that nests
    // deeper than any value of the game, reads as nullopt; a write over such
    // a text first keeps it, as it was, in the side table "damaged".
    std::optional<Json> read(std::string_view key) const;
    // Stores a value; a number that is not finite is stored as null.
    void write(std::string_view key, const Json& value);

    // True while writes reach lasting storage; false while progress is kept
    // only in memory (the game says so on screen).
    bool saving() const { return backend_->saving(); }
    // Where a damaged store found at the start was put aside, to be shown
    // to the player; nullopt when nothing was.
    std::optional<std::string> keptAside() const { return backend_->keptAside(); }

    // Told of every write, in order, once it is made: the headless runner's
    // trace and the tests see what the program wrote and when.
    using WriteObserver = std::function<void(std::string_view key, const Json& value)>;
    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    // Every key with its value, in key order (for dumps and tests).
    Json all() const;

    // A read-modify-write: runs the change inside a batch at once. When
    // that batch could not be saved, the store keeps the change and runs it
    // again once the storage takes writes (see above), so a change holds
    // nothing by reference that it does not own: what it reads it reads
    // from the store it is handed. Inside another update or batch the change
    // is part of that one.
    using Change = std::function<void(Store&)>;
    void update(const Change& change);

    // Changes made while the storage could not save, not yet made again on it.
    std::size_t changesWaiting() const { return waiting_.size(); }

    // A transaction: writes made while it lives commit together when the
    // outermost batch is destroyed, and reads made while it lives see what
    // the store holds inside that transaction. Batches nest. A batch ends
    // before its store does.
    class Batch {
    public:
        explicit Batch(Store& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Store& store_;
    };

    // A side table for a service's own state (the rating service's
    // counters): same form as the store, its own key space. A table handle
    // does not outlive its store.
    class Table {
    public:
        std::optional<Json> read(std::string_view key) const;
        void write(std::string_view key, const Json& value);
        // An update of this table, as Store::update.
        void update(const std::function<void(Table&)>& change);

    private:
        friend class Store;
        Table(Store& store, std::string name, bool usable) : store_(&store), name_(std::move(name)), usable_(usable) {}
        Store* store_;
        std::string name_;
        bool usable_;
    };
    // name: letters, digits and '_' only, not "store" and not "sqlite_…".
    // With any other name the table reads as empty and its writes are
    // reported on stderr.
    Table table(const std::string& name);

private:
    std::optional<Json> readIn(const std::string& table, std::string_view key) const;
    void writeIn(const std::string& table, std::string_view key, const Json& value);
    void keepDamaged(const std::string& table, std::string_view key, const std::string& text);

    void beginOutermost();
    void endOutermost();
    void replayWaiting();
    // A write of the program's own (not one made again): kept as the value
    // written unless it is part of an update.
    void noteWrite(const std::string& table, std::string_view key, const Json& value);

    std::unique_ptr<StoreBackend> backend_;
    int batchDepth_ = 0;
    int updateDepth_ = 0;
    bool replaying_ = false;
    // The outermost batch's changes, and those made while nothing could be saved.
    std::vector<Change> current_;
    std::vector<Change> waiting_;
    WriteObserver observer_;
};

} // namespace plonkaro
