#pragma once

#include "platform/store/Store.h"
#include "platform/store/StoreBackend.h"

#include <filesystem>
#include <memory>

namespace plonkaro {

// Opens (or creates) the store file; its directory must exist. A damaged
// file is renamed aside to "<file>.corrupt-<unix time>", one line on stderr
// says so, and the store starts empty. A file that cannot be opened for a
// passing reason is left as it is and the game plays on in memory, trying
// the file again at each write (see FileBackend).
std::unique_ptr<StoreBackend> openSqliteBackend(const std::filesystem::path& file);
std::unique_ptr<Store> openSqliteStore(const std::filesystem::path& file);

} // namespace plonkaro
