#pragma once
// An exclusive advisory lock (flock) on a data file, held while a short
// read-modify-write sequence runs, so that two copies of the program working on
// the same file never interleave. The lock is released with the object and by
// the system when the process dies.

#include "platform/result.h"

#include <filesystem>

namespace dormica::platform {

class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();

    // Waits for the lock on `file`, creating the file when it does not exist.
    static Result<FileLock> acquire(const std::filesystem::path& file);
    // Takes the lock only when nobody holds it; an error otherwise.
    static Result<FileLock> tryAcquire(const std::filesystem::path& file);

    bool held() const { return m_fd >= 0; }
    void release();

private:
    static Result<FileLock> lock(const std::filesystem::path& file, bool wait);
    int m_fd = -1;
};

} // namespace dormica::platform
