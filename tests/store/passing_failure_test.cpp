#include "StoreTestSupport.h"

#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/store/sqlite/StoreFile.h"
#include "platform/store/sqlite/StoreFileLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>

namespace plonkaro {
namespace {

using test_support::contentOf;
using test_support::RawDatabase;
using test_support::stderrLinesOf;
using test_support::TempFolder;
using test_support::waitForChild;

namespace fs = std::filesystem;

// The sanitizers' runtime opens a pipe to look at memory before it reports
// on it; in a process with no descriptors left it reports a fault where
// there is none, so those cases run in the plain build only.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) // clang says so this way
#define PLONKARO_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(PLONKARO_UNDER_ADDRESS_SANITIZER)
constexpr bool kRuntimeNeedsDescriptors = true;
#else
constexpr bool kRuntimeNeedsDescriptors = false;
#endif

bool skippedHere(const char* what) {
    const bool skip = kRuntimeNeedsDescriptors && std::string(what).find("descriptors") != std::string::npos;
    if (skip) std::printf("[ SKIPPED  ] %s: not under the sanitizers\n", what);
    return skip;
}

// Which of SQLite's answers say the file itself is damaged: only those may
// set it aside. Everything else passes.
TEST(PassingFailure, OnlyADamagedFileIsTakenForOne) {
    const struct {
        int code;
        bool damaged;
    } cases[] = {
        {SQLITE_NOTADB, true},
        {SQLITE_CORRUPT, true},
        {SQLITE_CORRUPT_INDEX, true},
        {SQLITE_CORRUPT_SEQUENCE, true},
        {SQLITE_FULL, false},
        {SQLITE_BUSY, false},
        {SQLITE_BUSY_SNAPSHOT, false},
        {SQLITE_LOCKED, false},
        {SQLITE_CANTOPEN, false},
        {SQLITE_PERM, false},
        {SQLITE_READONLY, false},
        {SQLITE_READONLY_DBMOVED, false},
        {SQLITE_IOERR, false},
        {SQLITE_IOERR_READ, false},
        {SQLITE_IOERR_SHORT_READ, false},
        {SQLITE_IOERR_WRITE, false},
        {SQLITE_IOERR_FSYNC, false},
        {SQLITE_IOERR_SHMSIZE, false},
        {SQLITE_NOMEM, false},
        {SQLITE_AUTH, false},
        {SQLITE_PROTOCOL, false},
        {SQLITE_CANTOPEN_ISDIR, false},
    };
    for (const auto& c : cases) EXPECT_EQ(saysDamaged(c.code), c.damaged) << sqlite3_errstr(c.code) << " " << c.code;
}

// What a child process saw of the store, and what it said on stderr.
struct ChildRun {
    int status = 0;
    Json seen;
    std::vector<std::string> lines;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

// Runs body in a child whose stderr and report go back through pipes: the
// child may have no room to write a file, no descriptors left, or another
// user's rights.
ChildRun runInChild(const std::function<void(Json&)>& body) {
    int report[2], errors[2];
    if (::pipe(report) != 0 || ::pipe(errors) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ::close(errors[0]);
        ::dup2(errors[1], 2);
        ::close(errors[1]);
        Json seen = Json::object();
        body(seen);
        const std::string text = seen.dump();
        (void)!::write(report[1], text.data(), text.size());
        _exit(0);
    }
    ::close(report[1]);
    ::close(errors[1]);
    ChildRun run;
    const std::string errorText = readAll(errors[0]);
    const std::string reportText = readAll(report[0]);
    run.status = waitForChild(pid);
    run.seen = Json::parse(reportText.empty() ? "null" : reportText);
    for (size_t start = 0, end; (end = errorText.find('\n', start)) != std::string::npos; start = end + 1) {
        run.lines.push_back(errorText.substr(start, end - start));
    }
    return run;
}

// Takes another user's rights in the child, so that file modes count even
// when the tests run as root. Without root the test's own user is held to
// the modes already.
void becomeAnotherUser() {
    if (::geteuid() != 0) return;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(4);
}

std::vector<std::string> namesWithoutJournals(const TempFolder& dir) {
    std::vector<std::string> names;
    for (const std::string& name : dir.names()) {
        const bool journal = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
        if (!journal) names.push_back(name);
    }
    return names;
}

const Json kHealthy = {{"allePunkte", 120}, {"animals", {"hund"}}};

void makeHealthyStore(const fs::path& file) {
    Store store(openSqliteBackend(file));
    for (const auto& [key, value] : kHealthy.items()) store.write(key, value);
    store.table("rating").write("events", 3);
}

struct PassingCase {
    const char* what;
    // Sets the failure up in the parent (a lock, a mode) before the child starts.
    std::function<void(const fs::path& file)> before;
    // Sets it up in the child, before the store is opened.
    std::function<void()> inChild;
    // Whether the store's values can still be read through the failure.
    bool readable;
};

// Every passing failure at the start: the file stays where and as it is,
// not a byte changed and nothing set aside; one line names the file; the
// game plays on from what could be read, with saving() false, and sees its
// own writes.
TEST(PassingFailure, LeavesTheFileAsItIsAndPlaysOnInMemory) {
    std::unique_ptr<RawDatabase> locker;
    const std::vector<PassingCase> cases = {
        {"a full disk", nullptr,
         [] {
             ::signal(SIGXFSZ, SIG_IGN);
             const rlimit none{0, 0};
             ::setrlimit(RLIMIT_FSIZE, &none);
         },
         true},
        {"no file descriptors left", nullptr,
         [] {
             while (::dup(0) >= 0) {}
         },
         false},
        {"a lock held by another connection",
         [&](const fs::path& file) {
             locker = std::make_unique<RawDatabase>(file);
             locker->exec("PRAGMA locking_mode=EXCLUSIVE");
             locker->exec("BEGIN EXCLUSIVE");
         },
         nullptr, true},
        {"a file the player may not read", [](const fs::path& file) { fs::permissions(file, fs::perms::none); },
         becomeAnotherUser, false},
        {"a file the player may only read",
         [](const fs::path& file) {
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         becomeAnotherUser, true},
    };
    for (const PassingCase& c : cases) {
        if (skippedHere(c.what)) continue;
        SCOPED_TRACE(c.what);
        TempFolder dir;
        fs::permissions(dir.path(), fs::perms::all);
        const auto file = dir / "store.db";
        makeHealthyStore(file);
        const std::string before = contentOf(file);
        const auto namesBefore = dir.names();
        if (c.before) c.before(file);

        const ChildRun run = runInChild([&](Json& seen) {
            if (c.inChild) c.inChild();
            Store store(openSqliteBackend(file));
            seen["all"] = store.all();
            seen["saving"] = store.saving();
            store.write("allePunkte", 500);
            seen["afterWrite"] = store.read("allePunkte").value_or(nullptr);
        });
        locker.reset();

        ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.lines);
        EXPECT_EQ(run.seen["saving"], false);
        EXPECT_EQ(run.seen["all"], c.readable ? kHealthy : Json::object());
        EXPECT_EQ(run.seen["afterWrite"], 500);
        ASSERT_FALSE(run.lines.empty());
        EXPECT_NE(run.lines[0].find(file.string()), std::string::npos) << run.lines[0];
        // SQLite may have made its journal files beside the file; nothing
        // else is there, and the file holds every byte it held.
        EXPECT_EQ(namesWithoutJournals(dir), namesBefore);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(contentOf(file) == before);
        EXPECT_EQ(Store(openSqliteBackend(file)).read("allePunkte"), Json(120));
    }
}

} // namespace
} // namespace plonkaro

namespace plonkaro {
namespace {

// Once the failure has passed, the next write saves: the writes made
// meanwhile are made again on the file, whether the store began from what it
// read or could read nothing.
TEST(PassingFailure, TheNextWriteAfterTheFailureSaves) {
    struct ResumeCase {
        const char* what;
        std::function<void(const fs::path& file)> before;
        std::function<void()> fail;
        std::function<void(const fs::path& file)> mend;
        Json expected;
    };
    std::vector<int> spare;
    const std::vector<ResumeCase> cases = {
        {"descriptors run out, then freed",
         nullptr,
         [&] {
             for (int fd; (fd = ::dup(0)) >= 0;) spare.push_back(fd);
         },
         [&](const fs::path&) {
             for (int fd : spare) ::close(fd);
         },
         // Nothing could be read, but the write of 500 made meanwhile is
         // made again on the file, and the new write lands.
         {{"allePunkte", 500}, {"animals", {"hund"}}, {"winner", 1}}},
        {"a read-only file made writable again",
         [](const fs::path& file) {
             if (::geteuid() == 0 && ::chown(file.c_str(), 65534, 65534) != 0) throw std::runtime_error("chown");
             fs::permissions(file.parent_path(), fs::perms::all);
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         becomeAnotherUser,
         [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); },
         // What was read is played on with, and its change saved.
         {{"allePunkte", 500}, {"animals", {"hund"}}, {"winner", 1}}},
    };
    for (const ResumeCase& c : cases) {
        if (skippedHere(c.what)) continue;
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto file = dir / "store.db";
        makeHealthyStore(file);
        if (c.before) c.before(file);
        const ChildRun run = runInChild([&](Json& seen) {
            c.fail();
            Store store(openSqliteBackend(file));
            store.write("allePunkte", 500);
            seen["savingWhileFailing"] = store.saving();
            c.mend(file);
            store.write("winner", 1);
            seen["savingAfterwards"] = store.saving();
        });
        ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.lines);
        EXPECT_EQ(run.seen["savingWhileFailing"], false);
        EXPECT_EQ(run.seen["savingAfterwards"], true) << ::testing::PrintToString(run.lines);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Store(openSqliteBackend(file)).all(), c.expected);
        EXPECT_EQ(Store(openSqliteBackend(file)).table("rating").read("events"), Json(3));
    }
}

// While the file is locked by another writer, the game's changes are made
// in memory; that writer saves its own meanwhile. When the file takes
// writes again, each change of the game is made again, in order, on what
// the file holds then: nothing the other writer saved is lost, and nothing
// of the game's either.
TEST(PassingFailure, ChangesMadeMeanwhileAreMadeAgainOnWhatTheFileHolds) {
    TempFolder dir;
    const auto file = dir / "store.db";
    makeHealthyStore(file);
    Store store(openSqliteBackend(file));
    auto add = [&](const char* key, double amount) {
        store.update([key, amount](Store& s) {
            const auto now = s.read(key);
            s.write(key, (now && now->is_number() ? now->get<double>() : 0) + amount);
        });
    };
    auto append = [&](const char* key, const std::string& word) {
        store.update([key, word](Store& s) {
            Json list = s.read(key).value_or(Json::array());
            list.push_back(word);
            s.write(key, list);
        });
    };
    RawDatabase other(file);
    other.exec("BEGIN IMMEDIATE");
    const auto lines = stderrLinesOf([&] {
        add("winner", 1);
        append("animals", "katze");
        add("allePunkte", 100);
        store.table("rating").update(
            [](Store::Table& rating) { rating.write("events", rating.read("events").value_or(0).get<int>() + 1); });
        store.write("sound", "aus");
        // What the game sees meanwhile: its own changes on what it read.
        EXPECT_FALSE(store.saving());
        EXPECT_EQ(store.read("allePunkte"), Json(220));
        EXPECT_EQ(store.read("animals"), Json({"hund", "katze"}));
    });
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(store.changesWaiting(), 5u);
    // The other writer's solve and counters, saved while the game could not.
    other.exec(
        "INSERT OR REPLACE INTO store VALUES ('allePunkte', '1000'), ('animals', '[\"hund\",\"maus\"]'),"
        "('winner', '5'), ('sound', '\"an\"');"
        "INSERT OR REPLACE INTO rating VALUES ('events', '10')");
    other.exec("COMMIT");

    stderrLinesOf([&] { add("toucher", 1); });
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(store.changesWaiting(), 0u);
    const Json expected = {
        {"allePunkte", 1100}, {"animals", {"hund", "maus", "katze"}}, {"winner", 6}, {"sound", "aus"}, {"toucher", 1}};
    EXPECT_EQ(store.all(), expected);
    EXPECT_EQ(Store(openSqliteBackend(file)).all(), expected);
    EXPECT_EQ(Store(openSqliteBackend(file)).table("rating").read("events"), Json(11));
}

// Should the file fail again while the changes of the meantime are made
// again on it (here the disk fills up at the commit), the game plays on from
// what the file holds with those changes made on it, and keeps them all for
// the next try, which lands them.
TEST(PassingFailure, AFailureWhileChangesAreMadeAgainKeepsThemAll) {
    TempFolder dir;
    const auto file = dir / "store.db";
    makeHealthyStore(file);
    const ChildRun run = runInChild([&](Json& seen) {
        ::signal(SIGXFSZ, SIG_IGN);
        Store store(openSqliteBackend(file));
        auto count = [&] {
            store.update([](Store& s) { s.write("winner", s.read("winner").value_or(0).get<int>() + 1); });
        };
        // The other connection stays open, so that its commit stays in the log.
        RawDatabase other(file);
        other.exec("BEGIN IMMEDIATE");
        count();
        count();
        other.exec("INSERT OR REPLACE INTO store VALUES ('winner', '5')");
        other.exec("COMMIT");
        // No room for what the commit would add to the log.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{static_cast<rlim_t>(fs::file_size(fs::path(file.string() + "-wal"))), limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
        store.write("sound", "aus");
        seen["savingWhileFull"] = store.saving();
        seen["waitingWhileFull"] = store.changesWaiting();
        seen["winnerWhileFull"] = store.read("winner").value_or(nullptr);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        count();
        seen["saving"] = store.saving();
        seen["waiting"] = store.changesWaiting();
    });
    ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.seen["savingWhileFull"], false) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.seen["waitingWhileFull"], 3);
    EXPECT_EQ(run.seen["winnerWhileFull"], 7);
    // The file did take writes again, and failed while the changes were made again on it.
    const auto again = std::find_if(run.lines.begin(), run.lines.end(),
                                    [](const std::string& l) { return l.find("takes writes again") != l.npos; });
    ASSERT_NE(again, run.lines.end()) << ::testing::PrintToString(run.lines);
    EXPECT_NE(
        std::find_if(again, run.lines.end(), [](const std::string& l) { return l.find("cannot save") != l.npos; }),
        run.lines.end())
        << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.seen["saving"], true) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.seen["waiting"], 0);
    const Json stored = Store(openSqliteBackend(file)).all();
    EXPECT_EQ(stored["winner"], 8);
    EXPECT_EQ(stored["sound"], "aus");
    EXPECT_EQ(stored["allePunkte"], 120);
}

