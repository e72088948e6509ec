/*
 * Turns a JSON report file into a checked ReportDefinition and works out the page geometry that
 * follows from it. readDefinition loads the bytes and hands them to parse, which fills the
 * definition section by section through small typed readers. These throw Invalid on a value they
 * refuse, and readDefinition turns that into a result code. Checks that compare several sections,
 * such as the placeholder names and the room left for rows, run last, when all they need has been
 * read.
 */
#include "reports/ReportDefinition.h"

#include "reports/ReportCodes.h"
#include "reports/ReportFormulas.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace sorteval {

namespace {

// Any fault of the file's content; the reader turns it into the invalid-file code.
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key gives the fallback, or a refusal when required. A key that is present must hold a
// number of 0 or more, so null or a quoted "5" is refused and never replaced by the fallback. Zero
// passes, so callers that cannot work with it test for it themselves.
double number(const QJsonObject& object, const char* key, double fallback, bool required = false) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        if (required)
            throw Invalid(key);
        return fallback;
    }
    if (!value.isDouble() || value.toDouble() < 0)
        throw Invalid(key);
    return value.toDouble();
}

// An absent key reads as an empty text, so callers cannot tell the two apart.
QString text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isUndefined() && !value.isString())
        throw Invalid(key);
    return value.toString();
}

Qt::Alignment alignment(const QJsonObject& object) {
    const QString name = text(object, "align");
    if (name.isEmpty() || name == QLatin1String("left"))
        return Qt::AlignLeft;
    if (name == QLatin1String("right"))
        return Qt::AlignRight;
    if (name == QLatin1String("center"))
        return Qt::AlignHCenter;
    throw Invalid("align");
}

QJsonArray array(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isUndefined() && !value.isArray())
        throw Invalid(key);
    return value.toArray();
}

// toObject would turn a stray number or text into an empty object; testing first makes it a fault
// of the file.
QJsonObject objectAt(const QJsonValue& value) {
    if (!value.isObject())
        throw Invalid("element");
    return value.toObject();
}

ReportItem element(const QJsonObject& object) {
    ReportItem item;
    item.text = text(object, "text");
    item.label = text(object, "label");
    // Only the width must be given. Required asks for the key, not for a size, so a width of 0
    // passes here.
    item.box = QRectF(number(object, "x", 0), number(object, "y", 0),
                      number(object, "width", 0, true), number(object, "height", 5));
    item.alignment = alignment(object);
    item.pointSize = number(object, "size", 0);
    item.minPointSize = number(object, "minSize", 0);
    // toBool gives false for anything but a JSON boolean, so "bold": 1 leaves the text plain
    // without refusing the file.
    item.bold = object.value(QLatin1String("bold")).toBool();
    item.frame = object.value(QLatin1String("frame")).toBool();
    return item;
}

QList<ReportItem> elements(const QJsonObject& object, const char* key) {
    QList<ReportItem> result;
    for (const QJsonValue& value : array(object, key))
        result.append(element(objectAt(value)));
    return result;
}

// An empty name is no identifier, so a missing key is refused too: whatever is read through here
// is mandatory.
QString identifier(const QJsonObject& object, const char* key) {
    const QString name = text(object, key);
    if (!isIdentifier(name))
        throw Invalid(key);
    return name;
}

QStringList identifiers(const QJsonObject& object, const char* key) {
    QStringList names;
    for (const QJsonValue& value : array(object, key)) {
        // toString gives an empty text for a value that is not a string, so this one test refuses
        // wrong types as well as bad names.
        if (!isIdentifier(value.toString()))
            throw Invalid(key);
        names.append(value.toString());
    }
    return names;
}

void readRows(const QJsonObject& rows, ReportDefinition& report) {
    report.source = identifier(rows, "source");
    report.order = identifiers(rows, "order");
    report.rowsTop = number(rows, "top", 0);
    report.rowHeight = number(rows, "height", 5);
    for (const QJsonValue& value : array(rows, "columns")) {
        const QJsonObject column = objectAt(value);
        report.columns.append({text(column, "heading"), identifier(column, "field"),
                               number(column, "width", 0, true), alignment(column),
                               text(column, "format"), column.value(QLatin1String("wrap")).toBool(),
                               number(column, "minSize", 0)});
    }
    // rowsPerPage divides by the row height, so 0 has to be refused here, before parse calls it.
    if (report.columns.isEmpty() || report.rowHeight <= 0)
        throw Invalid("columns");
}

