#include "FileBackend.h"

#include "StoreFile.h"
#include "platform/store/StoreReport.h"

namespace plonkaro {
namespace {

// How long a write waits for another connection (the sqlite3 shell, say)
// to release the file before it gives up and the game plays on in memory.
constexpr int kBusyTimeoutMs = 1000;

} // namespace

FileBackend::FileBackend(std::filesystem::path file) : file_(std::move(file)) { open(); }

FileBackend::~FileBackend() = default;

void FileBackend::open() {
    OpenFailure failure;
    auto opened = openStoreFile(file_, kBusyTimeoutMs, failure);
    if (!opened && failure.damaged) {
        std::string asideProblem;
        if (auto aside = setAside(file_, asideProblem)) {
            keptAside_ = aside->string();
            reportStoreProblem("the file " + file_.string() + " cannot be used as the store (" + failure.reason +
                               "); kept as " + aside->string() + ", starting with an empty store");
            opened = openStoreFile(file_, kBusyTimeoutMs, failure);
        } else {
            failure.reason += ", nor can it be moved aside: " + asideProblem;
        }
    }
    if (opened) {
        if (opened->keptAside) keptAside_ = opened->keptAside;
        db_ = std::make_unique<StoreDatabase>(std::move(*opened));
        return;
    }
    std::error_code error;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(file_, error));
    std::string problem;
    auto tables = readStoreTables(file_, problem);
    memory_ = std::make_unique<MemoryBackend>(tables ? std::move(*tables) : MemoryBackend::Tables{});
    const std::string playsOn =
        !exists  ? "the game plays on with an empty store"
        : tables ? "the file is left as it is, the game plays on from what could be read"
                 : "the file is left as it is, the game plays on from an empty store (" + problem + ")";
    reportStoreProblem("cannot save to the store file " + file_.string() + " (" + failure.reason + "); " + playsOn +
                       " and tries again at the next write");
}

void FileBackend::writeToMemory(const Write& write) {
    if (write.removed) {
        memory_->remove(write.table, write.key);
    } else {
        memory_->write(write.table, write.key, write.text);
    }
}

void FileBackend::playOnInMemory(const std::string& why) {
    db_->rollback();
    std::string problem;
    auto tables = db_->everything(problem);
    memory_ = std::make_unique<MemoryBackend>(tables ? std::move(*tables) : MemoryBackend::Tables{});
    // What the failed transaction held is played on with; the store makes
    // its changes again once the file takes writes.
    for (const Write& write : uncommitted_) writeToMemory(write);
    uncommitted_.clear();
    db_.reset();
    reportStoreProblem("cannot save to the store file " + file_.string() + " (" + why + "); the game plays on from " +
                       (tables ? "what could be read" : "an empty store (" + problem + ")") +
                       " and tries again at the next write");
}

bool FileBackend::resume() {
    if (!memory_) return true;
    OpenFailure failure;
    // A try that finds the file locked gives up at once: it is made at a
    // write, and a write must not stall a frame.
    auto opened = openStoreFile(file_, 0, failure);
    if (!opened) return false;
    auto db = std::make_unique<StoreDatabase>(std::move(*opened));
    // Opening needs no write lock: the file takes writes only when a
    // transaction can begin. It is kept open for the batch that follows
    // at once (the store resumes only as it begins one).
    std::string problem;
    if (!db->begin(problem)) return false;
    db->setBusyTimeout(kBusyTimeoutMs);
    db_ = std::move(db);
    memory_.reset();
    reportStoreProblem("the store file " + file_.string() + " takes writes again");
    return true;
}

std::optional<std::string> FileBackend::read(const std::string& table, std::string_view key) {
    if (!memory_) {
        std::string problem;
        auto text = db_->read(table, key, problem);
        // A key that was never written gives no text and no problem, and the file stays in use.
        // With a problem the same read is answered from the copy.
        if (problem.empty()) return text;
        playOnInMemory("cannot read \"" + std::string(key) + "\": " + problem);
    }
    return memory_->read(table, key);
}

void FileBackend::write(const std::string& table, std::string_view key, const std::string& text) {
    apply(Write{table, std::string(key), text, false});
}

void FileBackend::remove(const std::string& table, std::string_view key) {
    apply(Write{table, std::string(key), {}, true});
}

void FileBackend::apply(Write write) {
    if (memory_) {
        writeToMemory(write);
        return;
    }
    std::string problem;
    const bool written = write.removed ? db_->remove(write.table, write.key, problem)
                                       : db_->write(write.table, write.key, write.text, problem);
    const std::string key = write.key;
    uncommitted_.push_back(std::move(write));
    if (!written) {
        playOnInMemory("cannot write \"" + key + "\": " + problem);
    } else if (!inBatch_) {
        uncommitted_.clear();
    }
}

StoreBackend::Rows FileBackend::all(const std::string& table) {
    if (!memory_) {
        std::string problem;
        if (auto rows = db_->all(table, problem)) return std::move(*rows);
        playOnInMemory("cannot list the table " + table + ": " + problem);
    }
    return memory_->all(table);
}

void FileBackend::prepareTable(const std::string& table) {
    if (memory_) return;
    std::string problem;
    // A failure here is only reported and does not change over to memory.
    if (!db_->prepareTable(table, problem)) reportStoreProblem(problem);
}

void FileBackend::beginBatch() {
    inBatch_ = true;
    uncommitted_.clear();
    if (memory_) return;
    std::string problem;
    if (!db_->inTransaction() && !db_->begin(problem)) playOnInMemory("cannot begin a batch: " + problem);
}

void FileBackend::endBatch() {
    inBatch_ = false;
    if (memory_) return;
    std::string problem;
    if (db_->inTransaction() && !db_->commit(problem)) {
        playOnInMemory("a batch of writes could not be saved: " + problem);
        return;
    }
    uncommitted_.clear();
}

} // namespace plonkaro
