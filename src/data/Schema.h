#pragma once

#include "data/Database.h"

#include <QString>

#include <functional>
#include <optional>

namespace sorteval {

// Creates session().AppFolder + "DALMOR.MDB" with its four tables. Built under a temporary
// name and renamed into place only when complete; an empty file of that name is replaced.
// Throws DbError.
void CreoBaseDeDatos();
// The four tables CreoBaseDeDatos makes, made in `db`, or in the file attached to it as
// `schema`. Throws DbError.
void createProgramTables(Database& db, const QString& schema = {});
// A "CREATE TABLE name ..." or "CREATE VIEW name ..." of ours made to create in the attached
// file `schema` (none: the main one).
QString inSchema(const QString& create, const QString& schema);
// Makes a new database file at path with what build puts in it. It is built under a temporary
// name and renamed into place only when build has finished, so a failure (rethrown) never
// leaves a file at path. A file already at path is kept unless it is empty.
void createDatabaseFile(const QString& path, const std::function<void(Database&)>& build);
// What `db` lacks of the tables CreoBaseDeDatos makes ("la tabla Obligados", "la columna
// Cabecera.Periodo"); nothing when it has every one of them, each a table (a view of that name
// does not count) with all its columns. Throws DbError.
std::optional<QString> missingSchemaPart(Database& db);
// Opens a database file with the configured password. Throws DbError.
Database AbroBase(const QString& path);
// The columns of `table` in `db`, or in the file attached to it as `schema`, in their order;
// none when there is no such table or view.
QStringList columnNamesOf(Database& db, const QString& table, const QString& schema = {});
// Whether `db` holds a table (not a view) of that name.
bool hasTable(Database& db, const QString& name);
// Opens LocalDatabase() on AppFolder's DALMOR.MDB unless it is open already. Start-up opens it
// for the saved queries and the main window's load goes on with that connection: each open
// derives the file's key again, the slowest step of a start. Throws DbError.
void openLocalDatabase();

} // namespace sorteval
