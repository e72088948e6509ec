#include "data/DatabaseFile.h"

#include "data/clsDatos.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <unistd.h>
#include <vector>

namespace sorteval {

namespace {

const char* const KeptTables[] = {"Cabecera", "Obligados", "Comisiones"};
static_assert(std::tuple_size_v<RowCounts> == std::size(KeptTables));
// The block a byte copy reads, writes and compares at a time.
constexpr int BlockSize = 1 << 20;

const QString BackupKind = QStringLiteral("La copia de seguridad");
const QString FreshSchema = QStringLiteral("nuevo");
const QString NameMemoryTable = QStringLiteral("Informados");

[[noreturn]] void diskFailure(const QString& what, const QString& path) {
    throw fileFailure(what, path, errno);
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int handle() const { return m_fd; }
    // A close that fails loses what was written (a medium pulled out, a network drive).
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

// Waits until what the file (or folder) holds is on the disk, not only in the system's cache.
void syncToDisk(const QString& path, int flags) {
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags));
    if (file.handle() < 0)
        diskFailure(QStringLiteral("abrir"), path);
    if (::fsync(file.handle()) != 0)
        diskFailure(QStringLiteral("grabar en el disco"), path);
}

// One step of the file system: whoever opens `target` gets either the old file or the new one.
void renameOver(const QString& copy, const QString& target) {
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
        diskFailure(QStringLiteral("reemplazar con la copia"), target);
}

[[noreturn]] void copyDiffers(const QString& kind, const QString& copy, const QString& why) {
    throw DbError(
        DbErrorNumber::Damaged,
        QStringLiteral("%1 '%2' no coincide con la base de datos: %3.").arg(kind, copy, why));
}

void writeAll(int fd, const char* data, qsizetype size, const QString& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            diskFailure(QStringLiteral("escribir"), path);
        data += written;
        size -= written;
    }
}

