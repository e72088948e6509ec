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
    // Denied: the file cannot be opened for writing (permission, read-only drive); Busy:
    // another process holds the lock.
    enum class Result { Held, Busy, Denied };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Locks `path` without waiting. When the file is missing or empty (a zero-byte file holds
    // nothing to keep: a crash or a copy cut it short), `createMissing` makes it first; the
    // folder is locked meanwhile, so two first starts cannot both create it. Exceptions of
    // `createMissing` pass through.
    Result acquire(const QString& path, const std::function<void()>& createMissing = {});
    // Locks too `replacement`, a file about to be renamed over the locked one. A lock sits on
    // the file, not on its name: once the rename is done the first lock covers a file nobody
    // can open any more, and only this one keeps a second copy off the new file. Kept, with
    // the first, until release(). Busy or Denied when it cannot be locked.
    Result extendTo(const QString& replacement);
    bool isHeld() const { return !m_fds.empty(); }
    // What the last acquire() or extendTo() gave, and for Denied the system's reason (an errno
    // value).
    Result result() const { return m_result; }
    int deniedError() const { return m_deniedError; }
    void release();

private:
    Result add(const QString& path);

    std::vector<int> m_fds;
    Result m_result = Result::Busy;
    int m_deniedError = 0;
};

} // namespace sorteval
