/*
 * Empties the work tables, tests a database's integrity and replaces a database file with a
 * freshly exported copy. Compacting runs in a fixed order: export, flush, check against the still
 * open source, close the source, rename, flush the folder. Each step relies on the one before,
 * since the rename discards the old file and only a flushed, verified copy may take its name.
 * Failures travel as exceptions, and the functions that own the copy remove it on the way out.
 */
#include "data/Compaction.h"

#include "data/Schema.h"
#include "platform/Files.h"
#include "session/Config.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace sorteval {

namespace {

const char* const WorkTables[] = {"tmpObligados", "tmpComisiones", "tblErrores"};
const char* const KeptTables[] = {"Cabecera", "Obligados", "Comisiones"};

// Reads errno first, so callers must arrive with the failed call's value intact.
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
        // close() may overwrite errno, which diskFailure reads for its reason.
        const int error = errno;
        ::close(fd);
        errno = error;
        diskFailure(QStringLiteral("grabar en el disco"), path);
    }
    ::close(fd);
}

// One step of the file system: whoever opens `target` gets either the old file or the new one.
void renameOver(const QString& copy, const QString& target) {
    // rename() works only within one file system, so the copy must sit on the target's.
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
        diskFailure(QStringLiteral("reemplazar con la copia"), target);
}

[[noreturn]] void copyDiffers(const QString& kind, const QString& copy, const QString& why) {
    throw DbError(
        DbErrorNumber::Damaged,
        QStringLiteral("%1 '%2' no coincide con la base de datos: %3.").arg(kind, copy, why));
}

} // namespace

void emptyWorkTables(Database& db) {
    Transaction unit(db);
    for (const char* table : WorkTables) {
        try {
            db.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        } catch (const DbError& failure) {
            // Any other failure leaves the unit uncommitted, and its destructor rolls back the
            // tables already emptied.
            if (failure.number() != DbErrorNumber::TableNotFound)
                throw;
        }
    }
    unit.commit();
}

std::optional<QString> integrityFault(Database& db) {
    const QString verdict = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (verdict == QLatin1String("ok"))
        return std::nullopt;
    // The engine lists every page it could not read: the first few say enough.
    constexpr qsizetype Shown = 160;
    // Line breaks become spaces, so the verdict fits in one sentence; 200 characters are cut to
    // 160 plus the four of the ellipsis.
    QString said = verdict.simplified();
    if (said.size() > Shown)
        said = said.left(Shown) + QStringLiteral(" ...");
    return QStringLiteral("el motor la encuentra dañada (%1)").arg(said);
}

namespace {

void checkCopyOf(Database& source, const QString& copy, const QString& kind) {
    Database copied = AbroBase(copy);
    if (const std::optional<QString> fault = integrityFault(copied))
        copyDiffers(kind, copy, *fault);
    // Only row counts are compared, not contents. A row added to the source after the export, 501
    // against 500, rejects the copy.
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

} // namespace

void checkCompactedCopy(Database& source, const QString& copy) {
    checkCopyOf(source, copy, QStringLiteral("La copia compactada"));
}

void writeCheckedCopy(Database& db, const QString& copy, const QString& kind) {
    // Outside the try: when the export refuses a file already there, the handler below must not
    // delete it.
    db.exportTo(copy, config().connectText());
    try {
        syncToDisk(copy, 0);
        checkCopyOf(db, copy, kind);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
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
    // Past the rename the copy's name is gone, so there is nothing to remove; a failure here is
    // thrown with the target already replaced.
    syncToDisk(QFileInfo(target).absolutePath(), O_DIRECTORY);
}

CompactedSizes
compactDatabaseFile(const QString& source, const QString& copy,
                    const std::function<void(const CompactedSizes&)>& beforeReplace) {
    CompactedSizes sizes{QFileInfo(source).size(), 0};
    Database db = AbroBase(source);
    writeCheckedCopy(db, copy, QStringLiteral("La copia compactada"));
    moveIntoPlace(copy, source, [&] {
        // Closed only now, because the check counted rows through it; left open, it would go on
        // using the replaced file.
        db.close();
        // Measured before the rename, while the copy still has its own name.
        sizes.after = QFileInfo(copy).size();
        if (beforeReplace)
            beforeReplace(sizes);
    });
    return sizes;
}

} // namespace sorteval
