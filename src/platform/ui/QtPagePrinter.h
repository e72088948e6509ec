#pragma once

#include "platform/DrawnPage.h"
#include "platform/Interaction.h"

#include <memory>
#include <optional>

class QWidget;

namespace sorteval {

// A print queue of the system (Qt PrintSupport, CUPS on Linux) as a page device, the default one
// for an empty name; nullptr when there is no such queue.
std::unique_ptr<PagePrinter> queuePrinter(const QString& name);
// The system's print dialog on the default queue for a document of `pageCount` pages: the
// queue as the user set it up there, with the copies and the pages asked for; nullopt when the
// user cancels.
std::optional<PrintRequest> printDialog(int pageCount, QWidget* parent);
// A PDF file with its fonts embedded, written under a temporary name in the same folder and
// renamed to path only when the document has ended well.
std::unique_ptr<PagePrinter> pdfFilePrinter(const QString& path);

} // namespace sorteval
