#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plonkaro {

// The name of the store's own table; side tables (the rating service's
// "rating") sit beside it under their own names.
inline constexpr const char* kStoreTableName = "store";
// Where the store keeps, as they were, values it is about to write over
// that are not of the form the game writes.
inline constexpr const char* kDamagedTableName = "damaged";

// Where the store keeps its values: raw value texts per table and key. What
// a text means (JSON, the readings) is the store's business; a backend only
// keeps texts and says whether they reach lasting storage. A backend reports
// its own failures on stderr and never throws into the program.
class StoreBackend {
public:
    using Rows = std::vector<std::pair<std::string, std::string>>;

    virtual ~StoreBackend() = default;

    // The text under the key, or nullopt when the key was never written.
    virtual std::optional<std::string> read(const std::string& table, std::string_view key) = 0;
    virtual void write(const std::string& table, std::string_view key, const std::string& text) = 0;
    // Removes the key; nothing happens when it is absent.
    virtual void remove(const std::string& table, std::string_view key) = 0;
    // Every row of the table, in key order.
    virtual Rows all(const std::string& table) = 0;

    // Told when the program takes a side table into use, so that a backend
    // that keeps tables (a database) makes it ready before the first write.
    virtual void prepareTable(const std::string& /*table*/) {}

    // The outermost batch: every read and write between the two calls is
    // one transaction, which lands whole or not at all.
    virtual void beginBatch() = 0;
    virtual void endBatch() = 0;

    // True while writes reach lasting storage; false while they are only
    // kept in memory (a passing failure, or no place to save at all).
    virtual bool saving() const = 0;

    // Whether the storage may take writes again after a passing failure;
    // only then does the store keep the changes made meanwhile.
    virtual bool mayResume() const { return false; }
    // Tries the storage again when it is not saving: true when it takes
    // writes now (then reads and writes go to it, not to the copy in memory).
    virtual bool resume() { return saving(); }

    // Where a damaged store found at the start was put aside (a file's
    // path), so that the player can be told; nullopt when nothing was.
    virtual std::optional<std::string> keptAside() const { return std::nullopt; }
};

} // namespace plonkaro
