#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace plonkaro {

// The tables (and views) of an SQLite database that belongs to another
// program: it holds some, and none of them is a store's (`store`,
// `damaged`). Empty for anything else: a store, an empty database, a file
// that is missing, unreadable or no database. The file is read as it lies
// on the disk, with no lock taken and no journal made beside it, so that
// looking leaves everything exactly as it was.
std::vector<std::string> tablesOfAnotherProgram(const std::filesystem::path& file);

} // namespace plonkaro
