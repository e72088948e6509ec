/*
 * Reads, writes, copies and links files and makes folders, turning system errors into failures
 * with Spanish texts. New content goes through AtomicFile: open creates the temporary, write
 * gathers bytes in a buffer, commit flushes, syncs, closes and renames it over the target, and
 * destruction before a commit throws it away. Reading starts in openRegularFile, which turns away
 * folders, pipes and devices, and readBlocks then passes the content on piece by piece. Copying
 * joins both chains; linking shares only the last step, renameIntoPlace.
 */
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorteval {

namespace {

// Writes go to the disk in pieces of this size, not one call per line.
constexpr qsizetype BufferSize = 1 << 16;

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

Failure systemFailure(int number) {
    return {systemErrorText(number), number};
}

Failure lastFailure() {
    return systemFailure(errno);
}

// Renames `temporary` over `path` and flushes their folder; the system's error number when it
// fails, 0 when not. The temporary goes either way: a rename between two names of one file
// does nothing and would leave it.
int renameIntoPlace(const QString& temporary, const QString& path) {
    int error = 0;
    if (std::rename(nativeName(temporary).constData(), nativeName(path).constData()) != 0)
        error = errno;
    QFile::remove(temporary);
    if (error == 0)
        syncFolder(QFileInfo(path).absolutePath());
    return error;
}

} // namespace

int openPrivateFile(const QString& path, int flags) {
    int fd = -1;
    do {
        fd = ::open(nativeName(path).constData(), flags | O_CREAT | O_CLOEXEC, PrivateFileMode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool makePrivate(QFileDevice& file) {
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::optional<Failure> createPrivateFolder(const QString& path) {
    // Without a trailing slash the parent is really the folder above: for "a/b/" it would
    // otherwise be "a/b" itself.
    const QString folder = QDir::cleanPath(path);
    if (QFileInfo(folder).isDir())
        return std::nullopt;
    const QString parent = QFileInfo(folder).absolutePath();
    // Missing parents get ordinary permissions from mkpath; only the last folder is made private.
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        return systemFailure(errno ? errno : EACCES);
    const std::optional<Failure> failure = createOnePrivateFolder(folder);
    // Made meanwhile by another: a folder will do, a file in its place will not.
    if (failure && failure->number == EEXIST && QFileInfo(folder).isDir())
        return std::nullopt;
    return failure;
}

std::optional<Failure> createOnePrivateFolder(const QString& path) {
    if (::mkdir(nativeName(path).constData(), PrivateFolderMode) == 0)
        return std::nullopt;
    return lastFailure();
}

void syncFolder(const QString& folder) {
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Phrases without capital or full stop, since AtomicFile::failed sets them inside a sentence; a
// number without a case of its own is shown as such.
QString systemErrorText(int errnum) {
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("el disco está lleno");
    case EDQUOT:
        return QStringLiteral("se agotó el espacio en disco asignado al usuario");
    case EACCES:
    case EPERM:
        return QStringLiteral("no tiene permiso");
    case EROFS:
        return QStringLiteral("la unidad es de solo lectura");
    case ENOENT:
        return QStringLiteral("no existe la carpeta o el archivo");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("es una carpeta");
    case EEXIST:
        return QStringLiteral("ya existe");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("otro proceso lo está usando");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case ENOMEM:
        return QStringLiteral("no hay memoria suficiente");
    case EFBIG:
        return QStringLiteral("el archivo es demasiado grande");
    case EXDEV:
        return QStringLiteral("el origen y el destino están en unidades distintas");
    default:
        return QStringLiteral("error %1 del sistema").arg(errnum);
    }
}

FolderLock::FolderLock(const QString& folder)
    : m_fd(::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (m_fd >= 0)
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

AtomicFile::AtomicFile(QString path)
    : m_path(std::move(path))
    , m_temporary(m_path + QLatin1String(TemporarySuffix)) {}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open() {
    discard();
    // A temporary left by a crash would keep its mode, and the file it becomes with it: a new
    // one gets PrivateFileMode.
    QFile::remove(m_temporary);
    // O_EXCL makes the call fail if the name has come back since the removal, instead of writing
    // into another's file.
    m_fd = openPrivateFile(m_temporary, O_WRONLY | O_EXCL);
    if (m_fd < 0)
        return failed("crear", m_path, errno);
    m_buffer.reserve(BufferSize);
    return true;
}

bool AtomicFile::write(const QByteArray& bytes) {
    m_buffer += bytes;
    // Bytes reach the system once 65536 have gathered, so a true result may mean only that they
    // were buffered; an error in writing them then shows in a later write or in commit.
    return m_buffer.size() < BufferSize || flushBuffer();
}

bool AtomicFile::flushBuffer() {
    qsizetype done = 0;
    while (done < m_buffer.size()) {
        const ssize_t written = ::write(m_fd, m_buffer.constData() + done, m_buffer.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return failed("escribir", m_path, errno);
        // A write may take only part: if 40000 of 65536 bytes go, the next call starts at 40000
        // with 25536 left.
        done += written;
    }
    m_buffer.clear();
    return true;
}

bool AtomicFile::commit() {
    if (!flushBuffer())
        return false;
    // Synced before the rename, or a power cut could leave the new name on a file without its
    // content.
    if (::fsync(m_fd) != 0)
        return failed("escribir", m_path, errno);
    // With m_fd at -1 discard does nothing more, so each path from here removes the temporary
    // itself.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) {
        const int error = errno;
        QFile::remove(m_temporary);
        return failed("escribir", m_path, error);
    }
    if (const int error = renameIntoPlace(m_temporary, m_path))
        return failed("guardar", m_path, error);
    return true;
}

// Returns false so that callers can record the failure and leave in one statement; the error
// number is passed in because errno may change while the message is built.
bool AtomicFile::failed(const char* what, const QString& path, int errnum) {
    m_systemError = errnum;
    m_failure =
        QStringLiteral("No se puede %1 el archivo %2: %3.")
            .arg(QLatin1String(what), QDir::toNativeSeparators(path), systemErrorText(errnum));
    return false;
}

void AtomicFile::discard() {
    // Without an open descriptor there is no unfinished temporary of this object, and one under
    // that name may be another's.
    if (m_fd < 0)
        return;
    ::close(std::exchange(m_fd, -1));
    m_buffer.clear();
    QFile::remove(m_temporary);
}

namespace {

// Hands the open file to `take` a block at a time until its end, or until `take` says to stop;
// the failure of a read, if one fails.
std::optional<Failure> readBlocks(int fd, const BlockReader& take) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return lastFailure();
        // A stop asked for by `take` is not a failure: the caller has to know by its own means
        // that it stopped early.
        if (got == 0 || !take(QByteArrayView(buffer, got)))
            return std::nullopt;
    }
}

Failure failureOf(const AtomicFile& file) {
    return systemFailure(file.systemError());
}

} // namespace

std::optional<Failure> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return std::nullopt;
    return failureOf(file);
}

std::optional<Failure> readFileBlocks(const QString& path, const BlockReader& take) {
    QFile file;
    if (std::optional<Failure> failure = openForReading(file, path))
        return failure;
    return readBlocks(file.handle(), take);
}

FileBytes readWholeFile(const QString& path) {
    FileBytes result;
    result.failure = readFileBlocks(path, [&](QByteArrayView block) {
        result.bytes.append(block);
        return true;
    });
    // A failed read may have delivered blocks already; they are dropped so that no part passes for
    // the whole.
    if (result.failure)
        result.bytes.clear();
    return result;
}

std::optional<CopyFailure> copyFileAtomically(const QString& source, const QString& path) {
    QFile file;
    if (std::optional<Failure> failure = openForReading(file, source))
        return CopyFailure{true, *failure};
    AtomicFile copy(path);
    bool written = copy.open();
    if (written) {
        if (const std::optional<Failure> reading =
                readBlocks(file.handle(), [&](QByteArrayView block) {
                    // fromRawData makes no copy of the block; that is enough because write appends
                    // the bytes to its own buffer before returning.
                    written = copy.write(QByteArray::fromRawData(block.data(), block.size()));
                    // A failed write stops the reading without a read failure, so it falls through
                    // to the check below and is reported as the copy's, not the source's.
                    return written;
                }))
            return CopyFailure{true, *reading};
    }
    if (!(written && copy.commit()))
        return CopyFailure{false, failureOf(copy)};
    return std::nullopt;
}

std::optional<Failure> linkFileAtomically(const QString& existing, const QString& path) {
    const QString temporary = path + QLatin1String(AtomicFile::TemporarySuffix);
    // link refuses a name that exists, so the link is made under the temporary name and then
    // renamed, which does replace the target.
    QFile::remove(temporary);
    if (::link(nativeName(existing).constData(), nativeName(temporary).constData()) != 0)
        return lastFailure();
    if (const int error = renameIntoPlace(temporary, path))
        return systemFailure(error);
    return std::nullopt;
}

std::optional<NotOpened> openRegularFile(QFile& file, const QString& path,
                                         QIODevice::OpenMode mode) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the program's own.
    const int fd =
        ::open(nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return NotOpened{PathKind::RegularFile, lastFailure()};
    struct stat status {};
    std::optional<NotOpened> refusal;
    // The kind is asked of the open descriptor, not of the path, so what is checked is what will
    // be read.
    if (::fstat(fd, &status) != 0)
        refusal = NotOpened{PathKind::RegularFile, lastFailure()};
    else if (S_ISDIR(status.st_mode))
        refusal = NotOpened{PathKind::Folder, {}};
    else if (!S_ISREG(status.st_mode))
        refusal = NotOpened{PathKind::Special, {}};
    // Setting the flags to O_RDONLY clears O_NONBLOCK again for the reads. Once open succeeds
    // QFile owns the descriptor; on the other paths it is closed here.
    if (!refusal && ::fcntl(fd, F_SETFL, O_RDONLY) == 0 &&
        file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    ::close(fd);
    return refusal ? refusal : NotOpened{PathKind::RegularFile, systemFailure(EIO)};
}

std::optional<Failure> openForReading(QFile& file, const QString& path) {
    const std::optional<NotOpened> refusal = openRegularFile(file, path);
    if (!refusal)
        return std::nullopt;
    switch (refusal->found) {
    case PathKind::Folder:
        return Failure{systemErrorText(EISDIR)};
    case PathKind::Special:
        return Failure{QStringLiteral("no es un archivo común sino una tubería, un dispositivo o "
                                      "un socket: solo se leen archivos guardados en un disco")};
    case PathKind::RegularFile:
        break;
    }
    return refusal->failure;
}

} // namespace sorteval
