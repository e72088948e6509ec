/*
 * Gathers the helpers that callers use around a report run: showing an engine error, clearing
 * formulas, heading a text listing and exporting the import errors as CSV. They act on the shared
 * engine, the local database and the program's clock, and keep no state of their own.
 */
#include "reports/ReportRoutines.h"

#include "data/Connections.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Interaction.h"
#include "reports/ReportCodes.h"
#include "reports/ReportEngine.h"
#include "session/Messages.h"

namespace sorteval {

// A code without a text, as reportErrorText defines it, shows nothing.
void errores(int pError) {
    const QString text = reportErrorText(pError);
    if (!text.isEmpty())
        MensajeError(text);
}

// The last slot n is included, so 25 clears all 26. A larger n reaches a slot that does not exist,
// and the next run then fails.
void LimpioFormulas(int n) {
    for (int slot = 0; slot <= n; ++slot)
        Listado().setFormula(slot, QString());
    Listado().setSelectionFormula(QString());
}

QString systemTitle() {
    return QStringLiteral("Sorteval ");
}

void printHeadingLines(TextPrinter& printer, const QString& title, const QString& subtitle,
                       int page, int at) {
    const auto withRightText = [at](const QString& text, const QString& right) {
        // Pads or cuts the text to exactly at characters, so the right part starts in the same
        // column on both lines.
        return text.leftJustified(at, u' ', true) + right;
    };
    printer.printLine(
        withRightText(title, QStringLiteral("Página: ") + Format(page, QStringLiteral("#,###"))));
    printer.printLine(withRightText(subtitle, dateText(clock().today())));
}

ListingTitles errorListingTitles(const QString& cArchivo) {
    if (!cArchivo.isEmpty())
        return {QStringLiteral("Listado de errores de importación"),
                QStringLiteral("Reporte de ERRORES detectados en el archivo a importar ") +
                    cArchivo};
    return {QStringLiteral("Listado de errores de generación"),
            QStringLiteral("Reporte de ERRORES detectados en la generación.")};
}

namespace {

// Quotes only when needed: a;"b" becomes "a;""b""".
QString csvField(const QString& value) {
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\n') &&
        !value.contains(u'\r'))
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QString exportErrors(const QString& path) {
    Query rows = LocalDatabase().query(
        QStringLiteral("SELECT NREG_ERR, DESC_ERR FROM tblErrores ORDER BY rowid"));
    AtomicFile file(path);
    // The mark lets spreadsheet programs recognise the text as UTF-8 and show the accents
    // correctly.
    const QByteArray byteOrderMark("\xEF\xBB\xBF");
    if (!file.open() ||
        !file.write(byteOrderMark + QStringLiteral("Registro;Descripción\r\n").toUtf8()))
        return file.failure();
    while (rows.next()) {
        const QString line = QString::number(rows.value(0).toLongLong()) + u';' +
                             csvField(rows.value(1).toString()) + QStringLiteral("\r\n");
        if (!file.write(line.toUtf8()))
            return file.failure();
    }
    if (!file.commit())
        return file.failure();
    return {};
}

} // namespace sorteval
