/*
 * Replaces a file through a temporary one beside it, reads a file into memory and makes a folder,
 * reporting a failed system call by its number and text. A replacement passes through
 * writeTemporary, an explicit close, the rename and a sync of the folder; a failure up to the
 * rename ends it and removes the temporary name. Failures are read from errno, so lastFailure has
 * to run before another call can overwrite it.
 */
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorteval {

namespace {

FileFailure lastFailure() {
    // Copied first, because building the text may itself change errno.
    const int number = errno;
    return {number, QString::fromLocal8Bit(std::strerror(number))};
}

// Closes on every path out; a close that fails after the data was synced loses nothing.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closing reports the last write errors of some file systems (network ones above all).
    bool close() {
        // The member is cleared before closing, so the destructor cannot close the same number
        // again, which by then may belong to another file.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno; without EIO lastFailure would report a stale
            // error.
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A folder that cannot be synced (some file systems refuse it) keeps the rename anyway.
void syncFolder(const QByteArray& folder) {
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

std::optional<FileFailure> writeTemporary(int fd, const QByteArray& bytes) {
    // mkostemp creates the file with mode 0600, and the rename would carry that to the target;
    // 0644 lets others read it.
    if (::fchmod(fd, 0644) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0)
        return lastFailure();
    return std::nullopt;
}

} // namespace

std::optional<FileFailure> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    QByteArray pattern =
        QFile::encodeName(target.absoluteDir().filePath(QLatin1Char('.') + target.fileName())) +
        ".XXXXXX";
    // mkostemp replaces the six X in place, so from here `pattern` holds the real name that rename
    // and unlink need.
    Descriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.get() < 0)
        return lastFailure();
    std::optional<FileFailure> failure = writeTemporary(file.get(), bytes);
    if (!failure && !file.close())
        failure = lastFailure();
    if (!failure && ::rename(pattern.constData(), QFile::encodeName(path).constData()) != 0)
        failure = lastFailure();
    if (failure) {
        ::unlink(pattern.constData());
        return failure;
    }
    syncFolder(folder);
    return std::nullopt;
}

FileBytes readWholeFile(const QString& path) {
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return {{}, lastFailure()};
    FileBytes result;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // What was read before the error is dropped: a failure comes with empty bytes.
        if (got < 0)
            return {{}, lastFailure()};
        if (got == 0)
            return result;
        result.bytes.append(buffer, got);
    }
}

std::optional<FileFailure> createFolder(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return std::nullopt;
    return lastFailure();
}

} // namespace sorteval
