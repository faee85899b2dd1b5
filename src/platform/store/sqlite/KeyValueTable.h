#pragma once

#include "Sqlite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plonkaro {

// One table of the form (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)
// with its statements prepared once. Values are handled as raw text here;
// what the text means is the store's business.
class KeyValueTable {
public:
    enum class Shape { Missing, KeyValue, Other };

    // What the database holds under that table name; nullopt, with the
    // reason, when the database cannot be read at all.
    static std::optional<Shape> shapeOf(sqlite3* db, const std::string& name, std::string& problem);

    // Creates the table when it is missing and prepares its statements.
    // The name must be a plain identifier; the table must not have another
    // shape. nullptr, with the reason, on failure.
    static std::unique_ptr<KeyValueTable> open(sqlite3* db, const std::string& name, std::string& problem);

    // The value text, or nullopt when the key is absent. problem is set when
    // the read failed (and the result is then nullopt too).
    std::optional<std::string> read(std::string_view key, std::string& problem);
    bool write(std::string_view key, std::string_view value, std::string& problem);
    // Every row in key order.
    std::vector<std::pair<std::string, std::string>> all(std::string& problem);

private:
    explicit KeyValueTable(sqlite3* db) : db_(db) {}

    sqlite3* db_;
    sqlite::Statement read_;
    sqlite::Statement write_;
    sqlite::Statement all_;
};

} // namespace plonkaro
