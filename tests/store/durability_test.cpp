#include "StoreTestSupport.h"

#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <atomic>
#include <functional>
#include <string>

namespace plonkaro {
namespace {

using test_support::TempFolder;

// A file system layer in front of SQLite's own that counts the syncs made
// to write-ahead logs: a commit that reaches the disk syncs its log before
// it returns; one that only reaches the operating system's cache does not.
class SyncCounter {
public:
    SyncCounter() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "counting-syncs";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &SyncCounter::open;
        vfs_.pAppData = this;
        sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    int logSyncs() const { return logSyncs_; }

private:
    // Our handle, followed in the same block by the real file's own.
    struct File {
        sqlite3_file base;
        SyncCounter* owner;
        bool log;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<SyncCounter*>(vfs->pAppData);
        File* ours = of(file);
        ours->base.pMethods = nullptr;
        const int rc = self->real_->xOpen(self->real_, name, ours->real(), flags, outFlags);
        if (rc != SQLITE_OK || !ours->real()->pMethods) return rc;
        ours->owner = self;
        ours->log = (flags & SQLITE_OPEN_WAL) != 0;
        self->methods_ = *ours->real()->pMethods;
        forward(self->methods_);
        ours->base.pMethods = &self->methods_;
        return rc;
    }

    // Every method passes straight to the real file; a sync of a log is counted.
    static void forward(sqlite3_io_methods& m) {
        m.xClose = [](sqlite3_file* f) { return of(f)->real()->pMethods->xClose(of(f)->real()); };
        m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return of(f)->real()->pMethods->xRead(of(f)->real(), p, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            return of(f)->real()->pMethods->xWrite(of(f)->real(), p, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return of(f)->real()->pMethods->xTruncate(of(f)->real(), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) {
            if (of(f)->log) ++of(f)->owner->logSyncs_;
            return of(f)->real()->pMethods->xSync(of(f)->real(), flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return of(f)->real()->pMethods->xFileSize(of(f)->real(), size);
        };
        m.xLock = [](sqlite3_file* f, int level) { return of(f)->real()->pMethods->xLock(of(f)->real(), level); };
        m.xUnlock = [](sqlite3_file* f, int level) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), level); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
        };
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return of(f)->real()->pMethods->xShmMap(of(f)->real(), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return of(f)->real()->pMethods->xShmLock(of(f)->real(), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { of(f)->real()->pMethods->xShmBarrier(of(f)->real()); };
        m.xShmUnmap = [](sqlite3_file* f, int remove) {
            return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), remove);
        };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return of(f)->real()->pMethods->xFetch(of(f)->real(), at, n, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return of(f)->real()->pMethods->xUnfetch(of(f)->real(), at, p);
        };
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::atomic<int> logSyncs_{0};
};

// A commit the player sees the result of (a single write, the batch of a
// solve or a reset) is on the disk when it returns: its log is synced, so
// a power loss right after it loses nothing that was shown.
TEST(Durability, EveryCommitSyncsTheLog) {
    TempFolder dir;
    SyncCounter syncs;
    Store store(openSqliteBackend(dir / "store.db"));
    const struct {
        const char* what;
        std::function<void()> commit;
    } cases[] = {
        {"a single write", [&] { store.write("toucher", 1); }},
        {"the batch of a solve",
         [&] {
             Store::Batch batch(store);
             store.write("animals", Json::array({"hund"}));
             store.write("winner", 1);
             store.write("allePunkte", 130);
         }},
        {"the batch of a reset",
         [&] {
             Store::Batch batch(store);
             store.write("allePunkte", 0);
             store.write("animals", nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = syncs.logSyncs();
        c.commit();
        EXPECT_GE(syncs.logSyncs(), before + 1);
    }
}

} // namespace
} // namespace plonkaro
