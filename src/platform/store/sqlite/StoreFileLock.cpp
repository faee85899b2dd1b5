/*
 * Tries once, in the constructor, to take an exclusive flock on a sibling lock file and records
 * the outcome as the state; the destructor gives the lock up.
 */
#include "StoreFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plonkaro {

StoreFileLock::StoreFileLock(const std::filesystem::path& storeFile) : file_(storeFile) {
    file_ += ".lock";
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        problem_ = std::strerror(errno);
        return;
    }
    int rc;
    // LOCK_NB makes a lock held elsewhere fail at once; only a signal's interruption is retried.
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc == 0) {
        state_ = State::Held;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::HeldByOther;
    } else {
        problem_ = std::strerror(errno);
    }
}

StoreFileLock::~StoreFileLock() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
}

} // namespace plonkaro
