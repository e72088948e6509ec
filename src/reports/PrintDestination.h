#pragma once

#include "platform/Interaction.h"

#include <QString>

#include <memory>

namespace sorteval {

// The "Guardar PDF" dialog, opened where the user last saved one and proposing `title` as the
// file's name: the chosen path, ending in ".pdf", or an empty text when the user cancels.
QString askPdfPath(const QString& title);

// With no print queue to take a printout: asks whether to save it as a PDF instead and, on
// Yes, for its file (askPdfPath). Empty when the user declines or cancels.
QString offerPdfInstead(const QString& title);

// What a printout of character cells goes to: the default queue's printer or, when the system
// has none and the user takes the PDF offered instead, a PDF file at `pdf`. No printer when
// the user declined.
struct TextDestination {
    std::unique_ptr<TextPrinter> printer;
    QString pdf;
};
TextDestination textPrinterOrPdf(const QString& title);

// What the user is told after a printout: printed, or saved as a PDF and where.
QString printedText(const TextDestination& destination);
QString pdfSavedText(const QString& path);

} // namespace sorteval
