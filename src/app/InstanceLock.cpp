#include "app/InstanceLock.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorteval {

namespace {

// The folder's lock, held only while a start checks for the file and creates it.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd;
};

// An exclusive lock on the file at `path`, or -1. A start that opened the file just before a
// compaction renamed its copy over it would lock a file that no longer has the name, and work
// beside the next start: it tries again on the file the name now gives.
int lockFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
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
    if (!QFileInfo::exists(path) && createMissing)
        createMissing();
    return add(path);
}

InstanceLock::Result InstanceLock::extendTo(const QString& replacement) {
    return add(replacement);
}

InstanceLock::Result InstanceLock::add(const QString& path) {
    const int fd = lockFile(path);
    if (fd < 0)
        return Result::Busy;
    m_fds.push_back(fd);
    return Result::Held;
}

void InstanceLock::release() {
    for (const int fd : m_fds)
        ::close(fd);
    m_fds.clear();
}

} // namespace sorteval
