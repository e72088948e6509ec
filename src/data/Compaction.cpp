#include "data/Compaction.h"

#include "app/session/Config.h"
#include "data/Schema.h"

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

[[noreturn]] void diskFailure(const QString& what, const QString& path) {
    const QString reason = qt_error_string(errno);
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
        diskFailure(QStringLiteral("reemplazar con la copia compactada"), target);
}

[[noreturn]] void copyDiffers(const QString& copy, const QString& why) {
    throw DbError(DbErrorNumber::Damaged,
                  QStringLiteral("La copia compactada '%1' no coincide con la base de datos: %2.")
                      .arg(copy, why));
}

} // namespace

void emptyWorkTables(Database& db) {
    Transaction unit(db);
    for (const char* table : WorkTables) {
        try {
            db.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        } catch (const DbError& failure) {
            if (failure.number() != DbErrorNumber::TableNotFound)
                throw;
        }
    }
    unit.commit();
}

void checkCompactedCopy(Database& source, const QString& copy) {
    Database compacted = AbroBase(copy);
    const QString verdict = compacted.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (verdict != QLatin1String("ok"))
        copyDiffers(copy,
                    QStringLiteral("el motor la encuentra dañada (%1)").arg(verdict.simplified()));
    for (const char* table : KeptTables) {
        const QString count = QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(table);
        const qlonglong expected = source.scalar(count).toLongLong();
        const qlonglong found = compacted.scalar(count).toLongLong();
        if (found != expected)
            copyDiffers(copy, QStringLiteral("la tabla %1 tiene %2 filas en lugar de %3")
                                  .arg(QLatin1String(table))
                                  .arg(found)
                                  .arg(expected));
    }
}

CompactedSizes
compactDatabaseFile(const QString& source, const QString& copy,
                    const std::function<void(const CompactedSizes&)>& beforeReplace) {
    CompactedSizes sizes{QFileInfo(source).size(), 0};
    Database db = AbroBase(source);
    db.exportTo(copy, config().connectText());
    try {
        syncToDisk(copy, 0);
        checkCompactedCopy(db, copy);
        db.close();
        sizes.after = QFileInfo(copy).size();
        if (beforeReplace)
            beforeReplace(sizes);
        renameOver(copy, source);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
    syncToDisk(QFileInfo(source).absolutePath(), O_DIRECTORY);
    return sizes;
}

} // namespace sorteval
