#include "data/InstanceLock.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorteval {

namespace {

// An exclusive lock on the file at `path`: its descriptor, or -1 with why in `result` (and for
// Denied the system's reason in `error`). A start that opened the file just before a
// compaction renamed its copy over it would lock a file that no longer has the name, and work
// beside the next start: it tries again on the file the name now gives.
int lockFile(const QString& path, InstanceLock::Result* result, int* error) {
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            *error = errno;
            *result = InstanceLock::Result::Denied;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            *result = InstanceLock::Result::Busy;
            return -1;
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) == 0 && ::stat(name.constData(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
}

} // namespace

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::Result InstanceLock::acquire(const QString& path,
                                           const std::function<void()>& createMissing) {
    release();
    const FolderLock folder(QFileInfo(path).absolutePath());
    const QFileInfo file(path);
    if ((!file.exists() || file.size() == 0) && createMissing)
        createMissing();
    return add(path);
}

InstanceLock::Result InstanceLock::extendTo(const QString& replacement) {
    return add(replacement);
}

InstanceLock::Result InstanceLock::add(const QString& path) {
    const int fd = lockFile(path, &m_result, &m_deniedError);
    if (fd < 0)
        return m_result;
    m_fds.push_back(fd);
    m_result = Result::Held;
    return m_result;
}

void InstanceLock::release() {
    for (const int fd : m_fds)
        ::close(fd);
    m_fds.clear();
}

} // namespace sorteval
