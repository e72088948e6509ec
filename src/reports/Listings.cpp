/*
 * Gives each kind of listing its table, order, report file and texts, and tells whether a period
 * has rows to list. The entries of the order are SQL expressions, not just column names, and go
 * into query text as they stand.
 */
#include "reports/Listings.h"

#include "data/Database.h"
#include "data/DatabaseHelpers.h"

namespace sorteval {

// The braces fill ListingSettings by position, so a member added or moved there must be followed
// in each return. Kinds not tested by an if get the last return, the commissions. Its padded game
// code sorts as text: 7 becomes 007 and precedes 012, which matches the numeric order up to 999.
ListingSettings listingSettings(ListingKind tipo, const QString& periodYear) {
    if (tipo == ListingKind::SujetosInformados)
        return {QStringLiteral("Obligados"),
                {QStringLiteral("NumeroDocumento")},
                QStringLiteral("Obligados.Rpt"),
                QStringLiteral("Detalle de los Sujetos Informados"),
                QStringLiteral("DETALLE DE LOS SUJETOS INFORMADOS DEL PERIODO ") + periodYear,
                QStringLiteral("Aún no ha cargado Sujetos Informados para el período.")};
    const QString sinComisiones =
        QStringLiteral("Aún no ha ingresado las Comisiones Abonadas para el período.");
    if (tipo == ListingKind::ResumenPorMesYJuego)
        return {QStringLiteral("Comisiones"),
                {},
                QStringLiteral("Resumen.Rpt"),
                QStringLiteral("Resumen por mes y juego"),
                QStringLiteral("RESUMEN POR MES Y JUEGO DE LAS COMISIONES ABONADAS DEL PERIODO ") +
                    periodYear,
                sinComisiones};
    // The game code as a three-digit text, as Format(CodigoJuego, '000') writes it, but by the
    // engine's own printf: calling our Format for each of a period's rows made the sort three
    // times slower.
    return {QStringLiteral("Comisiones"),
            {QStringLiteral("NumeroDocumento"), QStringLiteral("MesPago"),
             QStringLiteral("printf('%03d', CodigoJuego)")},
            QStringLiteral("Comisiones.Rpt"),
            QStringLiteral("Detalle de las Comisiones Abonadas"),
            QStringLiteral("DETALLE DE LAS COMISIONES ABONADAS DEL PERIODO ") + periodYear,
            sinComisiones};
}

// The filter follows WHERE directly, so it must be a complete condition and not empty.
bool periodHasRows(Database& db, const ListingSettings& listado, const QString& filter) {
    Query rows = db.query(QStringLiteral("SELECT * FROM ") + listado.tabla +
                          QStringLiteral(" WHERE ") + filter);
    return !SinRegistros(rows);
}

} // namespace sorteval
