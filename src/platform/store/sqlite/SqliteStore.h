#pragma once

#include "platform/store/Store.h"
#include "platform/store/StoreBackend.h"

#include <filesystem>
#include <memory>

namespace plonkaro {

// Opens (or creates) the store file; its directory must exist. A file that
// cannot be used as the store is renamed aside to "<file>.corrupt-<unix
// time>", one line on stderr says so, and the store starts empty; when no
// file can be used at all the store lives in memory.
std::unique_ptr<StoreBackend> openSqliteBackend(const std::filesystem::path& file);
std::unique_ptr<Store> openSqliteStore(const std::filesystem::path& file);

} // namespace plonkaro
