#include "app/InstanceLock.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sorteval {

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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        m_deniedError = errno;
        m_result = Result::Denied;
        return m_result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        m_result = Result::Busy;
        return m_result;
    }
    m_fd = fd;
    m_result = Result::Held;
    return m_result;
}

void InstanceLock::release() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

} // namespace sorteval
