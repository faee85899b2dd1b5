/*
 * Makes a uniquely named folder, deletes it recursively on destruction and lists the entries of a
 * folder by name, without descending into subfolders.
 */
#include "TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace plonkaro::test_support {

TempFolder::TempFolder(std::string_view label, const std::filesystem::path& parent) {
    const std::string pattern = (parent / ("plonkaro-" + std::string(label) + "-XXXXXX")).string();
    std::string name = pattern; // mkdtemp fills in the X's, even when it fails
    if (!mkdtemp(name.data())) {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
    }
    path_ = name;
}

TempFolder::~TempFolder() {
    // A destructor is noexcept by default, so a filesystem_error from a failed removal would end
    // the whole test process. This overload reports the failure here instead.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        result.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no set order. Sorting lets tests compare the list with a
    // fixed one.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace plonkaro::test_support
