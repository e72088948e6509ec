#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <span>
#include <string_view>

namespace sorteval {

// One column of a table of the local database: what creates it, how long a text written to it
// may be, and whether it is stored in upper case whatever was typed.
struct TableColumn {
    std::string_view name;
    // 0: a number (Double); otherwise a text of at most this many characters.
    int width = 0;
    bool upperCase = false;

    constexpr bool isText() const { return width > 0; }
    QString columnName() const;
};

// The informed subjects of a period, in the order of the table. The table is created from
// this list, the entry window's fields take their lengths from it, the entry writes the
// upper-case columns in upper case and the filing writer selects it.
inline constexpr TableColumn ObligadosColumns[] = {
    {"CUIT"},
    {"Periodo", 4},
    {"Denominacion", 30, true},
    {"NumeroDocumento"},
    {"Calle", 30, true},
    {"NroPuerta", 6},
    {"Piso", 5},
    {"Dpto", 5},
    {"Sector", 5},
    {"Torre", 5},
    {"Manzana", 5},
    {"CodigoPostal", 8, true},
    {"Localidad", 30, true},
    {"Partido", 50, true},
    {"Provincia"},
};

// The commissions paid, in the order of the table.
inline constexpr TableColumn ComisionesColumns[] = {
    {"CUIT"}, {"Periodo", 4}, {"MesPago", 6}, {"NumeroDocumento"}, {"CodigoJuego"}, {"Importe"},
};

// The position of the column called name; a name the table does not have stops the build.
template <std::size_t N>
consteval int columnIndex(const TableColumn (&table)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].name == name)
            return int(i);
    }
    throw "the table has no column of that name";
}

template <std::size_t N>
consteval TableColumn columnOf(const TableColumn (&table)[N], std::string_view name) {
    return table[columnIndex(table, name)];
}

// "CREATE TABLE table (...)": numbers as Double defaulting to 0, texts as Text(width)
// defaulting to the empty text, so a row given only some columns is complete.
QString createTableSql(const QString& table, std::span<const TableColumn> columns);
// The names joined by ", ", for a SELECT that lists every column in the table's order.
QString columnList(std::span<const TableColumn> columns);

// One column of a row to write and the value it gets.
struct ColumnValue {
    std::string_view column;
    QVariant value;
};
// value as column stores it: a text in upper case for an upper-case column, anything else as
// it is. An empty text is bound as the zero-length text, never as null.
ColumnValue storedValue(const TableColumn& column, const QVariant& value);

// The statements that write one row of table with values; SQL text holds only the column
// names, values are bound. insertRow returns the new row's rowid.
qint64 insertRow(Database& db, const QString& table, const QList<ColumnValue>& values);
void updateRow(Database& db, const QString& table, const QVariant& rowid,
               const QList<ColumnValue>& values);

} // namespace sorteval
