/*
 * Holds an exclusive flock on a file, opened read-write and created with mode 0644 when absent,
 * through its descriptor. Moving hands the descriptor over and sets the source to -1, so only one
 * owner unlocks and closes it.
 */
#include "platform/file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dormica::platform {

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

Result<FileLock> FileLock::acquire(const std::filesystem::path& file) { return lock(file, true); }

Result<FileLock> FileLock::tryAcquire(const std::filesystem::path& file) { return lock(file, false); }

Result<FileLock> FileLock::lock(const std::filesystem::path& file, bool wait)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return makeError("Cannot open " + file.string() + ": " + std::strerror(errno), errno);
    int rc = 0;
    // A wait interrupted by a signal is retried rather than reported.
    do
        rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (rc != 0 && errno == EINTR);
    // With tryAcquire a lock held elsewhere fails at once. The error code is the errno value, and
    // the descriptor is closed before returning.
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        return makeError("Cannot lock " + file.string() + ": " + std::strerror(err), err);
    }
    FileLock held;
    held.m_fd = fd;
    return held;
}

} // namespace dormica::platform