ReportChart readChart(const QJsonObject& chart) {
    ReportChart read;
    read.source = identifier(chart, "source");
    // Read only when the key is there, because identifier refuses an empty name. Leaving the key
    // out is the way to have no filter; "filter": "" makes the file invalid.
    if (chart.contains(QLatin1String("filter")))
        read.filter = identifier(chart, "filter");
    read.category = identifier(chart, "category");
    read.series = identifier(chart, "series");
    read.value = identifier(chart, "value");
    read.order = identifiers(chart, "order");
    // Categories are values to match and show, not column names, so any string is accepted.
    for (const QJsonValue& value : array(chart, "categories")) {
        if (!value.isString())
            throw Invalid("categories");
        read.categories.append(value.toString());
    }
    read.title = text(chart, "title");
    read.totalLabel = text(chart, "total");
    read.format = text(chart, "format");
    read.box = QRectF(number(chart, "x", 0), number(chart, "y", 0), number(chart, "width", 0, true),
                      number(chart, "height", 0, true));
    // A rectangle is empty when either side is 0, which number lets through.
    if (read.box.isEmpty())
        throw Invalid("chart");
    return read;
}

// Every {Name} of the templates must be a formula of the report or a name of the system.
void checkNames(const ReportDefinition& report) {
    // Matches a pair of braces with none inside. "{}" captures an empty name, which is never known
    // and so is refused; a lone "{" matches nothing and stays plain text.
    static const QRegularExpression placeholder(QStringLiteral("\\{([^{}]*)\\}"));
    const QStringList known = report.formulas + systemNames();
    for (const QList<ReportItem>* band : {&report.items, &report.footer}) {
        for (const ReportItem& item : *band) {
            for (const QRegularExpressionMatch& match : placeholder.globalMatch(item.text)) {
                // The comparison minds case: {Fecha} is known, {fecha} makes the file invalid.
                if (!known.contains(match.captured(1)))
                    throw Invalid("placeholder");
            }
        }
    }
}

ReportDefinition parse(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw Invalid("json");
    const QJsonObject root = document.object();
    ReportDefinition report;
    // A page that is missing, or is not an object, reads as an empty object and so takes all the
    // defaults.
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    report.pageSize = QSizeF(number(page, "width", 210), number(page, "height", 297));
    report.margin = number(page, "margin", 12);
    report.pointSize = number(page, "size", 9);
    report.formulas = identifiers(root, "formulas");
    report.items = elements(root, "items");
    report.footer = elements(root, "footer");
    // The key's presence decides, so "rows": null is refused by objectAt instead of counting as a
    // report without rows.
    if (root.contains(QLatin1String("rows")))
        readRows(objectAt(root.value(QLatin1String("rows"))), report);
    if (root.contains(QLatin1String("chart")))
        report.chart = readChart(objectAt(root.value(QLatin1String("chart"))));
    checkNames(report);
    // Margins that meet leave nothing to print on: a page 210 wide with a margin of 105 has a
    // printable width of 0.
    if (report.printable().isEmpty() || (report.hasRows() && report.rowsPerPage() < 1))
        throw Invalid("page");
    // A chart off the page would be cut where nobody sees it.
    if (report.chart && !QRectF(QPointF(), report.printable().size()).contains(report.chart->box))
        throw Invalid("chart");
    return report;
}

} // namespace

QStringList systemNames() {
    return {QStringLiteral("Fecha"), QStringLiteral("Pagina"), QStringLiteral("Paginas"),
            QStringLiteral("Filas")};
}

// In page coordinates. With the default 210 x 297 page and margin of 12 it starts at (12, 12) and
// measures 186 x 273.
QRectF ReportDefinition::printable() const {
    return QRectF(margin, margin, pageSize.width() - 2 * margin, pageSize.height() - 2 * margin);
}

// The lowest edge of the footer items, not the sum of their heights: boxes ending at 7 and at 10
// give 10. Without a footer it is 0.
double ReportDefinition::footerHeight() const {
    double height = 0;
    for (const ReportItem& item : footer)
        height = qMax(height, item.box.bottom());
    return height;
}

int ReportDefinition::rowsPerPage() const {
    const double bottom = printable().bottom() - footerHeight();
    // On the default page with no footer, rows top 0 and row height 5, the bottom is 285 and the
    // first row starts at 17, so 268 / 5 = 53.6 gives 53 rows. The small addition keeps a quotient
    // that rounding left just under a whole number from losing a row.
    const double rows = std::floor((bottom - firstRowTop()) / rowHeight + 1e-9);
    // A row height a hand-edited file makes minute gives more rows than an int holds; the
    // conversion of such a double is undefined, so it counts as a page where no row fits.
    return rows >= 1 && rows <= std::numeric_limits<int>::max() ? int(rows) : 0;
}

DefinitionReading readDefinition(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {std::nullopt, ReportCode::ReporteInexistente};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, ReportCode::NoSePudoAbrir};
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure. Without this test a read cut short would
    // be reported as invalid content.
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, ReportCode::NoSePudoAbrir};
    // Only Invalid is caught; running out of memory, for one, passes up to the engine, which has
    // its own code for it.
    try {
        return {parse(bytes), 0};
    } catch (const Invalid&) {
        return {std::nullopt, ReportCode::ArchivoIncorrecto};
    }
}

} // namespace sorteval