// Reads up to `size` bytes, fewer only at the end of the file. Throws DbError.
qsizetype readUpTo(int fd, char* data, qsizetype size, const QString& path) {
    qsizetype got = 0;
    while (got < size) {
        const ssize_t count = ::read(fd, data + got, size_t(size - got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            diskFailure(QStringLiteral("leer"), path);
        if (count == 0)
            break;
        got += count;
    }
    return got;
}

// Calls `step` with the offset and length of every block of a file of `size` bytes.
void forEachBlock(qint64 size, const std::function<void(qint64, int)>& step) {
    for (qint64 offset = 0; offset < size; offset += BlockSize)
        step(offset, int(std::min<qint64>(BlockSize, size - offset)));
}

// The copy as the disk holds it, against the file it was made from, still under the read lock:
// the system's cache of the copy is dropped first, so its bytes come from the medium.
void compareOnDisk(const QString& copy, const LockedFile& source) {
    const Descriptor file(::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC));
    if (file.handle() < 0)
        diskFailure(QStringLiteral("leer"), copy);
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
    const auto differs = [&copy] {
        copyDiffers(QStringLiteral("La copia"), copy,
                    QStringLiteral("lo que se lee del disco no es lo que se grabó"));
    };
    std::vector<char> onDisk(BlockSize);
    std::vector<char> original(BlockSize);
    forEachBlock(source.size(), [&](qint64 offset, int length) {
        source.read(offset, original.data(), length);
        if (readUpTo(file.handle(), onDisk.data(), length, copy) != length ||
            std::memcmp(onDisk.data(), original.data(), size_t(length)) != 0)
            differs();
    });
    // Nothing past the file's end either.
    if (readUpTo(file.handle(), onDisk.data(), 1, copy) != 0)
        differs();
}

RowCounts rowCountsOf(Database& db) {
    RowCounts counts{};
    for (std::size_t i = 0; i < std::size(KeptTables); ++i)
        counts[i] =
            db.scalar(QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(KeptTables[i]))
                .toLongLong();
    return counts;
}

// refuseBackup ends the sentence: a reason taken from one of the engine's sentences loses its
// full stop.
QString asReason(QString sentence) {
    if (sentence.endsWith(u'.'))
        sentence.chop(1);
    return sentence;
}

[[noreturn]] void refuseBackup(int number, const QString& path, const QString& why) {
    throw DbError(number, QStringLiteral("La copia '%1' no se puede restaurar: %2.")
                              .arg(QDir::toNativeSeparators(path), why));
}

qlonglong countOf(Database& db, const QString& select, double informantCuit) {
    return db.scalar(select, {informantCuit}).toLongLong();
}

Database openWithTheKey(const QString& path) {
    try {
        return AbroBase(path);
    } catch (const DbError& failure) {
        // The refusal names the copy already: the engine's words would name it again.
        QString why;
        if (failure.number() == DbErrorNumber::FileNotFound)
            why = QStringLiteral("no se encuentra el archivo");
        else if (failure.number() == DbErrorNumber::WrongPassword)
            why = QStringLiteral("no se abre con la clave configurada (fue hecha con otra "
                                 "clave, está dañada o no es una base de datos)");
        else
            why = QStringLiteral("no se puede abrir (%1)").arg(failure.description());
        refuseBackup(failure.number(), path, why);
    }
}

// Why the copy may not be restored, as far as its own connection tells: its description is the
// reason after the copy's name.
std::optional<Failure> damageOrGap(Database& backup) {
    if (const std::optional<QString> fault = integrityFault(backup))
        return Failure{*fault, DbErrorNumber::Damaged};
    if (const std::optional<QString> missing = missingSchemaPart(backup))
        return Failure{QStringLiteral("le falta ") + *missing, DbErrorNumber::TableNotFound};
    return std::nullopt;
}

Failure noFilingOf(double informantCuit) {
    return {QStringLiteral("no tiene ninguna presentación del informante %1")
                .arg(Format(informantCuit, QStringLiteral("##-########-#"))),
            DbErrorNumber::RuleBroken};
}

// The file as it is on the disk, with whatever damage it has: the user may be restoring
// precisely because of it. A byte copy of it made meanwhile (`copied`) lends its bytes through a
// second name, so the file is not read and written once more; where the drive has no such
// names, the file is copied.
void keepAsItIs(const QString& database, const QString& kept, const QString& copied) {
    if (!copied.isEmpty() && !linkFileAtomically(copied, kept))
        return;
    if (const std::optional<CopyFailure> failure = copyFileAtomically(database, kept))
        throw DbError(failure->reading ? DbErrorNumber::DiskError
                                       : numberOfSystemError(failure->failure.number),
                      QStringLiteral("No se puede guardar la base de datos actual como '%1': %2.")
                          .arg(QDir::toNativeSeparators(kept), failure->failure.description));
}

// The tables and columns of the new file attached as FreshSchema.
QStringList freshTables(Database& db) {
    QStringList names;
    Query rows = db.query(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(FreshSchema));
    while (rows.next())
        names << rows.value(0).toString();
    return names;
}

// The name memory crosses only when the source has it as the program makes it: a table with
// every column of the one made in the new file, which is dropped otherwise.
void keepNameMemoryIfWhole(Database& source) {
    source.execute(inSchema(nameMemoryTableSql(), FreshSchema));
    const QStringList found =
        hasTable(source, NameMemoryTable) ? columnNamesOf(source, NameMemoryTable) : QStringList();
    for (const QString& column : columnNamesOf(source, NameMemoryTable, FreshSchema)) {
        if (!found.contains(column, Qt::CaseInsensitive)) {
            source.execute(QStringLiteral("DROP TABLE %1.%2").arg(FreshSchema, NameMemoryTable));
            return;
        }
    }
}

// The rows of every table of the new file from the same table of the source, column by
// column; the rows read of the tables the check counts.
RowCounts copyRows(Database& source) {
    RowCounts copied{};
    for (const QString& table : freshTables(source)) {
        const QString columns =
            columnNamesOf(source, table, FreshSchema).join(QStringLiteral(", "));
        source.execute(QStringLiteral("INSERT INTO %3.%1 (%2) SELECT %2 FROM main.%1")
                           .arg(table, columns, FreshSchema));
        for (std::size_t i = 0; i < std::size(KeptTables); ++i) {
            if (table.compare(QLatin1String(KeptTables[i]), Qt::CaseInsensitive) == 0)
                copied[i] = source.changes();
        }
    }
    return copied;
}

// The new file is attached to the source's own connection, which reads the source already in
// the program's file format, and takes the key that connection derived.
RowCounts buildFrom(Database& source, const QString& copy) {
    source.attachNew(copy, FreshSchema);
    try {
        // A file that is removed when anything fails needs no journal, nor a flush per step: it
        // is flushed once, whole, before it is checked.
        source.execute(QStringLiteral("PRAGMA %1.journal_mode = OFF").arg(FreshSchema));
        source.execute(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(FreshSchema));
        Transaction unit(source);
        createProgramTables(source, FreshSchema);
        keepNameMemoryIfWhole(source);
        const RowCounts copied = copyRows(source);
        createSavedQueries(source, FreshSchema);
        unit.commit();
        source.detach(FreshSchema);
        return copied;
    } catch (...) {
        try {
            source.detach(FreshSchema);
        } catch (const DbError&) {
            // Detached already.
        }
        throw;
    }
}

// The note a backup keeps beside DALMOR.MDB while it writes: the path of its ".part".
QString notePath(const QString& appFolder) {
    return QDir(appFolder).filePath(BackupInProgressNote);
}

// Only a name a backup gives its temporary is ever removed on the note's word.
bool isBackupTemporary(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(QLatin1String("DALMOR-")) &&
           name.endsWith(QLatin1String(".MDB") + QLatin1String(AtomicFile::TemporarySuffix));
}

// Names the backup's temporary in the note while the object lives.
class BackupNote {
public:
    BackupNote(const QString& appFolder, const QString& partial)
        : m_path(notePath(appFolder)) {
        if (const std::optional<Failure> failure =
                writeFileAtomically(m_path, QFile::encodeName(partial)))
            throw DbError(numberOfSystemError(failure->number),
                          QStringLiteral("No se puede anotar la copia en curso en '%1': %2.")
                              .arg(QDir::toNativeSeparators(m_path), failure->description));
    }
    BackupNote(const BackupNote&) = delete;
    BackupNote& operator=(const BackupNote&) = delete;
    ~BackupNote() { QFile::remove(m_path); }

private:
    QString m_path;
};

} // namespace

