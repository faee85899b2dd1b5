#include "StoreFile.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>

namespace plonkaro {
namespace {

// How long a write waits for another connection (the sqlite3 shell, say)
// to release the file before it gives up and reports the failure.
constexpr int kBusyTimeoutMs = 1000;

// SQLite keeps these beside the database; they belong to it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool taken(const std::filesystem::path& name) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

// Reasons found before SQLite is asked. SQLite would take an empty file for
// a new database (the store never leaves its file empty, so an empty file
// is a damaged one), would report a directory only vaguely, and, handed a
// file that is no database at all, may still delete a journal beside it
// that it finds invalid, which should rather be kept with the file.
std::optional<std::string> problemBeforeOpening(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
    if (std::filesystem::file_size(file, error) == 0 && !error) return "it is empty";

    static constexpr char kHeader[] = "SQLite format 3";  // with its '\0', the first 16 bytes of every database
    char start[sizeof kHeader] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return "it cannot be read";
    in.read(start, sizeof start);
    if (in.gcount() != static_cast<std::streamsize>(sizeof start) || std::memcmp(start, kHeader, sizeof start) != 0) {
        return "it is not a SQLite database";
    }
    return std::nullopt;
}

// Reads the whole file once: a file that is not a database, or whose pages
// are damaged (a truncated copy, say), is found here rather than at some
// later read in the middle of play.
bool passesQuickCheck(sqlite3* db, std::string& problem) {
    const auto answer = sqlite::singleText(db, "PRAGMA quick_check", problem);
    if (!answer) return false;
    if (*answer != "ok") {
        // The answer may run over many lines and list many faults; the
        // first few, on one line, say enough.
        std::string faults = answer->substr(0, 200);
        for (char& c : faults) {
            if (c == '\n') c = ';';
        }
        problem = "it is damaged: " + faults;
        return false;
    }
    return true;
}

bool hasAnyTable(sqlite3* db, std::string& problem, bool& any) {
    const auto count = sqlite::singleText(db, "SELECT count(*) FROM sqlite_master", problem);
    if (!count) return false;
    any = *count != "0";
    return true;
}

std::optional<OpenedStore> prepare(sqlite::Database db, std::string& problem) {
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (!passesQuickCheck(db.get(), problem)) return std::nullopt;

    const auto shape = KeyValueTable::shapeOf(db.get(), kStoreTableName, problem);
    if (!shape) return std::nullopt;
    if (*shape == KeyValueTable::Shape::Other) {
        problem = "its store table has another shape";
        return std::nullopt;
    }
    if (*shape == KeyValueTable::Shape::Missing) {
        bool any = false;
        if (!hasAnyTable(db.get(), problem, any)) return std::nullopt;
        if (any) {
            problem = "it holds other tables and no store table";
            return std::nullopt;
        }
    }

    // The file's shape is checked before anything is written to it, so that
    // a file set aside is the file as it was found.
    const auto mode = sqlite::singleText(db.get(), "PRAGMA journal_mode=WAL", problem);
    if (!mode) return std::nullopt;
    if (*mode != "wal") {
        problem = "it cannot use a write-ahead log (journal mode " + *mode + ")";
        return std::nullopt;
    }
    // In WAL mode NORMAL still commits each transaction before it returns;
    // only the log's sync to the disk is left to checkpoints, which costs
    // durability on power loss but not on a crash of the program.
    if (!sqlite::exec(db.get(), "PRAGMA synchronous=NORMAL", problem)) return std::nullopt;

    auto table = KeyValueTable::open(db.get(), kStoreTableName, problem);
    if (!table) return std::nullopt;
    return OpenedStore{std::move(db), std::move(table)};
}

} // namespace

std::optional<OpenedStore> openStoreFile(const std::filesystem::path& file, std::string& problem) {
    if (auto early = problemBeforeOpening(file)) {
        problem = *early;
        return std::nullopt;
    }
    auto db = sqlite::open(file.string(), problem);
    if (!db) return std::nullopt;
    return prepare(std::move(db), problem);
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string& problem) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string base = ".corrupt-" + std::to_string(now);

    auto isFree = [](const std::filesystem::path& name) {
        if (taken(name)) return false;
        for (const char* suffix : kCompanionSuffixes) {
            if (taken(withSuffix(name, suffix))) return false;
        }
        return true;
    };
    std::filesystem::path aside = withSuffix(file, base);
    for (int attempt = 2; !isFree(aside); ++attempt) aside = withSuffix(file, base + "-" + std::to_string(attempt));

    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        problem = error.message();
        return std::nullopt;
    }
    // A journal left beside the fresh file would be read as its own and
    // bring the damaged content back, so it goes with the file; when it
    // cannot be moved it must still go.
    for (const char* suffix : kCompanionSuffixes) {
        const auto companion = withSuffix(file, suffix);
        if (!taken(companion)) continue;
        std::filesystem::rename(companion, withSuffix(aside, suffix), error);
        if (error) std::filesystem::remove(companion, error);
    }
    return aside;
}

} // namespace plonkaro
