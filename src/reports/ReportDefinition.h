#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace sorteval {

// A text placed on every page: a template where {Name} stands for a formula's value or one of
// the names every report knows (Fecha, Pagina, Paginas, Filas). Millimetres from the top left
// of its band.
struct ReportItem {
    QString text;
    QString label; // a small caption at the top of a framed box
    QRectF box;
    Qt::Alignment alignment = Qt::AlignLeft;
    double pointSize = 0;    // 0: the report's size
    double minPointSize = 0; // shrinks down to it to fit its box whole; 0: never shrinks
    bool bold = false;
    bool frame = false;
};

struct ReportColumn {
    QString heading;
    QString field;
    double width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format; // a number mask; empty: the value as it is
    // A text too long for one line goes on in more within the row, shrinking down to
    // minPointSize when they do not hold it.
    bool wrap = false;
    double minPointSize = 0;
};

// A bar chart drawn on the first page: a bar across for each category (a month), made of the
// amounts of its series (the games) laid end to end, each in its colour, the bar's total at its
// end; under the bars each series' colour with its total, and the whole total. The bars read
// the rows of the source table where the filter column is not 0, so a table that lists totals
// beside its detail draws only the detail; every amount is taken in whole cents, as the table
// shows it, so each bar adds to the total the table prints.
struct ReportChart {
    QString source;
    QString filter; // a column; empty: every row
    QString category;
    QString series;
    QString value;
    QStringList order;      // the order the rows are read in; empty: the order they were stored
    QStringList categories; // drawn in this order even without rows; others follow as they come
    QString title;
    QString totalLabel; // before the whole total
    QString format;     // the totals' number mask
    QRectF box;         // from the top left of the printable area
};

// A report file, read and checked. A report with a source lists that table's rows under column
// headings, a fixed number of rows a page; one without is a single page of its items (a form).
struct ReportDefinition {
    QSizeF pageSize{210, 297};
    double margin = 12;
    double pointSize = 9;
    QStringList formulas;
    QList<ReportItem> items;  // from the top of the printable area
    QList<ReportItem> footer; // from the top of the footer band, at the bottom
    QString source;
    QStringList order; // empty: the order the rows were stored in
    double rowsTop = 0;
    double rowHeight = 5;
    QList<ReportColumn> columns;
    std::optional<ReportChart> chart;

    bool hasRows() const { return !source.isEmpty(); }
    // A listing or a chart: the report reads the data file.
    bool readsData() const { return hasRows() || chart.has_value(); }
    QRectF printable() const;
    double footerHeight() const;
    // Where the column headings go, and the rows under them.
    double headingsTop() const { return margin + rowsTop; }
    double firstRowTop() const { return headingsTop() + rowHeight; }
    // 0 when no row fits, or more than an int counts (a file the reader refuses).
    int rowsPerPage() const;
};

// The names a template may use besides the report's formulas.
QStringList systemNames();

struct DefinitionReading {
    std::optional<ReportDefinition> definicion;
    int error = 0; // 20504 missing, 20525 unreadable, 20507 not a valid report
};

DefinitionReading readDefinition(const QString& path);

} // namespace sorteval
