#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace plonkaro {

// Where a user's data lives, as the XDG base directory rules find it:
// $XDG_DATA_HOME, or $HOME/.local/share where that is unset or empty. A
// relative path in either is ignored, as the rules ask: it would name
// another folder from every current directory, and progress kept there
// would seem lost when the game is started from elsewhere. nullopt when no
// absolute path is left. Null stands for an unset variable.
std::optional<std::filesystem::path> userDataHome(const char* xdgDataHome, const char* home);

// The program's folder under dataHome, dataHome/org/app, made where missing
// (each new folder with mode 0700, as SDL makes its preference folder);
// nullopt, with the reason in problem, when it cannot be made.
std::optional<std::filesystem::path> makeAppFolder(const std::filesystem::path& dataHome, const std::string& org,
                                                   const std::string& app, std::string& problem);

} // namespace plonkaro