// A start as root leaves an empty log and index beside a player's store that
// the player may not write, and SQLite would open the store read-only for
// good. The game that holds the store's lock removes them and saves; one
// without the lock (another copy may have them open) leaves them as they are.
TEST(PassingFailure, EmptyJournalsOfAnotherUserAreMadeAfreshByTheLockHolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to leave files of another user beside the store";
    for (const bool holdsLock : {true, false}) {
        SCOPED_TRACE(holdsLock ? "holding the lock" : "without the lock");
        TempFolder dir;
        const auto file = dir / "store.db";
        makeHealthyStore(file);
        for (const fs::path& path : {dir.path(), file}) {
            if (::chown(path.c_str(), 65534, 65534) != 0) FAIL() << "chown " << path;
        }
        fs::permissions(dir.path(), fs::perms::owner_all);
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path journal = file.string() + suffix;
            test_support::writeFile(journal, "");
            fs::permissions(journal, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                         fs::perms::others_read);
        }
        const ChildRun run = runInChild([&](Json& seen) {
            becomeAnotherUser();
            std::optional<StoreFileLock> lock;
            if (holdsLock) lock.emplace(file);
            Store store(openSqliteBackend(file));
            store.write("allePunkte", 500);
            seen["saving"] = store.saving();
        });
        ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.lines);
        EXPECT_EQ(run.seen["saving"], holdsLock) << ::testing::PrintToString(run.lines);
        EXPECT_EQ(Store(openSqliteBackend(file)).read("allePunkte"), Json(holdsLock ? 500 : 120));
    }
}

