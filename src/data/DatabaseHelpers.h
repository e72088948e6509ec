#pragma once

#include "data/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace sorteval {

// True when the query yields no row (does not lose the first row).
bool SinRegistros(Query& rows);
// True when the value is null or only blanks.
bool EstaVacio(const QVariant& value);
// The items LlenoCombo puts in a list: the first column alone for a one-column row, else the
// first column, "-" and the second. Runs on TablesDatabase().
QStringList comboItems(const QString& select);
// Runs create, a statement that makes table; when a table of that name exists already it is
// dropped and the statement runs again, all in one transaction. Throws DbError.
void recreateTable(Database& db, const QString& table, const QString& create);

} // namespace sorteval
