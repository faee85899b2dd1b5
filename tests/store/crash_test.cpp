#include "StoreTestSupport.h"

#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace plonkaro {
namespace {

using test_support::RawDatabase;
using test_support::TempFolder;

// What the writer reports over the pipe, once the call has returned.
struct Report {
    enum Kind : std::uint32_t { Single, Counter, Batch };
    std::uint32_t kind;
    std::uint32_t id;
};

constexpr int kBatchKeys = 5;

std::string singleKey(std::uint32_t id) { return "s" + std::to_string(id); }
std::string batchKey(std::uint32_t id, int part) { return "b" + std::to_string(id) + "-" + std::to_string(part); }

void send(int pipe, Report report) {
    // Reports are far below PIPE_BUF, so each arrives whole or not at all.
    if (write(pipe, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(4);
}

// The writer: single writes, an overwritten counter, and batches (with a
// nested batch and a side table in them), as fast as it can, until killed.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, std::uint32_t firstId, int pipe) {
    Store store(openSqliteBackend(file));
    Store::Table side = store.table("rating");
    for (std::uint32_t id = firstId;; ++id) {
        if (id % 3 == 0) {
            {
                Store::Batch batch(store);
                for (int part = 0; part < kBatchKeys - 1; ++part) store.write(batchKey(id, part), id);
                Store::Batch inner(store);
                store.write(batchKey(id, kBatchKeys - 1), id);
                side.write(batchKey(id, 0), id);
            }
            send(pipe, {Report::Batch, id});
        } else {
            store.write(singleKey(id), id);
            send(pipe, {Report::Single, id});
            store.write("counter", id);
            send(pipe, {Report::Counter, id});
        }
    }
}

std::vector<Report> drain(int pipe) {
    std::vector<Report> reports;
    Report report;
    while (read(pipe, &report, sizeof report) == static_cast<ssize_t>(sizeof report)) reports.push_back(report);
    return reports;
}

struct Reported {
    std::set<std::uint32_t> singles;
    std::set<std::uint32_t> batches;
    std::uint32_t counter = 0;
};

// Checks the store after a kill: every reported write is there, the
// counter is no older than its last reported value, and every batch in the
// file is there whole, in the store and in the side table alike.
void expectConsistent(Store& store, const Reported& reported) {
    const Json all = store.all();
    for (std::uint32_t id : reported.singles) {
        ASSERT_EQ(all.value(singleKey(id), Json()), Json(id)) << "lost single write " << id;
    }
    for (std::uint32_t id : reported.batches) {
        ASSERT_TRUE(all.contains(batchKey(id, 0))) << "lost batch " << id;
    }
    if (reported.counter > 0) {
        ASSERT_TRUE(all.contains("counter"));
        ASSERT_GE(all["counter"].get<std::uint32_t>(), reported.counter);
    }

    std::map<std::uint32_t, int> partsOfBatch;
    for (const auto& [key, value] : all.items()) {
        if (key[0] != 'b') continue;
        const std::uint32_t id = value.get<std::uint32_t>();
        ASSERT_EQ(key.substr(0, key.find('-')), "b" + std::to_string(id)) << key;
        ++partsOfBatch[id];
    }
    Store::Table side = store.table("rating");
    for (const auto& [id, parts] : partsOfBatch) {
        ASSERT_EQ(parts, kBatchKeys) << "batch " << id << " is half there";
        ASSERT_EQ(side.read(batchKey(id, 0)), Json(id)) << "batch " << id << " lacks its side table write";
    }
}

// A writer is killed with SIGKILL at random moments, round after round on
// the same file; after each kill the file must hold every write that had
// returned and no part of a batch without the rest.
TEST(Crash, KilledWriterLosesNoReturnedWriteAndNoBatchIsHalfThere) {
    constexpr unsigned kSeed = 20240611;
    constexpr int kRounds = 100;
    constexpr std::uint32_t kIdsPerRound = 10'000'000;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 25'000);
    SCOPED_TRACE("seed " + std::to_string(kSeed));

    TempFolder dir;
    const auto file = dir / "store.db";
    { Store create(openSqliteBackend(file)); } // so that no kill falls before the file exists

    Reported reported;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[1], F_SETPIPE_SZ, 1 << 20); // room for every report of a round

        const std::uint32_t firstId = static_cast<std::uint32_t>(round + 1) * kIdsPerRound;
        const pid_t child = test_support::startChild([&] {
            close(fds[0]);
            writeUntilKilled(file, firstId, fds[1]);
        });
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        const int status = test_support::waitForChild(child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended with status " << status;

        for (const Report& report : drain(fds[0])) {
            if (report.kind == Report::Single) reported.singles.insert(report.id);
            if (report.kind == Report::Batch) reported.batches.insert(report.id);
            if (report.kind == Report::Counter) reported.counter = std::max(reported.counter, report.id);
        }
        close(fds[0]);

        const auto lines = test_support::stderrLinesOf([&] {
            Store store(openSqliteBackend(file));
            expectConsistent(store, reported);
        });
        ASSERT_TRUE(lines.empty()) << lines[0];
        if (HasFatalFailure()) return;
        RawDatabase raw(file);
        ASSERT_EQ(raw.single("PRAGMA integrity_check"), "ok");
    }
    // The kills must have fallen among writes for the rounds to show anything.
    EXPECT_FALSE(reported.singles.empty());
    EXPECT_FALSE(reported.batches.empty());
}

} // namespace
} // namespace plonkaro
