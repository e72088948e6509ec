/*
 * Finds where a printout goes, the default printer or a PDF the user chooses, and words the
 * message told afterwards. The `pdf` path in the destination carries that choice from
 * textPrinterOrPdf() to printedText().
 */
#include "reports/PrintDestination.h"

#include "platform/CellPrinter.h"
#include "session/UserFolders.h"

#include <QDir>

namespace sorteval {

QString askPdfPath(const QString& title) {
    QString path =
        interaction().saveFileName(QStringLiteral("Guardar PDF"),
                                   proposedPath(DialogPurpose::Pdf, title, QStringLiteral(".pdf")),
                                   QStringLiteral("Documentos PDF (*.pdf)"));
    if (path.isEmpty())
        return {};
    // The check ignores case: "informe.PDF" stays as it is, "informe" becomes "informe.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    rememberFileFolder(DialogPurpose::Pdf, path);
    return path;
}

QString offerPdfInstead(const QString& title) {
    const Reply reply = interaction().message(
        MessageIcon::Question, QStringLiteral("ATENCION"),
        QStringLiteral("No hay una impresora disponible. ¿Desea guardar el reporte como PDF?"),
        MessageButtons::YesNo);
    return reply == Reply::Yes ? askPdfPath(title) : QString();
}

TextDestination textPrinterOrPdf(const QString& title) {
    if (std::unique_ptr<TextPrinter> printer = interaction().defaultPrinter())
        return {std::move(printer), {}};
    const QString pdf = offerPdfInstead(title);
    if (pdf.isEmpty())
        return {};
    std::unique_ptr<PagePrinter> file = interaction().pdfFile(pdf);
    // A file that cannot be had gives the same empty destination as a user who declined, so
    // callers test the printer and not the path.
    if (!file)
        return {};
    return {std::make_unique<CellPrinter>(std::move(file)), pdf};
}

QString pdfSavedText(const QString& path) {
    return QStringLiteral("El reporte se guardó en ") + QDir::toNativeSeparators(path);
}

// Ask only for a destination that had a printer: an empty one has no path either and would be
// reported as printed.
QString printedText(const TextDestination& destination) {
    if (!destination.pdf.isEmpty())
        return pdfSavedText(destination.pdf);
    return QStringLiteral("La impresión finalizó correctamente.");
}

} // namespace sorteval
