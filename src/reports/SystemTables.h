#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sorteval {

class Database;

// The reference tables of the tables file the browser offers: those whose name begins with
// "TBL" (case ignored), by their name without those three letters, in the engine's order. A
// name that is not a plain identifier (letters, digits, "_") is left out: the names reach SQL.
// Throws DbError.
QStringList systemTables(Database& tables);

// The table behind a name as listed ("Provincias": "TblProvincias"). Throws DbError
// (InvalidArgument) for a name systemTables would not list, so nothing else reaches SQL.
QString tableName(const QString& listada);

// The rows of a listed table as the browser reads them: every column, by Codigo.
QString tableQuery(const QString& listada);

// A heading or value as the printout and the export write it: in the regional upper case
// (accented letters too: "Código" is "CÓDIGO"), without blanks at either end.
QString inUpperCase(const QString& text);

// A column of the grid a table is shown in: its heading and the field it shows.
struct TableGridColumn {
    QString titulo;
    QString campo;
};

// What a table window shows: the table by its name as listed and its grid's visible columns.
struct TableGrid {
    QString tabla;
    QList<TableGridColumn> columnas;
};

} // namespace sorteval
