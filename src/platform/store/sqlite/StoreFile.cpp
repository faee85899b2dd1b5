#include "StoreFile.h"

#include "StoreFileLock.h"
#include "platform/store/StoreReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>

namespace plonkaro {
namespace {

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

// Makes the folder's entries (a file linked or renamed into it) last
// through a power loss; a folder that cannot be synced is left as it is.
void syncFolderOf(const std::filesystem::path& file) {
    const int fd =
        ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool fail(OpenFailure& failure, std::string reason, bool damaged) {
    failure = {std::move(reason), damaged};
    return false;
}

// The failure of the last call on db, sorted by its result code.
bool failFromSqlite(OpenFailure& failure, sqlite3* db, const std::string& reason) {
    return fail(failure, reason, saysDamaged(sqlite3_extended_errcode(db)));
}

// Reasons found before SQLite is asked. SQLite would take an empty file for
// a new database (the store never leaves its file empty, so an empty file
// is a damaged one), would report a directory only vaguely, and, handed a
// file that is no database at all, may still delete a journal beside it
// that it finds invalid, which should rather be kept with the file.
bool checkBeforeOpening(const std::filesystem::path& file, OpenFailure& failure) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error) return fail(failure, "it cannot be looked at: " + error.message(), false);
    if (!std::filesystem::is_regular_file(status)) return fail(failure, "it is not a regular file", true);
    if (std::filesystem::file_size(file, error) == 0 && !error) return fail(failure, "it is empty", true);

