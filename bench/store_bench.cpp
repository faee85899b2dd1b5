// The cost of one store write, against SQLite doing the same statement with
// nothing around it, on the same kind of file: WAL with synchronous FULL,
// the store's setting (every commit syncs the log to the disk), and WAL
// with synchronous NORMAL (no sync at a commit), which shows what the sync
// itself costs per transaction on this disk. Each iteration is timed on
// its own so that the median and the 99th percentile of single writes are
// shown, not only their mean.

#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class ScratchFile {
public:
    std::filesystem::path file() const { return dir_ / "store.db"; }

private:
    plonkaro::test_support::TempFolder dir_{"bench"};
};

// Per-iteration times, reported as counters in microseconds.
class Samples {
public:
    void add(Clock::duration d) { seconds_.push_back(std::chrono::duration<double>(d).count()); }

    void report(benchmark::State& state) {
        if (seconds_.empty()) return;
        std::sort(seconds_.begin(), seconds_.end());
        auto at = [&](double q) {
            return seconds_[static_cast<size_t>(q * static_cast<double>(seconds_.size() - 1))] * 1e6;
        };
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = seconds_.back() * 1e6;
    }

private:
    std::vector<double> seconds_;
};

template <typename Write>
void timeEachWrite(benchmark::State& state, Write&& write) {
    Samples samples;
    long long i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        write(i++);
        const auto elapsed = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        samples.add(elapsed);
    }
    samples.report(state);
}

void StoreWrite(benchmark::State& state) {
    ScratchFile scratch;
    plonkaro::Store store(plonkaro::openSqliteBackend(scratch.file()));
    timeEachWrite(state, [&](long long i) { store.write("allePunkte", i); });
}

// The solved list grows to 50 words; the write of a long list costs more.
void StoreWriteOfASolvedList(benchmark::State& state) {
    ScratchFile scratch;
    plonkaro::Store store(plonkaro::openSqliteBackend(scratch.file()));
    plonkaro::Json words = plonkaro::Json::array();
    for (int i = 0; i < 50; ++i) words.push_back("wort" + std::to_string(i));
    timeEachWrite(state, [&](long long) { store.write("animals", words); });
}

// The writes of one solved puzzle, made as one batch.
void StoreBatchOfASolve(benchmark::State& state) {
    ScratchFile scratch;
    plonkaro::Store store(plonkaro::openSqliteBackend(scratch.file()));
    timeEachWrite(state, [&](long long i) {
        plonkaro::Store::Batch batch(store);
        store.write("animals", plonkaro::Json::array({"hund", "katze"}));
        for (const char* key : {"winner", "fastest", "punkteFuerLevel35", "allePunkte", "punkteLvl1", "Points"}) {
            store.write(key, i);
        }
    });
}

void StoreRead(benchmark::State& state) {
    ScratchFile scratch;
    plonkaro::Store store(plonkaro::openSqliteBackend(scratch.file()));
    store.write("allePunkte", 1234);
    timeEachWrite(state, [&](long long) { benchmark::DoNotOptimize(store.read("allePunkte")); });
}

// SQLite alone: the same file settings and statement, prepared once, with
// the given synchronous setting.
void bareInsertOrReplace(benchmark::State& state, const char* synchronous) {
    ScratchFile scratch;
    sqlite3* db = nullptr;
    sqlite3_open(scratch.file().string().c_str(), &db);
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + synchronous +
                              ";CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
    sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO store(key, value) VALUES(?1, ?2)", -1, &insert, nullptr);
    timeEachWrite(state, [&](long long i) {
        const std::string value = std::to_string(i);
        sqlite3_bind_text(insert, 1, "allePunkte", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    });
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// The store's own setting: the baseline for the store's writes.
void BareInsertOrReplace(benchmark::State& state) { bareInsertOrReplace(state, "FULL"); }
// Without the sync at each commit: the difference to the one above is the sync.
void BareInsertOrReplaceWithoutSync(benchmark::State& state) { bareInsertOrReplace(state, "NORMAL"); }

BENCHMARK(BareInsertOrReplace)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BareInsertOrReplaceWithoutSync)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreWriteOfASolvedList)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreBatchOfASolve)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
