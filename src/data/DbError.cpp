/*
 * Gives failures the DbErrorNumber values that callers test: errno values through one switch, and
 * two ready-made errors with their Spanish text.
 */
#include "data/DbError.h"

#include <cerrno>

namespace sorteval {

int numberOfSystemError(int errnum) {
    switch (errnum) {
    case ENOSPC:
    // A used-up quota stops a write as a full disk does, so both share a number.
    case EDQUOT:
        return DbErrorNumber::DiskFull;
    case EACCES:
    case EPERM:
        return DbErrorNumber::NoPermission;
    case EROFS:
        return DbErrorNumber::ReadOnly;
    case ENOENT:
        return DbErrorNumber::FileNotFound;
    default:
        return DbErrorNumber::DiskError;
    }
}

DbError existingDatabase(const QString& path) {
    return {DbErrorNumber::DatabaseExists,
            QStringLiteral("La base de datos '%1' ya existe.").arg(path)};
}

DbError itemNotFound(const QString& name) {
    return DbError(DbErrorNumber::ItemNotFound,
                   QStringLiteral("No se encontró el elemento '%1' en esta colección.").arg(name));
}

} // namespace sorteval
