#pragma once

#include "platform/DrawnPage.h"
#include "reports/BarChart.h"
#include "reports/ReportDefinition.h"

#include <QDateTime>
#include <QHash>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace sorteval {

class Database;
class ReportRows;

// One run of a report, laid out: its file, the formulas' values and the count of its rows. Rows
// have a fixed height, so the pages follow from the count; a page reads its own rows when it
// is asked for, and a printout passes over the rows once, so no run holds more than a page.
class LaidOutReport {
public:
    // The rows come from `handed` when it is given (the source table's rows, handed before the
    // table is made), otherwise from the source table in `data`. data may be null for a report
    // without rows or chart, or whose rows are handed and that has no chart. A chart's figures
    // are read here, once. Throws DbError.
    LaidOutReport(ReportDefinition definition, QHash<QString, QString> values,
                  std::shared_ptr<Database> data, std::shared_ptr<ReportRows> handed,
                  QDateTime when);

    int pageCount() const { return m_pages; }
    qint64 rowCount() const { return m_rows; }
    QSizeF pageSize() const { return m_definition.pageSize; }

    bool hasRows() const { return m_definition.hasRows(); }
    int rowsPerPage() const { return m_definition.rowsPerPage(); }
    // Where row `line` of a page (from 0) is drawn, in millimetres from the page's top left.
    QRectF rowBox(int line) const;
    // The values of row `index` (from 0) of the whole report, in its columns' order. Throws
    // DbError.
    QVariantList row(qint64 index) const;

    // Page index (from 0) with its rows. Throws DbError.
    DrawnPage page(int index) const;
    // Every page in order, in one pass over the rows; stops early when sink returns false.
    // Throws DbError.
    void forEachPage(const std::function<bool(const DrawnPage&)>& sink) const;

    // The text a row's value shows in a column.
    static QString fieldText(const QVariant& value, const QString& format);

private:
    QString selectText() const;
    // Rows first to first + count (as many as there are) of the handed rows, in the columns'
    // order.
    void forHandedRows(qint64 first, qint64 count,
                       const std::function<void(const QVariantList&)>& sink) const;
    DrawnPage furniture(int index) const;
    void addRow(DrawnPage& page, int line, const QVariantList& values) const;
    QString filled(const QString& text, int index) const;
    PageText placed(const ReportItem& item, const QPointF& origin, int index) const;

    ReportDefinition m_definition;
    QHash<QString, QString> m_values;
    std::shared_ptr<Database> m_data;
    std::shared_ptr<ReportRows> m_handed;
    std::optional<ChartFigures> m_chart;
    qint64 m_rows = 0;
    int m_pages = 1;
};

} // namespace sorteval
