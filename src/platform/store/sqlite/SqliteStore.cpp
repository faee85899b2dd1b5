#include "SqliteStore.h"

#include "FileBackend.h"

namespace plonkaro {

std::unique_ptr<StoreBackend> openSqliteBackend(const std::filesystem::path& file) {
    return std::make_unique<FileBackend>(file);
}

std::unique_ptr<Store> openSqliteStore(const std::filesystem::path& file) {
    return std::make_unique<Store>(openSqliteBackend(file));
}

} // namespace plonkaro
