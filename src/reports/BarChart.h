#pragma once

#include "platform/DrawnPage.h"
#include "reports/ReportDefinition.h"

#include <QList>
#include <QStringList>

namespace sorteval {

class Database;

// What a chart draws, read from its table: whole cents by category and series.
struct ChartFigures {
    QStringList categories;     // the report's own, then the others in the order the rows name them
    QStringList series;         // in the order of their texts
    QList<QList<qint64>> cents; // cents[category][series]

    qint64 categoryTotal(qsizetype at) const;
    qint64 seriesTotal(qsizetype at) const;
    qint64 total() const;
};

// The chart's rows, each amount rounded to the whole cents the table prints of it (centsOf)
// once and added as cents. Throws DbError, also for an amount that has no such cents.
ChartFigures readChartFigures(Database& data, const ReportChart& chart);

// The colour of a series, 0xRRGGBB: dark and light in turn, so neighbours differ in grey too.
quint32 seriesColor(qsizetype series);

// Adds the chart to the page: origin is the top left of the printable area, pointSize the
// report's text size.
void drawChart(DrawnPage& page, const ReportChart& chart, const ChartFigures& figures,
               const QPointF& origin, double pointSize);

} // namespace sorteval
