/*
 * Turns the table names of a database into the short names a user picks from, and a picked name
 * back into SQL. The same test, prefix plus name as a plain identifier, guards both directions,
 * because a table name is joined into the query text and cannot be a bound parameter.
 */
#include "reports/SystemTables.h"

#include "data/Database.h"
#include "platform/Clock.h"
#include "reports/ReportFormulas.h"

namespace sorteval {

namespace {

const QLatin1String Prefijo("TBL");

// Only a name that makes a plain identifier behind the prefix reaches SQL.
bool canBeListed(const QString& listada) {
    return !listada.isEmpty() && isIdentifier(Prefijo + listada);
}

} // namespace

QStringList systemTables(Database& tables) {
    QStringList listadas;
    for (const QString& name : tables.tableNames()) {
        // The prefix is cut by length, whatever its case: "tblProvincias" gives "Provincias". A
        // table named just "Tbl" leaves an empty name and is skipped.
        if (name.startsWith(Prefijo, Qt::CaseInsensitive) && canBeListed(name.mid(Prefijo.size())))
            listadas << name.mid(Prefijo.size());
    }
    return listadas;
}

QString tableName(const QString& listada) {
    if (!canBeListed(listada))
        throw DbError(DbErrorNumber::InvalidArgument,
                      QStringLiteral("El nombre de tabla '%1' no es válido.").arg(listada));
    return QStringLiteral("Tbl") + listada;
}

QString inUpperCase(const QString& text) {
    return regionalLocale().toUpper(text).trimmed();
}

QString tableQuery(const QString& listada) {
    return QStringLiteral("SELECT * FROM ") + tableName(listada) +
           QStringLiteral(" ORDER BY Codigo");
}

} // namespace sorteval
