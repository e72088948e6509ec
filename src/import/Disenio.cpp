/*
 * Brings the import layout from the tables database into the local one and checks its positions.
 * CargoDisenio rebuilds the local copy through CreoDisenio and narrows it to one Tipo in
 * tmpImportacion; LeoDisenio reads that table, so it has to run afterwards, and ControloDisenio
 * judges a list of such rows. The order of the source query is carried from table to table by
 * rowid.
 */
#include "import/Disenio.h"

#include "app/session/Mensajes.h"
#include "data/Connections.h"
#include "data/DbError.h"

namespace sorteval {

namespace {

const QString CreoLocal = QStringLiteral(
    "CREATE TABLE DisenioImportacion (Tipo TEXT(1), Orden TEXT(2), Descripcion Text(50), "
    "Desde Text(4), Hasta Text(4), TipoDatos Text(50), Longitud Text(50), Formato Text(50))");

// Orden, Desde and Hasta go in as numbers, as the layout's readers compare them; a value that
// is no number stays empty, so the check reports its position as missing.
QVariant comoNumero(const QVariant& valor) {
    bool ok = false;
    // Spaces around the digits and leading zeros don't matter: " 012 " becomes 12.
    const qlonglong numero = valor.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(numero) : QVariant();
}

void CopioFilas(Database& local) {
    Query origen = TablesDatabase().query(
        QStringLiteral("SELECT Tipo, Orden, Descripcion, Desde, Hasta, TipoDatos, Longitud, "
                       "Formato FROM DisenioImportacion ORDER BY Orden"));
    Statement inserto = local.prepare(
        QStringLiteral("INSERT INTO DisenioImportacion (Tipo, Orden, Descripcion, Desde, Hasta, "
                       "TipoDatos, Longitud, Formato) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // One transaction covers the whole copy, and the commit is reached only after the last row has
    // gone in.
    Transaction unidad(local);
    while (origen.next()) {
        inserto.execute({origen.value(0).toString(), comoNumero(origen.value(1)),
                         origen.value(2).toString(), comoNumero(origen.value(3)),
                         comoNumero(origen.value(4)), origen.value(5).toString(),
                         origen.value(6).toString(), origen.value(7).toString()});
    }
    unidad.commit();
}

// A row is present when both its positions are given and above zero; the message of the first
// that is not, Desde before Hasta, or an empty text.
QString faltaPosicion(const FilaDisenio& fila) {
    if (wholeNumber(fila.desde) <= 0)
        return QStringLiteral("La posición DESDE no puede estar vacía o en cero.");
    if (wholeNumber(fila.hasta) <= 0)
        return QStringLiteral("La posición HASTA no puede estar vacía o en cero.");
    return QString();
}

// Both ends belong to the range. 1 to 11 and 11 to 15 overlap, since 1 <= 15 and 11 <= 11; 1 to 11
// and 12 to 15 don't, since 12 <= 11 fails.
bool seSuperponen(const FilaDisenio& a, const FilaDisenio& b) {
    return wholeNumber(a.desde) <= wholeNumber(b.hasta) &&
           wholeNumber(b.desde) <= wholeNumber(a.hasta);
}

// The first fault of the layout, or an empty text.
QString primeraFalla(const QList<FilaDisenio>& filas) {
    // The list must not be empty, which ControloDisenio sees to. The first row is checked here
    // because the inner loop starts at the second.
    const QString primera = faltaPosicion(filas.first());
    if (!primera.isEmpty())
        return primera;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        for (qsizetype j = i + 1; j < filas.size(); ++j) {
            const QString falta = faltaPosicion(filas[j]);
            if (!falta.isEmpty())
                return falta;
            if (seSuperponen(filas[i], filas[j]))
                return QStringLiteral("Tiene rangos superpuestos en el diseño ingresado.");
        }
    }
    return QString();
}

} // namespace

// Text that is empty, not a whole number or too large for an int gives 0, which faltaPosicion then
// reports as a missing position.
int wholeNumber(const QString& texto) {
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    return ok ? numero : 0;
}

void CreoDisenio() {
    Database& local = LocalDatabase();
    // Each step swallows its own database error, so the DROP that fails when there is no table yet
    // doesn't keep the CREATE from running.
    const auto paso = [](const auto& hacer) {
        try {
            hacer();
        } catch (const DbError&) {
        }
    };
    paso([&] { local.execute(QStringLiteral("DROP TABLE DisenioImportacion")); });
    paso([&] { local.execute(CreoLocal); });
    paso([&] { CopioFilas(local); });
}

void CargoDisenio(const QString& pTreg) {
    // This comes before the transaction below is opened, because CopioFilas runs one of its own on
    // the same local database.
    CreoDisenio();
    Database& local = LocalDatabase();
    Transaction unidad(local);
    if (local.tableExists(QStringLiteral("tmpImportacion")))
        local.execute(QStringLiteral("DROP TABLE tmpImportacion"));
    local.execute(QStringLiteral("CREATE TABLE tmpImportacion AS SELECT * FROM "
                                 "DisenioImportacion WHERE Tipo = ? ORDER BY rowid"),
                  {pTreg});
    unidad.commit();
}

QList<FilaDisenio> LeoDisenio() {
    QList<FilaDisenio> filas;
    Query rows = LocalDatabase().query(
        QStringLiteral("SELECT Orden, Descripcion, Desde, Hasta, TipoDatos, Longitud, Formato "
                       "FROM tmpImportacion ORDER BY rowid"));
    while (rows.next()) {
        // The values go in by position, so the columns of the SELECT and the fields of FilaDisenio
        // have to keep the same order.
        filas.append({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                      rows.value(3).toString(), rows.value(4).toString(), rows.value(5).toString(),
                      rows.value(6).toString()});
    }
    return filas;
}

bool ControloDisenio(const QList<FilaDisenio>& filas) {
    // An empty layout is a fault too, worded as the database error for no current record. At most
    // one message is shown, and true comes back without any.
    const QString falla = filas.isEmpty()
                              ? errorText(DbError(DbErrorNumber::NoCurrentRecord,
                                                  QStringLiteral("No hay ningún registro activo.")))
                              : primeraFalla(filas);
    if (falla.isEmpty())
        return true;
    MensajeError(falla);
    return false;
}

} // namespace sorteval
