#pragma once

#include <QString>

#include <functional>

namespace sorteval {

// Keeps a second copy of the program (or the batch command) off the same DALMOR.MDB: an
// exclusive advisory lock (flock) on the file, held until release() or destruction.
//
// The descriptor must outlive every database connection on the file: closing any descriptor
// of a file drops the POSIX locks the database engine holds on it in this process.
class InstanceLock {
public:
    enum class Result { Held, Busy };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Locks `path` without waiting. When the file is missing, `createMissing` makes it first;
    // the folder is locked meanwhile, so two first starts cannot both create it. Busy when
    // another process holds the lock or the file cannot be opened for writing. Exceptions of
    // `createMissing` pass through.
    Result acquire(const QString& path, const std::function<void()>& createMissing = {});
    bool isHeld() const { return m_fd >= 0; }
    void release();

private:
    int m_fd = -1;
};

} // namespace sorteval
