#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plonkaro::test_support {

// A fresh folder of one test (or benchmark), made by mkdtemp and removed
// with everything in it when the object goes. A folder that cannot be made
// throws std::system_error: the test fails there and then, instead of going
// on to write into a path that does not exist.
class TempFolder {
public:
    // The folder is named "plonkaro-<label>-XXXXXX" under parent, so that one
    // left behind by a crashed run tells whose it was.
    explicit TempFolder(std::string_view label = "test",
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    // The names in the folder, sorted, so that a file set aside would show.
    std::vector<std::string> names() const { return namesIn(path_); }
    static std::vector<std::string> namesIn(const std::filesystem::path& folder);

private:
    std::filesystem::path path_;
};

} // namespace plonkaro::test_support
