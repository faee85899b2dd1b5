/*
 * Turns a file path into a store backend even when the file is unusable. It tries the file as it
 * stands, then a fresh one once the old file is set aside, and at last falls back to memory,
 * reporting each step down.
 */
#include "SqliteStore.h"

#include "SqliteBackend.h"
#include "StoreFile.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/StoreReport.h"

#include <system_error>

namespace plonkaro {

std::unique_ptr<StoreBackend> openSqliteBackend(const std::filesystem::path& file) {
    std::string problem;
    auto opened = openStoreFile(file, problem);
    std::error_code error;
    // symlink_status does not follow links, so a link that points nowhere still counts as existing
    // and is set aside like an unusable file.
    const bool fileExists = std::filesystem::exists(std::filesystem::symlink_status(file, error));
    if (!opened && !fileExists) {
        reportStoreProblem("cannot create the store file " + file.string() + ": " + problem);
    } else if (!opened) {
        std::string asideProblem;
        if (auto aside = setAside(file, asideProblem)) {
            reportStoreProblem("the file " + file.string() + " cannot be used as the store (" + problem +
                               "); kept as " + aside->string() + ", starting with an empty store");
            // The old file's reason has been reported by now, so this second try may overwrite
            // problem.
            opened = openStoreFile(file, problem);
            if (!opened) reportStoreProblem("cannot create the store file " + file.string() + ": " + problem);
        } else {
            reportStoreProblem("the file " + file.string() + " cannot be used as the store (" + problem +
                               ") nor moved aside (" + asideProblem + ")");
        }
    }
    if (opened) return std::make_unique<SqliteBackend>(std::move(*opened), true);
    reportStoreProblem("keeping the store in memory: nothing is saved in this run");
    return std::make_unique<MemoryBackend>();
}

std::unique_ptr<Store> openSqliteStore(const std::filesystem::path& file) {
    return std::make_unique<Store>(openSqliteBackend(file));
}

} // namespace plonkaro
