/*
 * Lists the tables whose name carries the prefix, by the rest of their name, and builds the query
 * that reads one of them. ConsultaDeTabla gets its table through NombreDeTabla, so a name that
 * fails esListable throws before there is any SQL text to run.
 */
#include "reports/TablasDelSistema.h"

#include "data/Database.h"
#include "platform/Clock.h"
#include "reports/FormulasReporte.h"

namespace sorteval {

namespace {

const QLatin1String Prefijo("TBL");

// Only a name that makes a plain identifier behind the prefix reaches SQL.
bool esListable(const QString& listada) {
    return !listada.isEmpty() && EsIdentificador(Prefijo + listada);
}

} // namespace

QStringList TablasDelSistema(Database& tables) {
    QStringList listadas;
    for (const QString& name : tables.tableNames()) {
        // The test sees the name without its prefix and puts "TBL" in front again, so "Tbl2024"
        // passes as "2024" although an identifier could not start with a digit.
        if (name.startsWith(Prefijo, Qt::CaseInsensitive) && esListable(name.mid(Prefijo.size())))
            listadas << name.mid(Prefijo.size());
    }
    return listadas;
}

QString NombreDeTabla(const QString& listada) {
    if (!esListable(listada))
        throw DbError(DbErrorNumber::InvalidArgument,
                      QStringLiteral("El nombre de tabla '%1' no es válido.").arg(listada));
    return QStringLiteral("Tbl") + listada;
}

QString EnMayusculas(const QString& text) {
    return regionalLocale().toUpper(text).trimmed();
}

QString ConsultaDeTabla(const QString& listada) {
    return QStringLiteral("SELECT * FROM ") + NombreDeTabla(listada) +
           QStringLiteral(" ORDER BY Codigo");
}

} // namespace sorteval