DbError fileFailure(const QString& what, const QString& path, int errnum) {
    return {numberOfSystemError(errnum),
            QStringLiteral("No se puede %1 '%2': %3.")
                .arg(what, QDir::toNativeSeparators(path), systemErrorText(errnum))};
}

std::optional<QString> integrityFault(Database& db) {
    const QString verdict = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (verdict == QLatin1String("ok"))
        return std::nullopt;
    // The engine lists every page it could not read: the first few say enough.
    constexpr qsizetype Shown = 160;
    QString said = verdict.simplified();
    if (said.size() > Shown)
        said = said.left(Shown) + QStringLiteral(" ...");
    return QStringLiteral("el motor la encuentra dañada (%1)").arg(said);
}

void checkCopy(const QString& copy, const QString& kind, const std::optional<RowCounts>& expected) {
    Database copied = Database::openToRead(copy, config().connectText());
    if (const std::optional<QString> damage = integrityFault(copied))
        copyDiffers(kind, copy, *damage);
    if (!expected)
        return;
    const RowCounts got = rowCountsOf(copied);
    for (std::size_t i = 0; i < std::size(KeptTables); ++i) {
        if (got[i] != (*expected)[i])
            copyDiffers(kind, copy,
                        QStringLiteral("la tabla %1 tiene %2 filas en lugar de %3")
                            .arg(QLatin1String(KeptTables[i]))
                            .arg(got[i])
                            .arg((*expected)[i]));
    }
}

void removeWithJournal(const QString& path) {
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}

