#include "filing/ui/DifferencesCommand.h"

#include "data/Connections.h"
#include "filing/FilingComparison.h"
#include "filing/KeptFilings.h"
#include "platform/Interaction.h"
#include "reports/ui/ShowListing.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

#include <QFileInfo>

namespace sorteval {

namespace {

// The filing the dialog opens on: the last kept of the period, or the folder where they are.
QString offeredFiling() {
    const SessionContext& s = session();
    const QString last = lastKeptFiling(s.informantCuitDigits(), s.PeriodYear, s.PeriodSequence);
    if (!last.isEmpty())
        return last;
    return QFileInfo(keptFilingsFolder()).isDir() ? keptFilingsFolder() : s.AppFolder;
}

} // namespace

void runDifferencesCommand(QWidget* parent) {
    const QString path = interaction().openFileName(
        QStringLiteral("Presentación con la que comparar"), offeredFiling(),
        QStringLiteral("Presentaciones (*.TXT *.txt *.B64 *.b64);;Todos los archivos (*)"));
    if (path.isEmpty())
        return;
    FilingComparison compared;
    bool made = false;
    guarded(
        [&] {
            MuestroEstado(9);
            compared = buildDifferencesTable(LocalDatabase(), path);
            MuestroEstado(2);
            if (!compared.refusal.isEmpty())
                MensajeError(compared.refusal);
            made = compared.refusal.isEmpty();
        },
        [](const Failure& failure) {
            MuestroEstado(2);
            showFailure(failure);
        });
    if (!made)
        return;
    showReportViewer(
        QStringLiteral("Diferencias con la última presentación"),
        QStringLiteral("DIFERENCIAS DEL PERIODO %1 CON LA PRESENTACION %2 (SECUENCIA %3)")
            .arg(session().PeriodYear, compared.fileName, compared.sequence),
        QStringLiteral("Diferencias.Rpt"), parent);
}

} // namespace sorteval
