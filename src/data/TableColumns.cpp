/*
 * Turns the column lists of the local tables into SQL text and writes rows through it. Creation
 * and SELECT lists are built from TableColumn entries; inserts and updates take ColumnValue pairs,
 * which storedValue prepares. Names go into the text and values are bound, so both must keep the
 * same order.
 */
#include "data/TableColumns.h"

#include "platform/Clock.h"

#include <QStringList>

namespace sorteval {

namespace {

QString nameOf(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The width decides the type: {"MesPago", 6} gives "MesPago Text(6) DEFAULT ''" and {"Importe"}
// gives "Importe Double DEFAULT 0".
QString definitionOf(const TableColumn& column) {
    return column.isText()
               ? column.columnName() + QStringLiteral(" Text(%1) DEFAULT ''").arg(column.width)
               : column.columnName() + QStringLiteral(" Double DEFAULT 0");
}

// With " = ?" as after, CUIT and Periodo give "CUIT = ?, Periodo = ?", the SET list of an update;
// with an empty one, the column list of an insert.
QString namesOf(const QList<ColumnValue>& values, const QString& after) {
    QStringList names;
    for (const ColumnValue& v : values)
        names << nameOf(v.column) + after;
    return names.join(QStringLiteral(", "));
}

QVariantList boundValues(const QList<ColumnValue>& values) {
    QVariantList bound;
    for (const ColumnValue& v : values)
        bound << v.value;
    return bound;
}

} // namespace

QString TableColumn::columnName() const {
    return nameOf(name);
}

QString createTableSql(const QString& table, std::span<const TableColumn> columns) {
    QStringList definitions;
    for (const TableColumn& column : columns)
        definitions << definitionOf(column);
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") +
           definitions.join(QStringLiteral(", ")) + u')';
}

QString columnList(std::span<const TableColumn> columns) {
    QStringList names;
    for (const TableColumn& column : columns)
        names << column.columnName();
    return names.join(QStringLiteral(", "));
}

ColumnValue storedValue(const TableColumn& column, const QVariant& value) {
    if (!column.isText())
        return {column.name, value};
    // The width is not applied here: a longer text passes through uncut.
    const QString text = value.toString();
    return {column.name, column.upperCase ? regionalLocale().toUpper(text) : text};
}

qint64 insertRow(Database& db, const QString& table, const QList<ColumnValue>& values) {
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    db.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                   namesOf(values, QString()) + QStringLiteral(") VALUES (") +
                   marks.join(QStringLiteral(", ")) + u')',
               boundValues(values));
    // SQLite keeps this number per connection, so it must be read on db before another insert runs
    // there.
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void updateRow(Database& db, const QString& table, const QVariant& rowid,
               const QList<ColumnValue>& values) {
    QVariantList bound = boundValues(values);
    // The rowid goes last because its mark follows those of the SET list.
    bound << rowid;
    db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                   namesOf(values, QStringLiteral(" = ?")) + QStringLiteral(" WHERE rowid = ?"),
               bound);
}

} // namespace sorteval
