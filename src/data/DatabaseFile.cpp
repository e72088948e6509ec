#include "data/DatabaseFile.h"

#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "session/Config.h"
#include "session/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace sorteval {

namespace {

const char* const KeptTables[] = {"Cabecera", "Obligados", "Comisiones"};
const QString BackupKind = QStringLiteral("La copia de seguridad");

[[noreturn]] void diskFailure(const QString& what, const QString& path) {
    const QString reason = systemErrorText(errno);
    throw DbError(DbErrorNumber::DiskError,
                  QStringLiteral("No se puede %1 '%2': %3.").arg(what, path, reason));
}

// Waits until what the file (or folder) holds is on the disk, not only in the system's cache.
void syncToDisk(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        diskFailure(QStringLiteral("abrir"), path);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        diskFailure(QStringLiteral("grabar en el disco"), path);
    }
    ::close(fd);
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

// Why the copy may not be restored: its description is the reason after the copy's name.
std::optional<Failure> refusalOf(Database& backup, double informantCuit) {
    if (const std::optional<QString> fault = integrityFault(backup))
        return Failure{*fault, DbErrorNumber::Damaged};
    if (const std::optional<QString> missing = missingSchemaPart(backup))
        return Failure{QStringLiteral("le falta ") + *missing, DbErrorNumber::TableNotFound};
    if (contentsOf(backup, informantCuit).periods == 0)
        return Failure{QStringLiteral("no tiene ninguna presentación del informante %1")
                           .arg(Format(informantCuit, QStringLiteral("##-########-#"))),
                       DbErrorNumber::RuleBroken};
    return std::nullopt;
}

// The file as it is on the disk, with whatever damage it has: the user may be restoring
// precisely because of it.
void keepAsItIs(const QString& database, const QString& kept) {
    if (const std::optional<CopyFailure> failure = copyFileAtomically(database, kept))
        throw DbError(DbErrorNumber::DiskError,
                      QStringLiteral("No se puede guardar la base de datos actual como '%1': %2.")
                          .arg(QDir::toNativeSeparators(kept), failure->failure.description));
}

} // namespace

void checkCopyOf(Database& source, const QString& copy, const QString& kind) {
    Database copied = AbroBase(copy);
    if (const std::optional<QString> fault = integrityFault(copied))
        copyDiffers(kind, copy, *fault);
    for (const char* table : KeptTables) {
        const QString count = QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(table);
        const qlonglong expected = source.scalar(count).toLongLong();
        const qlonglong found = copied.scalar(count).toLongLong();
        if (found != expected)
            copyDiffers(kind, copy,
                        QStringLiteral("la tabla %1 tiene %2 filas en lugar de %3")
                            .arg(QLatin1String(table))
                            .arg(found)
                            .arg(expected));
    }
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

void writeCheckedCopy(Database& db, const QString& copy, const QString& kind) {
    db.exportTo(copy, config().connectText());
    try {
        syncToDisk(copy, 0);
        checkCopyOf(db, copy, kind);
    } catch (...) {
        QFile::remove(copy);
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
compactDatabaseFile(const QString& source, const QString& copy,
                    const std::function<void(const CompactedSizes&)>& beforeReplace) {
    CompactedSizes sizes{QFileInfo(source).size(), 0};
    Database db = AbroBase(source);
    writeCheckedCopy(db, copy, QStringLiteral("La copia compactada"));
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

QString backUpDatabase(Database& db, const QString& folder, const QString& cuitDigits,
                       const QDateTime& made) {
    const QString path = folder + backupFileName(cuitDigits, made);
    if (QFileInfo::exists(path))
        throw DbError(DbErrorNumber::DatabaseExists,
                      QStringLiteral("Ya existe la copia de seguridad '%1'.")
                          .arg(QDir::toNativeSeparators(path)));
    const QString partial = path + QLatin1String(AtomicFile::TemporarySuffix);
    // A run killed while it exported leaves its half copy, which would refuse every backup
    // of that minute; nothing but a backup of this informant at this minute writes that name.
    QFile::remove(partial);
    writeCheckedCopy(db, partial, BackupKind);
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

Database openBackupToRestore(const QString& path, double informantCuit) {
    Database backup = openWithTheKey(path);
    std::optional<Failure> refusal;
    try {
        refusal = refusalOf(backup, informantCuit);
    } catch (const DbError& failure) {
        // A copy damaged where the check reads it fails in the engine.
        refusal = Failure{asReason(failure.description()), failure.number()};
    }
    if (refusal)
        refuseBackup(refusal->number, path, refusal->description);
    return backup;
}

void restoreDatabaseFile(Database& backup, const QString& database,
                         const std::function<void(const QString& copy)>& beforeReplace) {
    const QString folder = QFileInfo(database).absolutePath() + u'/';
    const QString copy = folder + RestoredCopyFile;
    // Only the holder of the lock on the database restores here: a copy left is its own.
    QFile::remove(copy);
    writeCheckedCopy(backup, copy, QStringLiteral("La copia restaurada"));
    moveIntoPlace(copy, database, [&] {
        keepAsItIs(database, folder + KeptBeforeRestoreFile);
        if (beforeReplace)
            beforeReplace(copy);
    });
}

} // namespace sorteval