void writeByteCopy(Database& db, const QString& copy) {
    Descriptor file(openPrivateFile(copy, O_WRONLY | O_EXCL));
    if (file.handle() < 0) {
        if (errno == EEXIST)
            throw existingDatabase(copy);
        diskFailure(QStringLiteral("crear el archivo"), copy);
    }
    try {
        db.readFileBytes([&](const LockedFile& source) {
            std::vector<char> block(BlockSize);
            forEachBlock(source.size(), [&](qint64 offset, int length) {
                source.read(offset, block.data(), length);
                writeAll(file.handle(), block.data(), length, copy);
            });
            if (::fsync(file.handle()) != 0 || !file.close())
                diskFailure(QStringLiteral("grabar en el disco"), copy);
            compareOnDisk(copy, source);
        });
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
}

void rebuildInto(Database& source, const QString& copy, const QString& kind) {
    if (QFileInfo::exists(copy))
        throw existingDatabase(copy);
    try {
        const RowCounts copied = buildFrom(source, copy);
        syncToDisk(copy, 0);
        checkCopy(copy, kind, copied);
    } catch (...) {
        removeWithJournal(copy);
        throw;
    }
}

void lockCopy(InstanceLock& lock, const QString& copy) {
    const InstanceLock::Result result = lock.extendTo(copy);
    if (result == InstanceLock::Result::Held)
        return;
    const int reason = result == InstanceLock::Result::Busy ? EBUSY : lock.deniedError();
    throw DbError(DbErrorNumber::CannotOpen,
                  QStringLiteral("No se puede bloquear la copia '%1': %2.")
                      .arg(copy, systemErrorText(reason)));
}

void moveIntoPlace(const QString& copy, const QString& target,
                   const std::function<void()>& beforeRename) {
    try {
        if (beforeRename)
            beforeRename();
        renameOver(copy, target);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
    syncToDisk(QFileInfo(target).absolutePath(), O_DIRECTORY);
}

CompactedSizes
compactDatabaseFile(const InstanceLock& lock, const QString& source, const QString& copy,
                    const std::function<void(const CompactedSizes&)>& beforeReplace) {
    if (!lock.isHeld())
        throw DbError(DbErrorNumber::CannotOpen,
                      QStringLiteral("Falla interna: se compacta la base de datos sin tenerla "
                                     "bloqueada."));
    // Only the holder of the lock compacts, and DALMOR.MDB is never removed before the rename:
    // a copy there was left by a run that was killed or failed.
    removeWithJournal(copy);
    CompactedSizes sizes{QFileInfo(source).size(), 0};
    Database db = AbroBase(source);
    rebuildInto(db, copy, QStringLiteral("La copia compactada"));
    moveIntoPlace(copy, source, [&] {
        db.close();
        sizes.after = QFileInfo(copy).size();
        if (beforeReplace)
            beforeReplace(sizes);
    });
    return sizes;
}

QString backupFileName(const QString& cuitDigits, const QDateTime& made) {
    return QStringLiteral("DALMOR-%1-%2.MDB")
        .arg(cuitDigits, made.toString(QStringLiteral("yyyyMMdd-HHmm")));
}

void sweepKilledBackup(const QString& appFolder) {
    const FileBytes note = readWholeFile(notePath(appFolder));
    if (note.failure)
        return;
    const QString partial = QFile::decodeName(note.bytes);
    if (isBackupTemporary(partial))
        removeWithJournal(partial);
    QFile::remove(notePath(appFolder));
}

QString backUpDatabase(Database& db, const QString& folder, const QString& cuitDigits,
                       const QDateTime& made) {
    const QString appFolder = QFileInfo(db.path()).absolutePath();
    sweepKilledBackup(appFolder);
    const QString path = folder + backupFileName(cuitDigits, made);
    if (QFileInfo::exists(path))
        throw DbError(DbErrorNumber::DatabaseExists,
                      QStringLiteral("Ya existe la copia de seguridad '%1'.")
                          .arg(QDir::toNativeSeparators(path)));
    const QString partial = path + QLatin1String(AtomicFile::TemporarySuffix);
    // Nothing but a backup of this informant at this minute writes that name.
    removeWithJournal(partial);
    const BackupNote note(appFolder, QFileInfo(partial).absoluteFilePath());
    writeByteCopy(db, partial);
    try {
        // Its rows are the database's: the copy holds the file's bytes, compared.
        checkCopy(partial, BackupKind);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    moveIntoPlace(partial, path, {});
    return path;
}

DatabaseContents contentsOf(Database& db, double informantCuit) {
    return {
        countOf(db, QStringLiteral("SELECT Count(*) FROM Cabecera WHERE CUIT = ?"), informantCuit),
        countOf(db, QStringLiteral("SELECT Count(*) FROM Obligados WHERE CUIT = ?"), informantCuit),
        countOf(db, QStringLiteral("SELECT Count(*) FROM Comisiones WHERE CUIT = ?"),
                informantCuit),
        countOf(db, QStringLiteral("SELECT Count(*) FROM Cabecera WHERE CUIT <> ?"), informantCuit),
    };
}

CheckedBackup openBackupToRestore(const QString& path, double informantCuit) {
    sweepKilledBackup(session().AppFolder);
    if (path.endsWith(QLatin1String(AtomicFile::TemporarySuffix)))
        refuseBackup(DbErrorNumber::RuleBroken, path,
                     QStringLiteral("es una copia de seguridad sin terminar"));
    CheckedBackup backup{openWithTheKey(path), {}};
    // Counted on a connection of its own while the integrity check reads the whole file: side
    // by side they take the time of the check alone.
    auto counted =
        std::async(std::launch::async, [path, connect = config().connectText(), informantCuit] {
            Database reading = Database::openToRead(path, connect);
            return contentsOf(reading, informantCuit);
        });
    std::optional<Failure> refusal;
    try {
        refusal = damageOrGap(backup.db);
        if (!refusal) {
            backup.contents = counted.get();
            if (backup.contents.periods == 0)
                refusal = noFilingOf(informantCuit);
        }
    } catch (const DbError& failure) {
        // A copy damaged where the check reads it fails in the engine.
        refusal = Failure{asReason(failure.description()), failure.number()};
    }
    if (refusal)
        refuseBackup(refusal->number, path, refusal->description);
    return backup;
}

void restoreDatabaseFile(Database& backup, const QString& database,
                         const std::function<void(const QString& copy)>& beforeReplace,
                         const QString& copied) {
    const QString folder = QFileInfo(database).absolutePath() + u'/';
    const QString copy = folder + RestoredCopyFile;
    // Only the holder of the lock on the database restores here: a copy left is its own.
    removeWithJournal(copy);
    rebuildInto(backup, copy, QStringLiteral("La copia restaurada"));
    moveIntoPlace(copy, database, [&] {
        keepAsItIs(database, folder + KeptBeforeRestoreFile, copied);
        if (beforeReplace)
            beforeReplace(copy);
    });
}

} // namespace sorteval
