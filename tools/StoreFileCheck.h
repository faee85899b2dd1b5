#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace plonkaro::script {

// Why a path given as --store must not be used as the store, or nothing
// when it may: it is missing (a new store is made), an empty file, or an
// SQLite database that is a store or holds no tables yet. Anything else
// (another program's database among them) is somebody's own file, which
// the store would set aside as damaged.
std::optional<std::string> whyNotAStoreFile(const std::filesystem::path& file);

} // namespace plonkaro::script
