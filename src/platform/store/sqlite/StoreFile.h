#pragma once

#include "KeyValueTable.h"
#include "Sqlite.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/StoreBackend.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace plonkaro {

// A database ready to serve as the store: WAL journal, synchronous FULL,
// the store table in place and its statements prepared.
struct OpenedStore {
    sqlite::Database db;
    std::unique_ptr<KeyValueTable> table;
    // When the store table held nothing that could be read and was kept
    // aside in the file: the file and the table's name, for the player.
    std::optional<std::string> keptAside;
};

// Why a file could not be opened as the store. Only a damaged file (one
// that is no database, is corrupt, or holds no table of ours) may be set
// aside; any other failure (full disk, a lock, no permission, no file
// descriptors, an I/O error) passes, and the file must be left as it is.
struct OpenFailure {
    std::string reason;
    bool damaged = false;
};

// Whether SQLite's (extended) result code says that the file itself is
// damaged, rather than that the attempt failed for a passing reason.
bool saysDamaged(int resultCode);

// Opens the file as the store. A missing file is made whole at another
// name and then linked into place, so that neither a full disk nor a second
// process starting at the same moment ever leaves a partial file under the
// store's name. busyTimeoutMs: how long to wait for another connection's
// lock. nullopt, with the failure, when the file cannot serve now. Nothing
// is written to a file before it has been found to be a store.
std::optional<OpenedStore> openStoreFile(const std::filesystem::path& file, int busyTimeoutMs, OpenFailure& failure);

// Every table of the store's form in the file, read without writing to it:
// what the game plays on from when the file cannot be opened for writing.
// An absent file holds no tables. nullopt, with the reason, when the file
// cannot be read.
std::optional<MemoryBackend::Tables> readStoreTables(const std::filesystem::path& file, std::string& problem);

// Renames the file, with the journal files beside it, to
// "<file>.corrupt-<unix time>" (with a further "-2", "-3", … when that name
// is taken), so that nothing is overwritten and a fresh file can take its
// place. The new name, or nullopt with the reason.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string& problem);

} // namespace plonkaro
