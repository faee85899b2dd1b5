#pragma once

#include "Sqlite.h"
#include "platform/store/MemoryBackend.h"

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
    // Missing: nothing of that name. KeyValue: our form exactly. Readable:
    // a table or view of another form with columns named key and value
    // (another column, another type, no primary key). Other: anything else.
    enum class Shape { Missing, KeyValue, Readable, Other };

    struct Layout {
        Shape shape = Shape::Missing;
        std::string name;                   // as the database spells it
        bool view = false;                  // a view, not a table
        std::string definition;             // its CREATE statement
        std::string keyColumn, valueColumn; // when Readable: the columns' names
    };

    // What the database holds under that name; nullopt, with the reason,
    // when the database cannot be read at all.
    static std::optional<Layout> layoutOf(sqlite3* db, const std::string& name, std::string& problem);
    static std::optional<Shape> shapeOf(sqlite3* db, const std::string& name, std::string& problem);

    // Creates the table when it is missing and prepares its statements. A
    // table or view of another shape is taken over in one savepoint: its
    // readable rows go into a new table of our form under its name, and it
    // is kept (a table renamed to "<name>_corrupt_<unix time>", a view's
    // definition as a row of the table "damaged"), so that nothing it held
    // is lost and every later write fits. The name must be a plain
    // identifier. nullptr, with the reason, on failure.
    struct Adoption {
        std::string sentence; // what was done, for stderr; empty when nothing was
        // Set when nothing could be read from the table (no key or value
        // column): the name it is kept under, for the player to be told.
        std::optional<std::string> unreadKeptAs;
    };
    static std::unique_ptr<KeyValueTable> open(sqlite3* db, const std::string& name, std::string& problem,
                                               Adoption* adopted = nullptr);

    // The value text, or nullopt when the key is absent. problem is set when
    // the read failed (and the result is then nullopt too).
    std::optional<std::string> read(std::string_view key, std::string& problem);
    bool write(std::string_view key, std::string_view value, std::string& problem);
    bool remove(std::string_view key, std::string& problem);
    // Every row in key order.
    std::vector<std::pair<std::string, std::string>> all(std::string& problem);

    // Every table or view in the database that has a key and a value
    // column, with its rows that have both (as text), read without writing.
    static std::optional<MemoryBackend::Tables> readAll(sqlite3* db, std::string& problem);

private:
    explicit KeyValueTable(sqlite3* db) : db_(db) {}
    static std::optional<std::string> adopt(sqlite3* db, const std::string& name, const Layout& layout,
                                            std::string& problem);

    sqlite3* db_;
    sqlite::Statement read_;
    sqlite::Statement write_;
    sqlite::Statement remove_;
    sqlite::Statement all_;
};

} // namespace plonkaro
