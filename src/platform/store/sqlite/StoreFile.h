#pragma once

#include "KeyValueTable.h"
#include "Sqlite.h"
#include "platform/store/StoreBackend.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace plonkaro {

// A database ready to serve as the store: WAL journal, synchronous NORMAL,
// the store table in place and its statements prepared.
struct OpenedStore {
    sqlite::Database db;
    std::unique_ptr<KeyValueTable> table;
};

// Opens the file (creating it when missing) as the store. nullopt, with the
// reason, when the file cannot serve: not a regular file, empty, not a
// database, damaged, or holding other tables and no store table of the
// right shape. A file that fails is left as it was found, apart from what
// SQLite's own recovery of a crashed write does to it.
std::optional<OpenedStore> openStoreFile(const std::filesystem::path& file, std::string& problem);

// Renames the file, with the journal files beside it, to
// "<file>.corrupt-<unix time>" (with a further "-2", "-3", … when that name
// is taken), so that nothing is overwritten and a fresh file can take its
// place. The new name, or nullopt with the reason.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string& problem);

} // namespace plonkaro