// A first start on a full disk leaves nothing under the store's name (a
// partial file would be set aside at the next start) and plays on; the
// next start with room makes the store.
TEST(PassingFailure, AFirstStartOnAFullDiskLeavesNoFileBehind) {
    TempFolder dir;
    const auto file = dir / "store.db";
    const ChildRun run = runInChild([&](Json& seen) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        Store store(openSqliteBackend(file));
        store.write("sound", "an");
        seen["sound"] = store.read("sound").value_or(nullptr);
        seen["saving"] = store.saving();
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.seen["sound"], "an");
    EXPECT_EQ(run.seen["saving"], false);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
    const auto lines = test_support::stderrLinesOf([&] {
        Store store(openSqliteBackend(file));
        store.write("sound", "an");
        EXPECT_TRUE(store.saving());
    });
    EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
    EXPECT_EQ(Store(openSqliteBackend(file)).all(), (Json{{"sound", "an"}}));
}

// Two first starts at the same moment: one makes the file, the other uses
// it; neither sets the other's file aside, and both writes are kept.
TEST(PassingFailure, TwoFirstStartsAtOnceShareOneFile) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        TempFolder dir;
        const auto file = dir / "store.db";
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (const char* key : {"first", "second"}) {
            children.push_back(test_support::startChild([&] {
                ::close(go[1]);
                char byte;
                (void)!::read(go[0], &byte, 1);
                Store store(openSqliteBackend(file));
                store.write(key, 1);
                if (!store.saving()) _exit(5);
            }));
        }
        ::close(go[0]);
        ::close(go[1]); // both children start at once
        for (pid_t child : children) EXPECT_EQ(waitForChild(child), 0);
        EXPECT_EQ(namesWithoutJournals(dir), std::vector<std::string>{"store.db"});
        EXPECT_EQ(Store(openSqliteBackend(file)).all(), (Json{{"first", 1}, {"second", 1}}));
    }
}

} // namespace
} // namespace plonkaro
