/*
 * Turns lines of characters into positioned texts on an A4 page and hands each full page to the
 * device. begin comes first, then the printing calls, which add to m_page at row m_line, then end,
 * which sends what is left. A failed begin or page is remembered in m_failed: later pages are no
 * longer sent, and end reports it.
 */
#include "platform/CellPrinter.h"

#include <cmath>

namespace sorteval {

namespace {

constexpr double MillimetresPerPoint = 25.4 / 72;
// The advance of every character of the fixed-pitch font, in ems (DejaVu Sans Mono, 0.602),
// with 2% to spare: a device rounds the font to its whole pixels, which makes the characters
// up to that much wider (7 points at 1200 dots an inch: 117 pixels for 116.7), and a line
// counted without it runs off the page.
constexpr double FixedPitchAdvance = 0.602 * 1.02;
constexpr double LineSpacing = 1.2;
constexpr double Margin = 15;
const QSizeF A4(210, 297);

} // namespace

CellPrinter::CellPrinter(std::unique_ptr<PagePrinter> device, double pointSize)
    : m_device(std::move(device))
    , m_pointSize(pointSize) {
    m_page.size = A4;
}

bool CellPrinter::begin(const QString& documentName) {
    m_failed = !m_device->begin(documentName, A4, 1);
    return !m_failed;
}

double CellPrinter::cellWidth(double points) const {
    return points * MillimetresPerPoint * FixedPitchAdvance;
}

int CellPrinter::charactersPerLine() const {
    // At 10 points a character takes 10 × 0.3528 × 0.614 = 2.166 mm, so the 180 mm between the
    // margins hold 83.
    return int(std::floor((A4.width() - 2 * Margin) / cellWidth(m_pointSize)));
}

double CellPrinter::lineHeight() const {
    return m_pointSize * MillimetresPerPoint * LineSpacing;
}

int CellPrinter::linesPerPage() const {
    // At 10 points a line is 4.233 mm high, and the 267 mm between the margins hold 63.
    return int(std::floor((A4.height() - 2 * Margin) / lineHeight()));
}

void CellPrinter::setBold(bool bold) {
    m_bold = bold;
}

void CellPrinter::setPointSize(double points) {
    m_pointSize = points;
}

void CellPrinter::makeRoom() {
    // The page goes out only when another line needs room, so a listing that ends exactly on the
    // last line leaves no blank page behind.
    if (m_line >= linesPerPage())
        flushPage();
}

void CellPrinter::printRule() {
    makeRoom();
    const double top = Margin + lineHeight() * m_line++;
    m_page.lines.append(QLineF(Margin, top, A4.width() - Margin, top));
}

PageText CellPrinter::cellText(const QString& text, double left, double width,
                               double points) const {
    PageText cell;
    cell.box = QRectF(left, Margin + lineHeight() * m_line, width, lineHeight());
    cell.text = text;
    cell.pointSize = points;
    cell.bold = m_bold;
    cell.fixedPitch = true;
    return cell;
}

void CellPrinter::printLine(const QString& line) {
    makeRoom();
    m_page.texts.append(
        cellText(line.left(charactersPerLine()), Margin, A4.width() - 2 * Margin, m_pointSize));
    ++m_line;
}

void CellPrinter::printWithRemark(const QString& cells, const QString& remark, double points) {
    makeRoom();
    const QString shown = cells.left(charactersPerLine());
    // The remark starts where the shown cells end: after 40 characters at 10 points, at 15 + 40 ×
    // 2.166 = 101.6 mm, with 93.4 mm left to the margin.
    const double remarkLeft = Margin + shown.size() * cellWidth(m_pointSize);
    m_page.texts.append(cellText(shown, Margin, remarkLeft - Margin, m_pointSize));
    PageText after = cellText(remark, remarkLeft, A4.width() - Margin - remarkLeft, points);
    after.minPointSize = 4;
    m_page.texts.append(after);
    ++m_line;
}

void CellPrinter::newPage() {
    flushPage();
}

void CellPrinter::flushPage() {
    if (!m_failed && !m_device->printPage(m_page))
        m_failed = true;
    // Cleared even after a failure, so callers can go on printing without the page growing.
    m_page.texts.clear();
    m_page.lines.clear();
    m_line = 0;
}

bool CellPrinter::end() {
    if (m_line > 0)
        flushPage();
    const bool ended = m_device->end();
    return ended && !m_failed;
}

QString CellPrinter::errorString() const {
    return m_device->errorString();
}

} // namespace sorteval
