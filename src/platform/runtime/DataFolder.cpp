/*
 * Picks a data folder from two candidate paths and makes an app folder below a given one, level by
 * level, with nullopt as the failure result of both.
 */
#include "DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace plonkaro {

namespace {

// Null, empty and relative values all give nullopt, which lets userDataHome move on to its next
// choice.
std::optional<std::filesystem::path> absolute(const char* value) {
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

} // namespace

std::optional<std::filesystem::path> userDataHome(const char* xdgDataHome, const char* home) {
    if (auto data = absolute(xdgDataHome)) return data;
    if (auto homeFolder = absolute(home)) return *homeFolder / ".local" / "share";
    return std::nullopt;
}

std::optional<std::filesystem::path> makeAppFolder(const std::filesystem::path& dataHome, const std::string& org,
                                                   const std::string& app, std::string& problem) {
    std::filesystem::path folder;
    for (const auto& part : dataHome / org / app) {
        folder /= part;
        // A level that already exists is no failure, so a second run passes through.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "cannot make " + folder.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    std::error_code error;
    // EEXIST also stands for a plain file of that name, so the last level is checked here.
    if (!std::filesystem::is_directory(folder, error)) {
        problem = folder.string() + " is not a folder";
        return std::nullopt;
    }
    return folder;
}

} // namespace plonkaro
