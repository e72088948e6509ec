/*
 * Lays a report out as drawn pages. The constructor fixes the row and page counts once; after that
 * each page is built from its furniture (items, footer, headings, and the chart on the first page)
 * and then one line of cells per row. Rows come either from the handed rows or from a SELECT on
 * the source table, and both give their values in the order of the definition's columns, because
 * cells are matched to columns by position. Single pages are cut out by offset, while a full run
 * over the table carries one query through the pages.
 */
#include "reports/LaidOutReport.h"

#include "data/Database.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "reports/ReportRows.h"

#include <QRegularExpression>

namespace sorteval {

namespace {

// The blank kept on each side of a cell's text, in millimetres.
constexpr double CellPadding = 0.8;

} // namespace

LaidOutReport::LaidOutReport(ReportDefinition definition, QHash<QString, QString> values,
                             std::shared_ptr<Database> data, std::shared_ptr<ReportRows> handed,
                             QDateTime when)
    : m_definition(std::move(definition))
    , m_values(std::move(values))
    , m_data(std::move(data))
    , m_handed(std::move(handed)) {
    // Inserting replaces an entry of the same name, so a formula the caller called Fecha gives way
    // to the run's date; Filas and Paginas below do the same.
    m_values.insert(QStringLiteral("Fecha"), dateText(when.date()));
    if (m_definition.hasRows()) {
        m_rows = m_handed
                     ? m_handed->count()
                     : m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + m_definition.source)
                           .toLongLong();
        const qint64 perPage = m_definition.rowsPerPage();
        // Rounds up: with 50 rows to a page, 101 rows give (101 + 49) / 50 = 3 pages and 100 give
        // 2. No rows would give 0, raised to 1 so that an empty report still has a page with its
        // headings. rowsPerPage() must be at least 1 here.
        m_pages = int(qMax<qint64>(1, (m_rows + perPage - 1) / perPage));
    }
    if (m_definition.chart)
        m_chart = readChartFigures(*m_data, *m_definition.chart);
    // Set last because both counts must be final; a report without rows shows 0 and 1.
    m_values.insert(QStringLiteral("Filas"), QString::number(m_rows));
    m_values.insert(QStringLiteral("Paginas"), QString::number(m_pages));
}

QString LaidOutReport::fieldText(const QVariant& value, const QString& format) {
    // Null is tested before the format, so a missing value leaves its cell blank whatever the
    // column's format is.
    if (value.isNull())
        return {};
    if (!format.isEmpty())
        return Format(value, format);
    return value.toString();
}

// Built only from names the report file's reader accepted as plain identifiers.
QString LaidOutReport::selectText() const {
    QStringList fields;
    for (const ReportColumn& column : m_definition.columns)
        fields << column.field;
    // Pages are cut out with LIMIT and OFFSET, which needs a stated order; without one the engine
    // may return rows in a different order for each page.
    const QString order =
        m_definition.order.isEmpty() ? QStringLiteral("rowid") : m_definition.order.join(u',');
    return QStringLiteral("SELECT ") + fields.join(u',') + QStringLiteral(" FROM ") +
           m_definition.source + QStringLiteral(" ORDER BY ") + order;
}

