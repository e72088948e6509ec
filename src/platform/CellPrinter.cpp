#include "platform/CellPrinter.h"

#include <cmath>

namespace sorteval {

namespace {

constexpr double MillimetresPerPoint = 25.4 / 72;
// The advance of every character of the fixed-pitch font, in ems (DejaVu Sans Mono).
constexpr double FixedPitchAdvance = 0.602;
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

int CellPrinter::charactersPerLine() const {
    const double cell = m_pointSize * MillimetresPerPoint * FixedPitchAdvance;
    return int(std::floor((A4.width() - 2 * Margin) / cell));
}

double CellPrinter::lineHeight() const {
    return m_pointSize * MillimetresPerPoint * LineSpacing;
}

int CellPrinter::linesPerPage() const {
    return int(std::floor((A4.height() - 2 * Margin) / lineHeight()));
}

void CellPrinter::setBold(bool bold) {
    m_bold = bold;
}

void CellPrinter::setPointSize(double points) {
    m_pointSize = points;
}

void CellPrinter::makeRoom() {
    if (m_line >= linesPerPage())
        flushPage();
}

void CellPrinter::printRule() {
    makeRoom();
    const double top = Margin + lineHeight() * m_line++;
    m_page.lines.append(QLineF(Margin, top, A4.width() - Margin, top));
}

void CellPrinter::printLine(const QString& line) {
    makeRoom();
    const double height = lineHeight();
    PageText text;
    text.box = QRectF(Margin, Margin + height * m_line++, A4.width() - 2 * Margin, height);
    text.text = line.left(charactersPerLine());
    text.pointSize = m_pointSize;
    text.bold = m_bold;
    text.fixedPitch = true;
    m_page.texts.append(text);
}

void CellPrinter::newPage() {
    flushPage();
}

void CellPrinter::flushPage() {
    if (!m_failed && !m_device->printPage(m_page))
        m_failed = true;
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
