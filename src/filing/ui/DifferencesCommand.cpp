/*
 * Runs the comparison of a kept filing with the current period: choose a file, build the
 * differences, show the listing. Each step ends the command quietly when it gives nothing to go on
 * with.
 */
#include "filing/ui/DifferencesCommand.h"

#include "filing/FilingComparison.h"
#include "filing/KeptFilings.h"
#include "platform/Interaction.h"
#include "reports/ui/ShowListing.h"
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
    // Without a folder of kept filings the dialog opens on the application's own.
    return QFileInfo(keptFilingsFolder()).isDir() ? keptFilingsFolder() : s.AppFolder;
}

} // namespace

void runDifferencesCommand(QWidget* parent) {
    const QString path = interaction().openFileName(
        QStringLiteral("Presentación con la que comparar"), offeredFiling(),
        QStringLiteral("Presentaciones (*.TXT *.txt *.B64 *.b64);;Todos los archivos (*)"));
    if (path.isEmpty())
        return;
    // Declared outside the lambda because the title below needs the file name and sequence it
    // fills in.
    FilingComparison compared;
    if (!prepareRows([&](Database& db, const QString&) {
            compared = buildDifferencesTable(db, path);
            return compared.refusal;
        }))
        return;
    // The three values are replaced in one pass, so a "%3" within a file name is left alone.
    showReportViewer(
        QStringLiteral("Diferencias con la última presentación"),
        QStringLiteral("DIFERENCIAS DEL PERIODO %1 CON LA PRESENTACION %2 (SECUENCIA %3)")
            .arg(session().PeriodYear, compared.fileName, compared.sequence),
        QStringLiteral("Diferencias.Rpt"), parent);
}

} // namespace sorteval
