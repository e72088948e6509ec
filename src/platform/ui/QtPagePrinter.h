#pragma once

#include "platform/DrawnPage.h"

#include <memory>

namespace sorteval {

// A print queue of the system (Qt PrintSupport, CUPS on Linux) as a page device, the default one
// for an empty name; nullptr when there is no such queue.
std::unique_ptr<PagePrinter> queuePrinter(const QString& name);
// A PDF file with its fonts embedded, written under a temporary name in the same folder and
// renamed to path only when the document has ended well.
std::unique_ptr<PagePrinter> pdfFilePrinter(const QString& path);

} // namespace sorteval
