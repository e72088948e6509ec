#pragma once

#include <QString>

#include <functional>
#include <vector>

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
    // Locks too `replacement`, a file about to be renamed over the locked one. A lock sits on
    // the file, not on its name: once the rename is done the first lock covers a file nobody
    // can open any more, and only this one keeps a second copy off the new file. Kept, with
    // the first, until release(). Busy when it cannot be locked.
    Result extendTo(const QString& replacement);
    bool isHeld() const { return !m_fds.empty(); }
    void release();

private:
    Result add(const QString& path);

    std::vector<int> m_fds;
};

} // namespace sorteval
