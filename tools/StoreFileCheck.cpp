/*
 * Sorts a path by cheap file system checks first, then by its leading bytes, and looks at the
 * tables inside only once the header has matched.
 */
#include "StoreFileCheck.h"

#include "platform/store/sqlite/ForeignDatabase.h"

#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

namespace plonkaro::script {

namespace {
// The first 16 bytes of every SQLite database file.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
} // namespace

std::optional<std::string> whyNotAStoreFile(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // Must come before the error test: status() may set the error code for a missing path too, and
    // that path is acceptable.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error) return "cannot look at it: " + error.message();
    if (fs::is_directory(status)) return std::string("it is a folder");
    if (!fs::is_regular_file(status)) return std::string("it is not a regular file");
    const auto size = fs::file_size(file, error);
    if (error) return "cannot look at it: " + error.message();
    // An empty file has no header to compare, so it is accepted before the read below would refuse
    // it.
    if (size == 0) return std::nullopt;
    std::array<char, kSqliteHeader.size()> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::string("cannot read it");
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file of 1 to 15 bytes ends the read early, so the count is compared before the bytes.
    if (static_cast<std::size_t>(in.gcount()) != head.size() ||
        std::string_view(head.data(), head.size()) != kSqliteHeader) {
        return std::string("it is not an SQLite database");
    }
    if (const auto tables = tablesOfAnotherProgram(file); !tables.empty()) {
        std::string names;
        // Each name is a copy, so masking control characters leaves the returned list unchanged.
        for (std::string t : tables) {
            for (char& c : t) {
                if (static_cast<unsigned char>(c) < 0x20) c = '?'; // the refusal stays one line
            }
            names += (names.empty() ? "" : ", ") + t;
        }
        return "it is another program's database (tables " + names + ", no store table)";
    }
    return std::nullopt;
}

} // namespace plonkaro::script
