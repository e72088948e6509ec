#pragma once

#include "platform/Failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

class QFile;
class QFileDevice;

namespace sorteval {

// What an operating-system failure (an errno value) means, in words for the user: "el disco
// está lleno", "no tiene permiso". Unknown values give their number.
QString systemErrorText(int errnum);

// Files that hold the informant's data (the database and its copies, the filing, its package,
// the PDFs, the error listing) are created readable and writable by their owner alone, and the
// folders made for them open to their owner alone, whatever the umask: on a shared machine the
// other users read none of it. A medium that keeps no modes (a FAT drive) gives what it allows.
// Every writer of such a file creates it through one of these.
constexpr unsigned PrivateFileMode = 0600;
constexpr unsigned PrivateFolderMode = 0700;
// open(2) of `path` with O_CREAT (and O_CLOEXEC) added to `flags`: a new file gets
// PrivateFileMode. The descriptor, or -1 with errno set.
int openPrivateFile(const QString& path, int flags);
// For a Qt device that writes a new file through a temporary of its own (QSaveFile): that
// temporary, already open, gets PrivateFileMode, and so does the file it becomes.
bool makePrivate(QFileDevice& file);
// Makes the folder (and what is missing of its parents, as mkdir -p does): the folder itself
// with PrivateFolderMode. A folder already there is left as it is; the system's reason when it
// cannot be made.
std::optional<Failure> createPrivateFolder(const QString& path);
// Makes the one folder `path`, with PrivateFolderMode, in a parent already there; the system's
// reason when it cannot be made (a missing parent, a name already taken).
std::optional<Failure> createOnePrivateFolder(const QString& path);

// Flushes the folder's entries to the disk: a file renamed into it is not forgotten by a crash.
void syncFolder(const QString& folder);

// An exclusive lock (flock) on a folder, waited for and held while the object lives. Two
// processes that both take it before touching the folder's files never meet there.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    int m_fd;
};

// A new file that appears under its name complete or not at all: written as its name +
// TemporarySuffix in the same folder, flushed to the disk and renamed into place by commit().
// Until then an earlier file of the name is left alone; an uncommitted temporary is removed
// when the object goes. A crash can leave the temporary behind: whoever owns the folder
// sweeps its own.
class AtomicFile {
public:
    static constexpr const char* TemporarySuffix = ".part";

    explicit AtomicFile(QString path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    bool open();
    bool write(const QByteArray& bytes);
    bool commit();
    // Why the last call failed, for the user: "No se puede escribir el archivo X: el disco está
    // lleno."
    QString failure() const { return m_failure; }
    // The system's error number of that failure.
    int systemError() const { return m_systemError; }

private:
    bool flushBuffer();
    bool failed(const char* what, const QString& path, int errnum);
    void discard();

    QString m_path;
    QString m_temporary;
    QByteArray m_buffer;
    QString m_failure;
    int m_systemError = 0;
    int m_fd = -1;
};

// The failures below are the system's: its error number (errno) and systemErrorText's words.

// Puts `bytes` under `path` through an AtomicFile: whatever fails (a full disk, a read-only or
// removed medium), the target is either untouched or complete, and no temporary is left.
std::optional<Failure> writeFileAtomically(const QString& path, const QByteArray& bytes);

// Takes the next block of a file; false to read no further.
using BlockReader = std::function<bool(QByteArrayView block)>;
// Hands the regular file at `path` to `take` a block at a time, in the same little memory
// whatever its size, until its end or until `take` says to stop; why it could not be opened
// (openForReading's words) or read.
std::optional<Failure> readFileBlocks(const QString& path, const BlockReader& take);

// The whole file, or why it could not be read.
struct FileBytes {
    QByteArray bytes;
    std::optional<Failure> failure;
};
FileBytes readWholeFile(const QString& path);

// Why a copy failed: reading the source or writing the target.
struct CopyFailure {
    bool reading = false;
    Failure failure;
};

// Copies `source` to `path` through an AtomicFile a block at a time, so a database or a package
// of any size is copied in the same little memory; the target is either untouched or complete.
std::optional<CopyFailure> copyFileAtomically(const QString& source, const QString& path);

// Gives `existing`, a file never written again, the name `path` too: a second name (a hard
// link) made as path + TemporarySuffix in the same folder and renamed over `path`, the folder
// flushed, so the copy costs no read. The system's reason where the drive has no such names (or
// `existing` is on another one), and `path` is then left as it was.
std::optional<Failure> linkFileAtomically(const QString& existing, const QString& path);

// What stood at a path that openRegularFile did not open.
enum class PathKind { RegularFile, Folder, Special };

// Why openRegularFile did not open a path: a folder or a special file (a pipe, a device, a
// socket) found there, or else the system's reason for a regular file or a missing one.
struct NotOpened {
    PathKind found = PathKind::RegularFile;
    Failure failure;
};

// Opens `file` in `mode` from `path` only when it is a regular file, without waiting: a pipe
// would keep the open until some writer came, holding whatever the caller holds.
std::optional<NotOpened> openRegularFile(QFile& file, const QString& path,
                                         QIODevice::OpenMode mode = QIODevice::ReadOnly);

// openRegularFile for reading, its refusal worded in Spanish for any file kept on a disk: like
// systemErrorText's, a phrase without the path and without a period, for the caller's sentence
// "No se puede leer el archivo X: …".
std::optional<Failure> openForReading(QFile& file, const QString& path);

} // namespace sorteval
