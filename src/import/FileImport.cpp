#include "import/FileImport.h"

#include "data/Connections.h"
#include "data/UndoCopies.h"
#include "import/ImportLayout.h"
#include "rules/RecordKind.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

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

bool hasErrorRows() {
    return LocalDatabase().query(QStringLiteral("SELECT NREG_ERR FROM tblErrores")).hasRows();
}

} // namespace

ImportOutcome checkImportFile(const QString& txtArchivo, const ImportParameters& pedido) {
    PassSettings pasada;
    pasada.pTreg = pedido.pTreg;
    pasada.agrega = !pedido.reemplaza;
    pasada.avance = pedido.avance;
    int nLargo = 0;
    const QList<LayoutRow> filas = readLayout();
    if (!ControloDisenio(filas))
        return ImportOutcome::Detenido;
    for (const LayoutRow& fila : filas) {
        pasada.nDesde.append(wholeNumber(fila.desde));
        pasada.nLongitud.append(wholeNumber(fila.longitud));
        nLargo += pasada.nLongitud.last();
    }
    double nroRegistro = 1;
    if (!ValidoArchivo(txtArchivo, nroRegistro, nLargo, pasada))
        return ImportOutcome::Detenido;
    return hasErrorRows() ? ImportOutcome::ConErrores : ImportOutcome::Correcto;
}

ImportOutcome checkAndImportFile(const QString& txtArchivo, const ImportParameters& pedido) {
    const ImportOutcome fin = checkImportFile(txtArchivo, pedido);
    if (fin != ImportOutcome::Correcto)
        return fin;
    if (pedido.reemplaza && periodHasRowsOfKind(pedido.pTreg))
        keepUndoCopy(LocalDatabase(), replacementStep(pedido.pTreg));
    // Stored first, then told: a success message must not precede a failure to store.
    GrabaDetalle(pedido.pTreg, pedido.reemplaza);
    MensajeInformacion(QStringLiteral("La importación ha finalizado con éxito."),
                       QStringLiteral("I"));
    return ImportOutcome::Correcto;
}

void GrabaDetalle(const QString& pTreg, bool reemplaza) {
    const QString cTabla = periodTableOf(pTreg);
    Database& db = LocalDatabase();
    Transaction unidad(db);
    if (reemplaza)
        db.execute(QStringLiteral("DELETE FROM ") + cTabla + periodWhereClause());
    db.execute(QStringLiteral("INSERT INTO ") + cTabla + QStringLiteral(" SELECT * FROM tmp") +
               cTabla);
    unidad.commit();
}

bool periodHasRowsOfKind(const QString& pTreg) {
    return LocalDatabase()
        .query(QStringLiteral("SELECT CUIT FROM ") + periodTableOf(pTreg) + periodWhereClause())
        .hasRows();
}

} // namespace sorteval
