#include "StoreFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace plonkaro {
namespace {

// A first start makes the store under "<file>.new-<pid>-<n>" and links it
// into place (see StoreFile.cpp); one killed midway leaves that file, with
// its journals, behind. Only the holder of the lock makes or uses the
// store, so whatever of that form lies beside it now is abandoned.
void removeAbandonedFreshFiles(const std::filesystem::path& storeFile) {
    const std::string prefix = storeFile.filename().string() + ".new-";
    std::error_code error;
    const auto folder = storeFile.parent_path().empty() ? std::filesystem::path(".") : storeFile.parent_path();
    std::vector<std::filesystem::path> abandoned;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        // Only what that start makes: digits, '-', and SQLite's journal suffixes.
        std::string rest = name.substr(prefix.size());
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            if (rest.ends_with(suffix)) rest.resize(rest.size() - std::strlen(suffix));
        }
        const bool made = !rest.empty() && rest.find_first_not_of("0123456789-") == std::string::npos;
        if (made && it->is_regular_file(error)) abandoned.push_back(it->path());
    }
    for (const auto& path : abandoned) std::filesystem::remove(path, error);
}

// The store files whose lock this process holds, by their lock file.
std::mutex heldMutex;
std::set<std::filesystem::path>& held() {
    static std::set<std::filesystem::path> files;
    return files;
}

std::filesystem::path normalised(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::absolute(file, error).lexically_normal();
}

std::filesystem::path lockFileOf(std::filesystem::path storeFile) { return normalised(storeFile += ".lock"); }

} // namespace

bool StoreFileLock::heldHere(const std::filesystem::path& storeFile) {
    const std::lock_guard<std::mutex> guard(heldMutex);
    return held().count(lockFileOf(storeFile)) != 0;
}

StoreFileLock::StoreFileLock(const std::filesystem::path& storeFile) : file_(storeFile) {
    file_ += ".lock";
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        problem_ = std::strerror(errno);
        return;
    }
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc == 0) {
        state_ = State::Held;
        {
            const std::lock_guard<std::mutex> guard(heldMutex);
            held().insert(lockFileOf(storeFile));
        }
        removeAbandonedFreshFiles(storeFile);
    } else if (errno == EWOULDBLOCK) {
        state_ = State::HeldByOther;
    } else {
        problem_ = std::strerror(errno);
    }
}

StoreFileLock::~StoreFileLock() {
    if (state_ == State::Held) {
        const std::lock_guard<std::mutex> guard(heldMutex);
        held().erase(normalised(file_));
    }
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
}

} // namespace plonkaro
