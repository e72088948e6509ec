#pragma once

#include "platform/DrawnPage.h"

#include <memory>

namespace sorteval {

// The system's default print queue (Qt PrintSupport, CUPS on Linux) as a page device; nullptr
// when the machine has no default queue.
std::unique_ptr<PagePrinter> defaultQueuePrinter();
// A PDF file with its fonts embedded, written under a temporary name in the same folder and
// renamed to path only when the document has ended well.
std::unique_ptr<PagePrinter> pdfFilePrinter(const QString& path);

} // namespace sorteval
