#include "data/DbError.h"

namespace sorteval {

DbError itemNotFound(const QString& name) {
    return DbError(DbErrorNumber::ItemNotFound,
                   QStringLiteral("No se encontró el elemento '%1' en esta colección.").arg(name));
}

} // namespace sorteval
