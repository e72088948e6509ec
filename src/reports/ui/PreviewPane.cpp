/*
 * Stacks the sheets of a laid-out report in one scrolled column, paints those in view and, when
 * rows can be opened, keeps one row marked. Measures come from m_zoom and the screen's resolution
 * through pagePixels, and sheetRect subtracts the scroll position; painting and mouse hits share
 * them and so agree. After a change of m_zoom, updateScrollBars has to run before scrolling to a
 * page. paintEvent gets its drawings from cachedPage, which reads from the report what it does not
 * hold. The row methods use m_report unchecked and need at least one row, so their callers test
 * choosesRows first.
 */
#include "reports/ui/PreviewPane.h"

#include "platform/Failure.h"
#include "platform/ui/PagePainting.h"
#include "reports/LaidOutReport.h"
#include "session/Guard.h"
#include "session/Messages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace sorteval {

namespace {

constexpr int Gap = 12;
constexpr int LabelHeight = 22;
constexpr int CachedPages = 6;
constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 4;
constexpr double ZoomStep = 1.25;

} // namespace

PreviewPane::PreviewPane(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_pagina(new QLabel(this)) {
    setObjectName(QStringLiteral("VistaPrevia"));
    setFocusPolicy(Qt::StrongFocus);
    // The label is a child of the pane, not of the viewport, and lies in this top margin, so
    // scrolling does not move it.
    setViewportMargins(0, LabelHeight, 0, 0);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    m_pagina->setObjectName(QStringLiteral("lblPagina"));
    m_pagina->setAlignment(Qt::AlignCenter);
}

void PreviewPane::showReport(std::shared_ptr<const LaidOutReport> report, const QString&,
                             const QRect& area) {
    if (area.isValid())
        setGeometry(area);
    m_report = std::move(report);
    // The mark keeps its row when a report is shown again, pulled back if the new one is shorter:
    // row 40 becomes 29 in a report of 30 rows.
    m_fila = m_report ? qBound<qint64>(0, m_fila, qMax<qint64>(0, m_report->rowCount() - 1)) : 0;
    m_cache.clear();
    m_readFailed = false;
    if (m_fitWidth)
        m_zoom = widthZoom();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    updatePageLabel();
    viewport()->update();
}

QSize PreviewPane::pagePixels() const {
    if (!m_report)
        return {};
    // Page sizes are in millimetres: at 96 dots an inch and zoom 1, a 210 x 297 page is 794 x 1123
    // pixels.
    const double dotsPerMm = logicalDpiX() / 25.4 * m_zoom;
    const QSizeF size = m_report->pageSize();
    return QSize(int(std::lround(size.width() * dotsPerMm)),
                 int(std::lround(size.height() * dotsPerMm)));
}

int PreviewPane::pageStride() const {
    return pagePixels().height() + Gap;
}

double PreviewPane::widthZoom() const {
    if (!m_report)
        return 1;
    const double pageWidth = m_report->pageSize().width() * logicalDpiX() / 25.4;
    return qBound(MinZoom, (viewport()->width() - 2 * Gap) / pageWidth, MaxZoom);
}

int PreviewPane::currentPage() const {
    if (!m_report)
        return 0;
    // At the end of the scroll the last page is in view, though it cannot reach the top.
    const QScrollBar* bar = verticalScrollBar();
    // Without the test for a maximum above 0, a report that fits whole in the view would count its
    // last page as current, not its first.
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        return m_report->pageCount() - 1;
    // A page becomes current a third of a stride before it reaches the top: with a stride of 1135,
    // page 1 (from 0) starts at scroll value 757.
    return qBound(0, (verticalScrollBar()->value() + pageStride() / 3) / pageStride(),
                  m_report->pageCount() - 1);
}

QString PreviewPane::pageText() const {
    if (!m_report)
        return {};
    return QStringLiteral("Página %1 de %2").arg(currentPage() + 1).arg(m_report->pageCount());
}

void PreviewPane::updatePageLabel() {
    const QString indicacion = choosesRows() ? QStringLiteral("   —   ") + m_indicacion : QString();
    m_pagina->setText(pageText() + indicacion);
}

void PreviewPane::setRowOpener(RowOpener abro, const QString& indicacion) {
    m_abro = std::move(abro);
    m_indicacion = indicacion;
    updatePageLabel();
    viewport()->update();
}

bool PreviewPane::choosesRows() const {
    return m_abro && m_report && m_report->hasRows() && m_report->rowCount() > 0;
}

QRect PreviewPane::sheetRect(int index) const {
    const QSize page = pagePixels();
    const int left =
        qMax(Gap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    return QRect(left, Gap + index * pageStride() - verticalScrollBar()->value(), page.width(),
                 page.height());
}

QRect PreviewPane::rowRect(qint64 row) const {
    const int perPage = m_report->rowsPerPage();
    const QRectF mm = m_report->rowBox(int(row % perPage));
    const double dotsPerMm = logicalDpiX() / 25.4 * m_zoom;
    const QPoint corner = sheetRect(int(row / perPage)).topLeft();
    return QRectF(corner.x() + mm.x() * dotsPerMm, corner.y() + mm.y() * dotsPerMm,
                  mm.width() * dotsPerMm, mm.height() * dotsPerMm)
        .toAlignedRect();
}

QRect PreviewPane::currentRowRect() const {
    return choosesRows() ? rowRect(m_fila) : QRect();
}

// The row drawn under the point, -1 off every row.
qint64 PreviewPane::rowAt(const QPoint& point) const {
    const int perPage = m_report->rowsPerPage();
    // A band of one stride holds the gap above a sheet and the sheet itself, so the division finds
    // the one page the point can be on.
    const int page = qBound(0, (point.y() + verticalScrollBar()->value()) / pageStride(),
                            m_report->pageCount() - 1);
    for (int line = 0; line < perPage; ++line) {
        const qint64 row = qint64(page) * perPage + line;
        if (row >= m_report->rowCount())
            break;
        if (rowRect(row).contains(point))
            return row;
    }
    return -1;
}

// Moves the mark and scrolls no more than it takes to show the row whole.
void PreviewPane::setCurrentRow(qint64 row) {
    m_fila = qBound<qint64>(0, row, m_report->rowCount() - 1);
    const QRect place = rowRect(m_fila);
    QScrollBar* bar = verticalScrollBar();
    // Gap is left beyond the row: a top at -30 scrolls back 42, which puts the row 12 pixels below
    // the edge.
    if (place.top() < 0)
        bar->setValue(bar->value() + place.top() - Gap);
    else if (place.bottom() > viewport()->height())
        bar->setValue(bar->value() + place.bottom() - viewport()->height() + Gap);
    updatePageLabel();
    viewport()->update();
}

// True when the key was used. Moves past either end are bounded by setCurrentRow; stepping by a
// page's worth of rows keeps the mark on the same line of the next or previous page.
bool PreviewPane::keyMovesRow(int key) {
    const qint64 perPage = m_report->rowsPerPage();
    switch (key) {
    case Qt::Key_Up:
        setCurrentRow(m_fila - 1);
        return true;
    case Qt::Key_Down:
        setCurrentRow(m_fila + 1);
        return true;
    case Qt::Key_PageUp:
        setCurrentRow(m_fila - perPage);
        return true;
    case Qt::Key_PageDown:
        setCurrentRow(m_fila + perPage);
        return true;
    case Qt::Key_Home:
        setCurrentRow(0);
        return true;
    case Qt::Key_End:
        setCurrentRow(m_report->rowCount() - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openCurrentRow();
        return true;
    default:
        return false;
    }
}

// Runs from a key or mouse event: whatever the row's window throws ends here, told.
void PreviewPane::openCurrentRow() {
    guarded([this] {
        const QVariantList valores = m_report->row(m_fila);
        if (!valores.isEmpty())
            m_abro(valores);
    });
}

void PreviewPane::mousePressEvent(QMouseEvent* event) {
    if (!choosesRows())
        return QAbstractScrollArea::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    if (const qint64 row = rowAt(event->position().toPoint()); row >= 0)
        setCurrentRow(row);
    event->accept();
}

void PreviewPane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!choosesRows())
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const qint64 row = rowAt(event->position().toPoint());
    if (row >= 0) {
        setCurrentRow(row);
        openCurrentRow();
    }
    event->accept();
}

void PreviewPane::updateScrollBars() {
    if (!m_report)
        return;
    const QSize page = pagePixels();
    // Taken in 64 bits, then cut to what the bar's int can hold. Three pages of stride 1135 make
    // 3417 pixels with the last Gap; a viewport 800 high leaves a maximum of 2617.
    const qint64 total = qint64(m_report->pageCount()) * pageStride() + Gap;
    verticalScrollBar()->setRange(
        0, int(qBound(qint64(0), total - viewport()->height(), qint64(INT_MAX))));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(qMax(1, page.height() / 20));
    horizontalScrollBar()->setRange(0, qMax(0, page.width() + 2 * Gap - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(qMax(1, page.width() / 20));
}

void PreviewPane::setZoom(double zoom) {
    // Read before the zoom changes, since the same scroll value means another page at another
    // stride.
    const int page = currentPage();
    m_zoom = qBound(MinZoom, zoom, MaxZoom);
    updateScrollBars();
    goToPage(page);
    viewport()->update();
}

void PreviewPane::goToPage(int page) {
    if (!m_report)
        return;
    // The bar cuts the value to its maximum, so the last page may stop short of the top. The label
    // is updated separately because an unchanged value scrolls nothing.
    verticalScrollBar()->setValue(qBound(0, page, m_report->pageCount() - 1) * pageStride());
    updatePageLabel();
}

// Keeps the most recently used page first. The pointer is good only until the next call, which may
// reorder or drop entries. After a failed read, pages already held are still given, but nothing
// more is read until showReport clears m_readFailed.
const DrawnPage* PreviewPane::cachedPage(int index) {
    for (qsizetype i = 0; i < m_cache.size(); ++i) {
        if (m_cache[i].first == index) {
            m_cache.move(i, 0);
            return &m_cache.front().second;
        }
    }
    if (m_readFailed)
        return nullptr;
    const std::optional<Failure> failure = caught([&] {
        m_cache.prepend({index, m_report->page(index)});
    });
    if (failure) {
        // Reported once, after the paint: no box may open inside it.
        m_readFailed = true;
        // The failure is copied into the call, as the local one is gone by then; with `this` as
        // context, nothing runs if the pane is destroyed first.
        QTimer::singleShot(0, this, [told = *failure] { showFailure(told); });
        return nullptr;
    }
    if (m_cache.size() > CachedPages)
        m_cache.removeLast();
    return &m_cache.front().second;
}

void PreviewPane::paintEvent(QPaintEvent*) {
    if (!m_report)
        return;
    QPainter painter(viewport());
    const int top = verticalScrollBar()->value();
    const int first = top / pageStride();
    const int last = qMin(m_report->pageCount() - 1, (top + viewport()->height()) / pageStride());
    for (int index = first; index <= last; ++index) {
        const QRect sheet = sheetRect(index);
        painter.fillRect(sheet, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));
        if (const DrawnPage* drawn = cachedPage(index)) {
            painter.save();
            painter.translate(sheet.topLeft());
            paintPage(painter, *drawn, m_zoom);
            painter.restore();
        }
    }
    if (choosesRows()) {
        QColor mark = palette().color(QPalette::Highlight);
        const QRect place = rowRect(m_fila);
        // The pen is made before the alpha is lowered; the fill then uses 50 of 255, so the row's
        // text shows through.
        painter.setPen(QPen(mark, hasFocus() ? 2 : 1));
        mark.setAlpha(50);
        painter.fillRect(place, mark);
        painter.drawRect(place.adjusted(0, 0, -1, -1));
    }
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_pagina->setGeometry(0, 0, width(), LabelHeight);
    if (m_fitWidth && m_report)
        m_zoom = widthZoom();
    updateScrollBars();
}

// Repaints the whole viewport instead of shifting pixels, because painting takes its positions
// from the scroll bars.
void PreviewPane::scrollContentsBy(int, int) {
    updatePageLabel();
    viewport()->update();
}

void PreviewPane::keyPressEvent(QKeyEvent* event) {
    if (!m_report)
        return QAbstractScrollArea::keyPressEvent(event);
    // The row's keys go first. Keys of the numeric keypad carry KeypadModifier, so it is ignored;
    // with Ctrl or Shift, Page Up/Down, Home and End fall through to the pages.
    if (choosesRows() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        keyMovesRow(event->key()))
        return;
    switch (event->key()) {
    case Qt::Key_PageDown:
        return goToPage(currentPage() + 1);
    case Qt::Key_PageUp:
        return goToPage(currentPage() - 1);
    case Qt::Key_Home:
        return goToPage(0);
    case Qt::Key_End:
        return goToPage(m_report->pageCount() - 1);
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // Otherwise the next resize would put the fitted zoom back.
        m_fitWidth = false;
        return setZoom(m_zoom * ZoomStep);
    case Qt::Key_Minus:
        m_fitWidth = false;
        return setZoom(m_zoom / ZoomStep);
    case Qt::Key_0:
    case Qt::Key_Asterisk:
        m_fitWidth = true;
        return setZoom(widthZoom());
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
}

void PreviewPane::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier) || !m_report)
        return QAbstractScrollArea::wheelEvent(event);
    m_fitWidth = false;
    setZoom(event->angleDelta().y() > 0 ? m_zoom * ZoomStep : m_zoom / ZoomStep);
    event->accept();
}

} // namespace sorteval
