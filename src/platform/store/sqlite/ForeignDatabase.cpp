#include "ForeignDatabase.h"

#include "Sqlite.h"

#include <algorithm>
#include <cctype>

namespace plonkaro {

namespace {

// A file: URI for the path, every byte but the unreserved ones escaped, so
// that no '?', '#' or '%' of the name reads as part of the URI.
std::string fileUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    // immutable: no locks, no -wal or -shm file made or read.
    return uri + "?immutable=1";
}

bool isStoreTable(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "store" || name == "damaged";
}

} // namespace

std::vector<std::string> tablesOfAnotherProgram(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) == 0 || error) {
        return {};
    }
    std::string problem;
    int code = 0;
    auto db = sqlite::open(fileUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, problem, code);
    if (!db) return {};
    sqlite::Statement names(db.get(),
                            "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND "
                            "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                            problem, sqlite::Statement::Lifetime::Once);
    if (!names) return {};
    std::vector<std::string> tables;
    sqlite::Statement::Use use(names);
    int rc = SQLITE_ROW;
    while ((rc = use.step()) == SQLITE_ROW) tables.push_back(use.text(0));
    if (rc != SQLITE_DONE) return {};
    if (std::any_of(tables.begin(), tables.end(), isStoreTable)) return {};
    return tables;
}

} // namespace plonkaro
