#include "reports/TablasDelSistema.h"

#include "data/Database.h"
#include "platform/Clock.h"

#include <QRegularExpression>

namespace sorteval {

namespace {

const QLatin1String Prefijo("TBL");

bool esIdentificadorSimple(const QString& text) {
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_]+$"));
    return simple.match(text).hasMatch();
}

} // namespace

QStringList TablasDelSistema(Database& tables) {
    QStringList listadas;
    for (const QString& name : tables.tableNames()) {
        if (name.startsWith(Prefijo, Qt::CaseInsensitive) &&
            esIdentificadorSimple(name.mid(Prefijo.size())))
            listadas << name.mid(Prefijo.size());
    }
    return listadas;
}

QString NombreDeTabla(const QString& listada) {
    if (!esIdentificadorSimple(listada))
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
