/*
 * Draws a report's chart of stacked horizontal bars, one bar for each category and one coloured
 * piece for each series. readChartFigures first sums the table's rows into a grid of whole cents;
 * drawChart then lays out title, bars, key and grand total from those figures without touching the
 * database. Since amounts become cents once, row by row, the totals by category, by series and
 * overall agree.
 */
#include "reports/BarChart.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "platform/Format.h"
#include "reports/LaidOutReport.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sorteval {

namespace {

// Millimetres.
constexpr double LabelWidth = 9;
constexpr double TotalWidth = 26;
constexpr double Gap = 1.5;
constexpr double TitleHeight = 6;
constexpr double LineHeight = 4.5;
constexpr double KeySide = 3;
// Keeps a chart of few categories from stretching its bars over the whole box.
constexpr double MostRowHeight = 9;
// Of a category's row, what its bar takes.
constexpr double BarShare = 0.65;
constexpr int KeyColumns = 2;
// Points, against the report's size.
constexpr double SmallerText = 0.8;

// Built only from names the report file's reader accepted as plain identifiers.
QString selectText(const ReportChart& chart) {
    QString sql = QStringLiteral("SELECT ") + chart.category + u',' + chart.series + u',' +
                  chart.value + QStringLiteral(" FROM ") + chart.source;
    // A row whose filter column is 0 or NULL is left out, as a comparison with NULL is not true.
    if (!chart.filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + chart.filter + QStringLiteral(" <> 0");
    // The order matters: categories the report does not list take their places as the rows first
    // name them.
    return sql + QStringLiteral(" ORDER BY ") +
           (chart.order.isEmpty() ? QStringLiteral("rowid") : chart.order.join(u','));
}

// Gives the name's index, appending it when new, so any list kept in step with names must grow
// after the call.
qsizetype placeOf(QStringList& names, const QString& name) {
    qsizetype at = names.indexOf(name);
    if (at < 0) {
        names.append(name);
        at = names.size() - 1;
    }
    return at;
}

// An amount in the cents the report's table prints of it. One a bar cannot hold is refused as a
// table the chart cannot read.
qint64 chartCents(double amount) {
    const std::optional<qint64> cents = centsOf(amount);
    if (!cents)
        throw DbError(DbErrorNumber::TypeMismatch,
                      QStringLiteral("El importe %1 no cabe en el gráfico.").arg(amount));
    return *cents;
}

// Vertical centring is added here, so callers pass only the horizontal alignment.
PageText textAt(const QRectF& box, const QString& text, double pointSize,
                Qt::Alignment alignment = Qt::AlignLeft, bool bold = false) {
    PageText placed;
    placed.box = box;
    placed.text = text;
    placed.pointSize = pointSize;
    placed.bold = bold;
    placed.alignment = alignment | Qt::AlignVCenter;
    return placed;
}

QString amountText(qint64 cents, const QString& format) {
    return LaidOutReport::fieldText(double(cents) / 100, format);
}

// The key under the bars: each series' colour, its name and its total, in columns.
void drawKey(DrawnPage& page, const ChartFigures& figures, const QRectF& area,
             const QString& format, double pointSize) {
    const double width = area.width() / KeyColumns;
    for (qsizetype s = 0; s < figures.series.size(); ++s) {
        // The key fills row by row: series 3 falls in column 1 and row 1, half the width across
        // and 4.5 mm down.
        const QPointF at(area.left() + double(s % KeyColumns) * width,
                         area.top() + double(s / KeyColumns) * LineHeight);
        const double middle = at.y() + LineHeight / 2;
        page.boxes.append({QRectF(at.x(), middle - KeySide / 2, KeySide, KeySide), seriesColor(s)});
        const QRectF name(at.x() + KeySide + Gap, at.y(), width / 2 - KeySide - Gap, LineHeight);
        page.texts.append(textAt(name, figures.series[s], pointSize));
        // The total takes the right half of its column, less 3 mm that part it from the next one.
        const QRectF total(at.x() + width / 2, at.y(), width / 2 - 2 * Gap, LineHeight);
        page.texts.append(
            textAt(total, amountText(figures.seriesTotal(s), format), pointSize, Qt::AlignRight));
    }
}

} // namespace

qint64 ChartFigures::categoryTotal(qsizetype at) const {
    const QList<qint64>& row = cents[at];
    return std::accumulate(row.cbegin(), row.cend(), qint64(0));
}

// Relies on every row of cents having one entry for each series, zeros included, as
// readChartFigures builds them.
qint64 ChartFigures::seriesTotal(qsizetype at) const {
    qint64 sum = 0;
    for (const QList<qint64>& row : cents)
        sum += row[at];
    return sum;
}

qint64 ChartFigures::total() const {
    qint64 sum = 0;
    for (qsizetype c = 0; c < categories.size(); ++c)
        sum += categoryTotal(c);
    return sum;
}

ChartFigures readChartFigures(Database& data, const ReportChart& chart) {
    ChartFigures figures;
    // Starting from the report's own categories keeps their order and gives a row even to those
    // without data.
    figures.categories = chart.categories;
    // The sums grow with the categories and series, never with the rows.
    QList<QMap<QString, qint64>> sums(figures.categories.size());
    Query rows = data.query(selectText(chart));
    while (rows.next()) {
        const qsizetype category = placeOf(figures.categories, rows.value(0).toString());
        // Must follow placeOf, which may have added a category: with two listed, a new one gets
        // place 2 and sums needs a third entry.
        sums.resize(figures.categories.size());
        const QString series = rows.value(1).toString();
        placeOf(figures.series, series);
        // Summed under the series' name, not its place, because the places change when the names
        // are sorted below.
        sums[category][series] += chartCents(rows.value(2).toDouble());
    }
    std::sort(figures.series.begin(), figures.series.end());
    for (const QMap<QString, qint64>& category : sums) {
        QList<qint64> row;
        // A series missing from this category reads as 0, which keeps the grid rectangular.
        for (const QString& series : figures.series)
            row.append(category.value(series));
        figures.cents.append(row);
    }
    return figures;
}

quint32 seriesColor(qsizetype series) {
    static constexpr quint32 Colours[] = {0x1F4E79, 0xF4B183, 0x548235, 0xFFD966,
                                          0x7030A0, 0x9DC3E6, 0xC00000, 0xA9D18E,
                                          0x404040, 0xF8CBAD, 0x806000, 0xD9D9D9};
    // After twelve series the colours start again, so series 12 looks like series 0.
    return Colours[series % qsizetype(std::size(Colours))];
}

void drawChart(DrawnPage& page, const ReportChart& chart, const ChartFigures& figures,
               const QPointF& origin, double pointSize) {
    const QRectF area = chart.box.translated(origin);
    const double small = pointSize * SmallerText;
    double top = area.top();
    if (!chart.title.isEmpty()) {
        page.texts.append(textAt(QRectF(area.left(), top, area.width(), TitleHeight), chart.title,
                                 pointSize, Qt::AlignLeft, true));
        top += TitleHeight;
    }
    // An odd series still needs a line of its own: five series take three lines.
    const double keyRows = std::ceil(double(figures.series.size()) / KeyColumns);
    // Room kept under the bars for the gap, the key and the total line; with three key lines, 1.5
    // + 13.5 + 4.5 = 19.5 mm.
    const double below = Gap + keyRows * LineHeight + LineHeight;
    // At least one, so a chart without categories does not divide by zero.
    const qsizetype count = std::max<qsizetype>(1, figures.categories.size());
    // With 100 mm from top to bottom and 19.5 kept below, ten categories get 8.05 mm each; four
    // would get 20.1 and are held to 9.
    const double rowHeight = std::min(MostRowHeight, (area.bottom() - below - top) / double(count));
    const double barsLeft = area.left() + LabelWidth;
    const double barsWidth = area.width() - LabelWidth - TotalWidth - Gap;
    // The largest category total sets one scale for all the bars, so their lengths can be
    // compared.
    qint64 largest = 0;
    for (qsizetype c = 0; c < figures.categories.size(); ++c)
        largest = std::max(largest, figures.categoryTotal(c));
    for (qsizetype c = 0; c < figures.categories.size(); ++c) {
        const double rowTop = top + double(c) * rowHeight;
        const QRectF row(area.left(), rowTop, area.width(), rowHeight);
        page.texts.append(textAt(QRectF(row.left(), rowTop, LabelWidth - Gap, rowHeight),
                                 figures.categories[c], small));
        // Centres the bar in its row: in 9 mm the bar takes 5.85, with 1.575 above and below.
        const double barTop = rowTop + rowHeight * (1 - BarShare) / 2;
        double x = barsLeft;
        for (qsizetype s = 0; s < figures.series.size(); ++s) {
            const qint64 cents = figures.cents[c][s];
            // Zero and negative sums draw no piece, though they count in the printed totals; the
            // test on largest also avoids a division by zero.
            if (cents <= 0 || largest <= 0)
                continue;
            // With 120 mm for the bars and a largest total of 10000 cents, 2500 cents are 30 mm;
            // the next piece starts where this one ends.
            const double width = barsWidth * double(cents) / double(largest);
            page.boxes.append({QRectF(x, barTop, width, rowHeight * BarShare), seriesColor(s)});
            x += width;
        }
        page.texts.append(textAt(QRectF(row.right() - TotalWidth, rowTop, TotalWidth, rowHeight),
                                 amountText(figures.categoryTotal(c), chart.format), small,
                                 Qt::AlignRight));
    }
    // Uses count, so the axis is one row high even when there are no categories.
    const double barsBottom = top + double(count) * rowHeight;
    page.lines.append(QLineF(barsLeft, top, barsLeft, barsBottom));
    drawKey(page, figures,
            QRectF(area.left(), barsBottom + Gap, area.width(), keyRows * LineHeight), chart.format,
            small);
    page.texts.append(textAt(
        QRectF(area.left(), barsBottom + Gap + keyRows * LineHeight, area.width(), LineHeight),
        chart.totalLabel + QStringLiteral(" ") + amountText(figures.total(), chart.format),
        pointSize, Qt::AlignRight, true));
}

} // namespace sorteval
