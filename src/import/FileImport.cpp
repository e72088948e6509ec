#include "import/FileImport.h"

#include "data/Connections.h"
#include "data/UndoCopies.h"
#include "import/ImportLayout.h"
#include "rules/RecordKind.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

#include <optional>

namespace sorteval {

namespace {

QString periodWhereClause() {
    return QStringLiteral(" WHERE ") + session().PeriodFilter;
}

// What an import that replaces the period's rows is called in the undo.
QString replacementStep(const QString& pTreg) {
    return (pTreg == RecordKind::Sujetos
                ? QStringLiteral("Importar sujetos informados reemplazando los de %1")
                : QStringLiteral("Importar comisiones reemplazando las de %1"))
        .arg(session().PeriodYear);
}

PassSettings passSettings(const ImportParameters& pedido, const QList<LayoutRow>& filas) {
    PassSettings pasada;
    pasada.pTreg = pedido.pTreg;
    pasada.agrega = !pedido.reemplaza;
    pasada.avance = pedido.avance;
    pasada.keysInMemory = pedido.keysInMemory;
    for (const LayoutRow& fila : filas) {
        pasada.nDesde.append(wholeNumber(fila.desde));
        pasada.nLongitud.append(wholeNumber(fila.longitud));
    }
    return pasada;
}

// The check in its one unit, committed by GrabaDetalle when `graba` and the file is clean; the
// error table afterwards, unless the unit emptied it. An import that replaces the period's
// rows has their automatic copy made before the unit (none may be open for it), kept only when
// the rows are stored.
ImportOutcome checkInOneUnit(const QString& txtArchivo, const ImportParameters& pedido,
                             bool graba) {
    const QList<LayoutRow> filas = readLayout();
    if (!ControloDisenio(filas))
        return ImportOutcome::Detenido;
    const PassSettings pasada = passSettings(pedido, filas);
    int nLargo = 0;
    for (const int longitud : pasada.nLongitud)
        nLargo += longitud;
    std::optional<PendingUndoCopy> copia;
    if (graba && pedido.reemplaza && periodHasRowsOfKind(pedido.pTreg))
        copia.emplace(LocalDatabase(), replacementStep(pedido.pTreg));
    PassErrors errores;
    {
        Database& db = LocalDatabase();
        Transaction unidad(db);
        // The rows replaced are kept whole in the automatic copy, and the file's rows take
        // their pages back: overwriting them first was a fifth of deleting 1,000,000 rows, paid
        // for nothing by a check that is rolled back.
        if (pedido.reemplaza)
            db.executeWithoutOverwriting(QStringLiteral("DELETE FROM ") +
                                         periodTableOf(pedido.pTreg) + periodWhereClause());
        double nroRegistro = 1;
        if (!ValidoArchivo(txtArchivo, nroRegistro, nLargo, pasada, errores))
            return ImportOutcome::Detenido;
        if (graba && errores.isEmpty()) {
            if (copia)
                copia->keep();
            GrabaDetalle(unidad);
            return ImportOutcome::Correcto;
        }
    }
    replaceErrorRows(errores.rows());
    return errores.isEmpty() ? ImportOutcome::Correcto : ImportOutcome::ConErrores;
}

} // namespace

ImportOutcome checkImportFile(const QString& txtArchivo, const ImportParameters& pedido) {
    return checkInOneUnit(txtArchivo, pedido, false);
}

ImportOutcome checkAndImportFile(const QString& txtArchivo, const ImportParameters& pedido) {
    const ImportOutcome fin = checkInOneUnit(txtArchivo, pedido, true);
    // Stored first, then told: a success message must not precede a failure to store.
    if (fin == ImportOutcome::Correcto)
        MensajeInformacion(QStringLiteral("La importación ha finalizado con éxito."),
                           QStringLiteral("I"));
    return fin;
}

void GrabaDetalle(Transaction& unidad) {
    replaceErrorRows({});
    unidad.commit();
}

bool periodHasRowsOfKind(const QString& pTreg) {
    return LocalDatabase()
        .query(QStringLiteral("SELECT CUIT FROM ") + periodTableOf(pTreg) + periodWhereClause())
        .hasRows();
}

} // namespace sorteval