    static constexpr char kHeader[] = "SQLite format 3"; // with its '\0', the first 16 bytes of every database
    char start[sizeof kHeader] = {};
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(failure, std::string("it cannot be read: ") + std::strerror(errno), false);
    in.read(start, sizeof start);
    if (in.bad()) return fail(failure, "it cannot be read", false);
    if (in.gcount() != static_cast<std::streamsize>(sizeof start) || std::memcmp(start, kHeader, sizeof start) != 0) {
        return fail(failure, "it is not a SQLite database", true);
    }
    return true;
}

// SQLite gives a journal file the mode of its database when it makes it,
// and a journal made while the database was read-only would keep the
// database read-only after the player made it writable again: a journal
// that is not writable beside a database that is takes the database's mode.
void matchJournalModes(const std::filesystem::path& file) {
    struct stat database {};
    if (::stat(file.c_str(), &database) != 0 || ::access(file.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const auto journal = withSuffix(file, suffix);
        if (::access(journal.c_str(), F_OK) == 0 && ::access(journal.c_str(), W_OK) != 0) {
            ::chmod(journal.c_str(), database.st_mode & 07777);
        }
    }
}

// A start as another user (root) leaves a write-ahead log and its index
// that this user may not write, and SQLite then opens the store read-only
// for good. While this process holds the store's lock no other copy of the
// game has the file open, and an empty log holds nothing: both are removed,
// and SQLite makes them afresh with this user's rights. A log with content
// holds commits and is left alone.
void replaceForeignEmptyJournals(const std::filesystem::path& file) {
    if (!StoreFileLock::heldHere(file) || ::access(file.c_str(), W_OK) != 0) return;
    const auto wal = withSuffix(file, "-wal");
    const auto shm = withSuffix(file, "-shm");
    auto foreign = [](const std::filesystem::path& journal) {
        return ::access(journal.c_str(), F_OK) == 0 && ::access(journal.c_str(), W_OK) != 0;
    };
    if (!foreign(wal) && !foreign(shm)) return;
    std::error_code error;
    const bool walEmpty = !taken(wal) || std::filesystem::file_size(wal, error) == 0;
    if (error || !walEmpty) return;
    std::filesystem::remove(wal, error);
    std::filesystem::remove(shm, error);
    reportStoreProblem("removed the empty journal files beside " + file.string() +
                       " that this user could not write; they are made afresh");
}

// Reads the whole file once: a file that is not a database, or whose pages
// are damaged (a truncated copy, say), is found here rather than at some
// later read in the middle of play.
bool passesQuickCheck(sqlite3* db, OpenFailure& failure) {
    std::string problem;
    const auto answer = sqlite::singleText(db, "PRAGMA quick_check", problem);
    if (!answer) return failFromSqlite(failure, db, problem);
    if (*answer != "ok") {
        // The answer may run over many lines and list many faults; the
        // first few, on one line, say enough.
        std::string faults = answer->substr(0, 200);
        for (char& c : faults) {
            if (c == '\n') c = ';';
        }
        return fail(failure, "it is damaged: " + faults, true);
    }
    return true;
}

// A file that SQLite can read but not write (its mode, its folder) is no
// fault of the file: it is left as it is and read.
bool writable(sqlite3* db, OpenFailure& failure) {
    if (sqlite3_db_readonly(db, "main") == 1) return fail(failure, "it is read-only", false);
    return true;
}

bool takesWrites(sqlite3* db, OpenFailure& failure) {
    std::string problem;
    const auto mode = sqlite::singleText(db, "PRAGMA journal_mode=WAL", problem);
    if (!mode) return failFromSqlite(failure, db, problem);
    if (*mode != "wal") return fail(failure, "it cannot use a write-ahead log (journal mode " + *mode + ")", false);
    // FULL syncs the log to the disk at every commit: what the player was
    // shown after a write (a solve, a reset, a counter) survives a power
    // loss, not only a crash of the program, at the cost of one sync per
    // transaction (see bench/store_bench.cpp).
    if (!sqlite::exec(db, "PRAGMA synchronous=FULL", problem)) return failFromSqlite(failure, db, problem);
    return true;
}

std::optional<OpenedStore> prepare(sqlite::Database db, OpenFailure& failure) {
    // Whether SQLite finds the file damaged is asked before anything is
    // written to it, so that a file set aside is the file as it was found.
    if (!passesQuickCheck(db.get(), failure) || !writable(db.get(), failure)) return std::nullopt;
    // A store table of another shape (or a view) is read for what it holds
    // and taken over in place; a database without one gets one beside its
    // other tables. Nothing of the file is set aside for its shape.
    std::string problem;
    KeyValueTable::Adoption adopted;
    auto table = KeyValueTable::open(db.get(), kStoreTableName, problem, &adopted);
    if (!table) {
        failFromSqlite(failure, db.get(), problem);
        return std::nullopt;
    }
    const std::string file = sqlite3_db_filename(db.get(), "main");
    if (!adopted.sentence.empty()) reportStoreProblem("in the store file " + file + ": " + adopted.sentence);
    std::optional<std::string> keptAside;
    if (adopted.unreadKeptAs) keptAside = file + " (Tabelle " + *adopted.unreadKeptAs + ")";
    if (!takesWrites(db.get(), failure)) return std::nullopt;
    return OpenedStore{std::move(db), std::move(table), std::move(keptAside)};
}

void removeWithCompanions(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    for (const char* suffix : kCompanionSuffixes) std::filesystem::remove(withSuffix(file, suffix), ignored);
}

// Makes a whole, empty store under a name of its own beside the file, then
// links it into place: the store's name never holds half a file, and when
// another process got there first its file is left alone and used.
bool createStoreFile(const std::filesystem::path& file, OpenFailure& failure) {
    static std::atomic<int> counter{0};
    const auto fresh = withSuffix(file, ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    removeWithCompanions(fresh);
    bool made = false;
    {
        std::string problem;
        int code = 0;
        auto db = sqlite::open(fresh.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem, code);
        if (!db) {
            fail(failure, "it cannot be created: " + problem, saysDamaged(code));
        } else if (!sqlite::exec(db.get(),
                                 "CREATE TABLE " + sqlite::quoted(kStoreTableName) +
                                     "(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                                 problem)) {
            fail(failure, "it cannot be created: " + problem, false);
        } else if (const auto mode = sqlite::singleText(db.get(), "PRAGMA journal_mode=WAL", problem); mode != "wal") {
            fail(failure, "it cannot be created: " + (mode ? "journal mode " + *mode : problem), false);
        } else {
            made = true;
        }
        // Closing the last connection folds the log into the file.
    }
    if (made && taken(withSuffix(fresh, "-wal")))
        made = fail(failure, "it cannot be created: its log was not folded in", false);
    if (made && ::link(fresh.c_str(), file.c_str()) != 0 && errno != EEXIST) {
        made = fail(failure, std::string("it cannot be created: ") + std::strerror(errno), false);
    }
    removeWithCompanions(fresh);
    // The new name is a change of the folder: synced too, or a power loss
    // may take the whole store back to nothing.
    if (made) syncFolderOf(file);
    return made;
}

} // namespace

bool saysDamaged(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::optional<OpenedStore> openStoreFile(const std::filesystem::path& file, int busyTimeoutMs, OpenFailure& failure) {
    if (!taken(file) && !createStoreFile(file, failure)) return std::nullopt;
    if (!checkBeforeOpening(file, failure)) return std::nullopt;
    replaceForeignEmptyJournals(file);
    matchJournalModes(file);
    std::string problem;
    int code = 0;
    auto db = sqlite::open(file.string(), SQLITE_OPEN_READWRITE, problem, code);
    if (!db) {
        fail(failure, problem, saysDamaged(code));
        return std::nullopt;
    }
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    return prepare(std::move(db), failure);
}

std::optional<MemoryBackend::Tables> readStoreTables(const std::filesystem::path& file, std::string& problem) {
    if (!taken(file)) return MemoryBackend::Tables{};
    auto readAs = [&](const std::string& name, int flags) -> std::optional<MemoryBackend::Tables> {
        int code = 0;
        auto db = sqlite::open(name, SQLITE_OPEN_READONLY | flags, problem, code);
        if (!db) return std::nullopt;
        sqlite3_busy_timeout(db.get(), 0);
        return KeyValueTable::readAll(db.get(), problem);
    };
    if (auto tables = readAs(file.string(), 0)) return tables;
    // Reading a database with a write-ahead log needs its shared-memory
    // file, which a full disk or a read-only folder may not allow. With no
    // log content and no rollback journal in the middle of a write, the file
    // alone is the whole store and can be read as an unchanging file.
    std::error_code error;
    for (const char* journal : {"-wal", "-journal"}) {
        const auto name = withSuffix(file, journal);
        if (taken(name) && std::filesystem::file_size(name, error) != 0) return std::nullopt;
    }
    std::string uri = "file:";
    for (char c : std::filesystem::absolute(file, error).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return readAs(uri + "?immutable=1", SQLITE_OPEN_URI);
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string& problem) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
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
