/*
 * Paints drawn pages onto a print queue or into a PDF file through one shared QPainter. The calls
 * go begin, printPage for each sheet, then end; a page is refused while no painting is active. A
 * document dropped before its end is aborted or cancelled by the destructor. printDialog lets the
 * user set up a queue and returns that same queue with the copies and page ranges chosen.
 */
#include "platform/ui/QtPagePrinter.h"

#include "platform/Files.h"
#include "platform/ui/PagePainting.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace sorteval {

namespace {

// Qt wants the paper upright with the orientation apart: 297 x 210 mm becomes a 210 x 297 sheet in
// landscape, and a square stays portrait. The margins are zero, so positions count from the edge
// of the paper.
QPageLayout fullPage(const QSizeF& size) {
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

// What both devices share: one painter over the document, a new sheet before every page but
// the first.
class PaintedPages : public PagePrinter {
public:
    bool printPage(const DrawnPage& page) override {
        if (!m_painter.isActive())
            return false;
        // Beginning the painter already opens the first sheet, so only later pages ask for a new
        // one.
        if (m_pages++ > 0 && !device().newPage()) {
            m_error = QStringLiteral("No se pudo empezar una página nueva.");
            return false;
        }
        paintPage(m_painter, page);
        return true;
    }
    QString errorString() const override { return m_error; }

protected:
    // Asked for at each use rather than stored, since the PDF writer does not exist until begin.
    virtual QPagedPaintDevice& device() = 0;
    bool startPainting() {
        if (m_painter.begin(&device()))
            return true;
        m_error = QStringLiteral("No se pudo iniciar el documento.");
        return false;
    }
    // Counts as success when nothing was being painted, so a destructor can call it after end.
    bool endPainting() { return !m_painter.isActive() || m_painter.end(); }

    // The base class is destroyed after the members of the derived one, so the painter would
    // outlive its device; each derived destructor therefore ends the painting first.
    QPainter m_painter;
    QString m_error;
    int m_pages = 0;
};

class QueuePrinter : public PaintedPages {
public:
    explicit QueuePrinter(const QPrinterInfo& queue)
        : m_printer(queue, QPrinter::HighResolution) {}
    // For the print dialog to set up.
    QPrinter& printer() { return m_printer; }
    // A document left unfinished (a failure half way) is withdrawn, not sent in part.
    ~QueuePrinter() override {
        if (m_painter.isActive()) {
            // The abort comes before the painter ends, because ending it first would complete the
            // document.
            m_printer.abort();
            endPainting();
        }
    }

    bool begin(const QString& documentName, const QSizeF& pageSize, int copies) override {
        // Name, layout and copies must be in place before the painter begins, which starts the
        // document with them.
        m_printer.setDocName(documentName);
        m_printer.setFullPage(true);
        m_printer.setPageLayout(fullPage(pageSize));
        m_printer.setCopyCount(qMax(1, copies));
        return startPainting();
    }
    bool end() override {
        const bool ended = endPainting();
        // The painter can end well on a printer that is in error, so both are checked.
        if (!ended || m_printer.printerState() == QPrinter::Error) {
            m_error = QStringLiteral("La impresora rechazó el trabajo.");
            return false;
        }
        return true;
    }

private:
    QPagedPaintDevice& device() override { return m_printer; }
    QPrinter m_printer;
};

class PdfPrinter : public PaintedPages {
public:
    explicit PdfPrinter(const QString& path)
        : m_file(path) {}
    ~PdfPrinter() override {
        // The painter goes first, while its writer and file still exist. After a good commit the
        // file is closed and there is nothing to cancel; otherwise whatever stood at the path
        // stays as it was.
        endPainting();
        if (m_file.isOpen())
            m_file.cancelWriting();
    }

    bool begin(const QString& documentName, const QSizeF& pageSize, int) override {
        if (!m_file.open(QIODevice::WriteOnly) || !makePrivate(m_file)) {
            m_error = m_file.errorString();
            return false;
        }
        m_writer = std::make_unique<QPdfWriter>(&m_file);
        m_writer->setTitle(documentName);
        m_writer->setCreator(QStringLiteral("Sorteval"));
        m_writer->setResolution(300);
        m_writer->setPageLayout(fullPage(pageSize));
        return startPainting();
    }
    bool end() override {
        const bool ended = endPainting();
        // The writer goes before the commit because it writes to the file that commit closes and
        // renames. After a failed painting there is no commit, and the destructor cancels the
        // file.
        m_writer.reset();
        if (!ended || !m_file.commit()) {
            m_error = m_file.errorString();
            return false;
        }
        // The save file renamed itself into place; the folder keeps that rename too.
        syncFolder(QFileInfo(m_file.fileName()).absolutePath());
        return true;
    }

private:
    QPagedPaintDevice& device() override { return *m_writer; }
    QSaveFile m_file;
    // Declared after the file it writes to, so it is destroyed before it.
    std::unique_ptr<QPdfWriter> m_writer;
};

} // namespace

std::unique_ptr<PagePrinter> queuePrinter(const QString& name) {
    const QPrinterInfo queue =
        name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    // Covers both an unknown name and a system with no default queue.
    if (queue.isNull())
        return nullptr;
    return std::make_unique<QueuePrinter>(queue);
}

std::optional<PrintRequest> printDialog(int pageCount, QWidget* parent) {
    // Shared because the request carries this very printer, with the settings the dialog made on
    // it.
    auto queue = std::make_shared<QueuePrinter>(QPrinterInfo::defaultPrinter());
    QPrinter& printer = queue->printer();
    QPrintDialog dialog(&printer, parent);
    // The viewer saves a PDF with a button of its own; a selection or a current page means
    // nothing to a report.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, qMax(1, pageCount));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintRequest request{queue, qMax(1, printer.copyCount()), {}};
    // The pages stay empty unless the user asked for a range; "1-3,5" gives the pairs {1, 3} and
    // {5, 5}.
    if (printer.printRange() == QPrinter::PageRange) {
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
            request.pages.append({range.from, range.to});
    }
    return request;
}

// Nothing is opened on disk until begin, so a bad path shows up there.
std::unique_ptr<PagePrinter> pdfFilePrinter(const QString& path) {
    return std::make_unique<PdfPrinter>(path);
}

} // namespace sorteval
