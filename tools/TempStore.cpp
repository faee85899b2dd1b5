/*
 * Ties a uniquely named temporary folder to the object's lifetime.
 */
#include "TempStore.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace plonkaro::script {

TempStore::TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plonkaro-script-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    // mkdtemp has replaced the X's in place, so pattern now holds the real name.
    dir_ = pattern;
}

TempStore::~TempStore() {
    // With an error code, remove_all reports failure without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

} // namespace plonkaro::script
