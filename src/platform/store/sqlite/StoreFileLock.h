#pragma once

#include <filesystem>
#include <string>

namespace plonkaro {

// An exclusive lock on "<store file>.lock", held for the life of the
// object: one copy of the desktop game owns the store at a time. The
// kernel releases the lock when the process ends, however it ends, so a
// crashed game never locks the player out. The process that takes the
// lock removes what a first start killed midway left beside the store.
class StoreFileLock {
public:
    enum class State {
        Held,        // this process owns the store
        HeldByOther, // another process does: this one must not touch the store
        Unavailable, // no lock file can be made (a full disk, no permission)
    };

    explicit StoreFileLock(const std::filesystem::path& storeFile);
    ~StoreFileLock();
    StoreFileLock(const StoreFileLock&) = delete;
    StoreFileLock& operator=(const StoreFileLock&) = delete;

    State state() const { return state_; }
    // Whether this process holds the lock of that store file now: then no
    // other process of ours has the store open.
    static bool heldHere(const std::filesystem::path& storeFile);
    const std::filesystem::path& file() const { return file_; }
    // Why the lock is unavailable.
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_;
};

} // namespace plonkaro