// Replaces each {name} in one pass: "Hoja {Pagina} de {Paginas}" at index 0 of 3 pages becomes
// "Hoja 1 de 3". Pagina comes from the index, as it differs by page, and the rest from m_values;
// an unknown name leaves nothing in its place. Inserted values are not scanned again, so braces
// inside them print as they are.
QString LaidOutReport::filled(const QString& text, int index) const {
    static const QRegularExpression placeholder(QStringLiteral("\\{([^{}]*)\\}"));
    QString result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        result += text.mid(last, match.capturedStart() - last);
        const QString name = match.captured(1);
        result +=
            name == QLatin1String("Pagina") ? QString::number(index + 1) : m_values.value(name);
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

// Item boxes are relative to an origin, the printable area's corner or the footer's, and become
// page positions here. A point size of 0 or less means the report's own.
PageText LaidOutReport::placed(const ReportItem& item, const QPointF& origin, int index) const {
    PageText text;
    text.box = item.box.translated(origin);
    text.text = filled(item.text, index);
    text.pointSize = item.pointSize > 0 ? item.pointSize : m_definition.pointSize;
    text.minPointSize = item.minPointSize;
    text.bold = item.bold;
    text.alignment = item.alignment | Qt::AlignVCenter;
    return text;
}

// Everything on a page but its rows. page() and forEachPage() start from it and add the rows on
// top.
DrawnPage LaidOutReport::furniture(int index) const {
    DrawnPage page;
    page.size = m_definition.pageSize;
    const QRectF area = m_definition.printable();
    // Footer items measure from the top of the footer band, which ends at the bottom of the
    // printable area.
    const QPointF footerOrigin(area.left(), area.bottom() - m_definition.footerHeight());
    for (const ReportItem& item : m_definition.items) {
        if (item.frame)
            page.frames.append(item.box.translated(area.topLeft()));
        if (!item.label.isEmpty()) {
            // A labelled box is split in two copies of the item: the label takes the top 40 % at
            // three quarters of the text size, the value the 60 % below. A box 10 mm high gives 4
            // mm to the label and starts the value 4 mm down.
            ReportItem caption = item;
            caption.text = item.label;
            caption.alignment = Qt::AlignLeft;
            caption.bold = false;
            caption.pointSize =
                0.75 * (item.pointSize > 0 ? item.pointSize : m_definition.pointSize);
            caption.box = QRectF(item.box.left() + CellPadding, item.box.top(),
                                 item.box.width() - 2 * CellPadding, item.box.height() * 0.4);
            page.texts.append(placed(caption, area.topLeft(), index));
            ReportItem value = item;
            value.box =
                QRectF(item.box.left() + CellPadding, item.box.top() + item.box.height() * 0.4,
                       item.box.width() - 2 * CellPadding, item.box.height() * 0.6);
            page.texts.append(placed(value, area.topLeft(), index));
        } else if (item.frame) {
            // Inside its frame the text keeps off the lines, as a labelled box's does.
            ReportItem inside = item;
            inside.box = item.box.adjusted(CellPadding, 0, -CellPadding, 0);
            page.texts.append(placed(inside, area.topLeft(), index));
        } else {
            page.texts.append(placed(item, area.topLeft(), index));
        }
    }
    for (const ReportItem& item : m_definition.footer)
        page.texts.append(placed(item, footerOrigin, index));
    // m_chart is filled only when the definition has a chart, so testing it covers both
    // dereferences.
    if (m_chart && index == 0)
        drawChart(page, *m_definition.chart, *m_chart, area.topLeft(), m_definition.pointSize);
    if (!m_definition.hasRows())
        return page;
    const double top = m_definition.headingsTop();
    double x = area.left();
    for (const ReportColumn& column : m_definition.columns) {
        PageText heading;
        heading.box =
            QRectF(x + CellPadding, top, column.width - 2 * CellPadding, m_definition.rowHeight);
        heading.text = column.heading;
        heading.pointSize = m_definition.pointSize;
        heading.bold = true;
        heading.alignment = column.alignment | Qt::AlignVCenter;
        page.texts.append(heading);
        x += column.width;
    }
    // By now x has passed every column, so the rule ends at the right edge of the last one and not
    // at the printable area's.
    const double under = m_definition.firstRowTop();
    page.lines.append(QLineF(area.left(), under, x, under));
    return page;
}

// Draws one row at `line`, counted from 0 under the headings. A list shorter than the columns
// gives invalid values for the rest, which fieldText() turns into blank cells.
void LaidOutReport::addRow(DrawnPage& page, int line, const QVariantList& values) const {
    const QRectF area = m_definition.printable();
    const double top = m_definition.firstRowTop() + m_definition.rowHeight * line;
    double x = area.left();
    for (qsizetype i = 0; i < m_definition.columns.size(); ++i) {
        const ReportColumn& column = m_definition.columns[i];
        PageText cell;
        cell.box =
            QRectF(x + CellPadding, top, column.width - 2 * CellPadding, m_definition.rowHeight);
        cell.text = fieldText(values.value(i), column.format);
        cell.pointSize = m_definition.pointSize;
        cell.wrap = column.wrap;
        cell.minPointSize = column.minPointSize;
        cell.alignment = column.alignment | Qt::AlignVCenter;
        page.texts.append(cell);
        x += column.width;
    }
}

namespace {

QVariantList rowValues(const Query& rows) {
    QVariantList values;
    for (int i = 0; i < rows.columnCount(); ++i)
        values.append(rows.value(i));
    return values;
}

} // namespace

// Uses the same top and left as addRow(), over all columns and without the cell padding. The two
// must change together or the box no longer lies on the drawn row.
QRectF LaidOutReport::rowBox(int line) const {
    double width = 0;
    for (const ReportColumn& column : m_definition.columns)
        width += column.width;
    return QRectF(m_definition.printable().left(),
                  m_definition.firstRowTop() + m_definition.rowHeight * line, width,
                  m_definition.rowHeight);
}

// Columns are looked up by name because the handed rows may keep theirs in another order than the
// report.
void LaidOutReport::forHandedRows(qint64 first, qint64 count,
                                  const std::function<void(const QVariantList&)>& sink) const {
    QStringList fields;
    for (const ReportColumn& column : m_definition.columns)
        fields << column.field;
    m_handed->read(first, count, m_handed->columnsOf(fields), sink);
}

// An index past the last row gives an empty list.
QVariantList LaidOutReport::row(qint64 index) const {
    if (m_handed) {
        QVariantList found;
        forHandedRows(index, 1, [&found](const QVariantList& values) { found = values; });
        return found;
    }
    Query rows = m_data->query(selectText() + QStringLiteral(" LIMIT 1 OFFSET ?"), {index});
    return rows.next() ? rowValues(rows) : QVariantList();
}

DrawnPage LaidOutReport::page(int index) const {
    DrawnPage result = furniture(index);
    if (!m_definition.hasRows())
        return result;
    const int perPage = m_definition.rowsPerPage();
    int line = 0;
    if (m_handed) {
        // The index is widened before the product, so a far page's offset cannot overflow an int.
        // Page index 2 with 50 rows to a page starts at row 100.
        forHandedRows(qint64(index) * perPage, perPage,
                      [&](const QVariantList& values) { addRow(result, line++, values); });
        return result;
    }
    Query rows = m_data->query(selectText() + QStringLiteral(" LIMIT ? OFFSET ?"),
                               {perPage, qint64(index) * perPage});
    while (rows.next())
        addRow(result, line++, rowValues(rows));
    return result;
}

void LaidOutReport::forEachPage(const std::function<bool(const DrawnPage&)>& sink) const {
    if (!m_definition.hasRows()) {
        // The sink's answer is not needed, as no page follows this one.
        sink(furniture(0));
        return;
    }
    if (m_handed) {
        for (int index = 0; index < m_pages; ++index) {
            if (!sink(page(index)))
                return;
        }
        return;
    }
    const int perPage = m_definition.rowsPerPage();
    // One query for the whole run: asking page by page would make the engine step over all earlier
    // rows again for each OFFSET.
    Query rows = m_data->query(selectText());
    for (int index = 0; index < m_pages; ++index) {
        DrawnPage current = furniture(index);
        // The line count must be tested before rows.next(). The other way round, the call that
        // ends a full page would already have taken the next page's first row, and that row would
        // be lost.
        for (int line = 0; line < perPage && rows.next(); ++line)
            addRow(current, line, rowValues(rows));
        if (!sink(current))
            return;
    }
}

} // namespace sorteval
