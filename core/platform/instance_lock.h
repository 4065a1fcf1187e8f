#pragma once
// Tells whether another copy of the program works on the same data folder. The
// lock is an advisory lock on a file in the data folder, held for the life of
// the process and released by the system even when the process dies.

#include <filesystem>

namespace dormica::platform {

class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // True when this process now holds the folder's lock; false when another
    // process holds it (or the lock file cannot be made).
    bool acquire(const std::filesystem::path& dataFolder);
    bool held() const { return m_fd >= 0; }
    void release();

    static constexpr const char* kFileName = ".dormica-pairs.lock";

private:
    int m_fd = -1;
};

} // namespace dormica::platform
