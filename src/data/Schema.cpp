#include "data/Schema.h"

#include "data/Connections.h"
#include "data/TableColumns.h"
#include "platform/Files.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace sorteval {

namespace {

// Numbers default to 0 and texts to the empty text, so a row given only its key is complete.
QStringList tables() {
    return {
        QStringLiteral(
            "CREATE TABLE Cabecera (CUIT Double NOT NULL DEFAULT 0, Periodo Text(4) NOT NULL "
            "DEFAULT '', Secuencia Double NOT NULL DEFAULT 0, FechaGeneracion Text(8) DEFAULT '', "
            "SinMovimientos Text(1) DEFAULT '', "
            "CONSTRAINT PrimaryKey PRIMARY KEY (CUIT, Periodo, Secuencia))"),
        createTableSql(QStringLiteral("Obligados"), ObligadosColumns),
        createTableSql(QStringLiteral("Comisiones"), ComisionesColumns),
        QStringLiteral("CREATE TABLE verDB_EXE (version Text(7) DEFAULT '')"),
    };
}

// A file already at path is kept unless it is empty: a zero-byte file holds no data, and
// starting on it would leave a database without tables for ever. Replaced in one step.
bool renameIntoPlace(const QString& partial, const QString& path) {
    const QFileInfo target(path);
    if (target.exists() && target.size() == 0)
        return std::rename(QFile::encodeName(partial).constData(),
                           QFile::encodeName(path).constData()) == 0;
    return QFile::rename(partial, path);
}

} // namespace

void createProgramTables(Database& db, const QString& schema) {
    for (const QString& sql : tables())
        db.execute(inSchema(sql, schema));
}

QString inSchema(const QString& create, const QString& schema) {
    if (schema.isEmpty())
        return create;
    static const QRegularExpression name(QStringLiteral("^(CREATE (?:TABLE|VIEW) )"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString qualified = create;
    return qualified.replace(name, QStringLiteral("\\1") + schema + u'.');
}

QStringList columnNamesOf(Database& db, const QString& table, const QString& schema) {
    QStringList names;
    const QString qualifier = schema.isEmpty() ? QString() : schema + u'.';
    Query columns = db.query(QStringLiteral("PRAGMA %1table_info(%2)").arg(qualifier, table));
    while (columns.next())
        names << columns.value(QStringLiteral("name")).toString();
    return names;
}

bool hasTable(Database& db, const QString& name) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                    "name = ? COLLATE NOCASE"),
                     {name})
               .toInt() > 0;
}

std::optional<QString> missingSchemaPart(Database& db) {
    // The tables as the creation makes them, built where nothing is written.
    Database made = Database::create(QStringLiteral(":memory:"), config().connectText());
    createProgramTables(made);
    for (const QString& table : made.tableNames()) {
        if (!hasTable(db, table))
            return QStringLiteral("la tabla %1").arg(table);
        const QStringList found = columnNamesOf(db, table);
        for (const QString& column : columnNamesOf(made, table)) {
            if (!found.contains(column, Qt::CaseInsensitive))
                return QStringLiteral("la columna %1.%2").arg(table, column);
        }
    }
    return std::nullopt;
}

void createDatabaseFile(const QString& path, const std::function<void(Database&)>& build) {
    const QString partial = path + QStringLiteral(".nuevo");
    QFile::remove(partial);
    try {
        Database db = Database::create(partial, config().connectText());
        Transaction unit(db);
        build(db);
        unit.commit();
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (renameIntoPlace(partial, path)) {
        // The engine flushed the file at its commit; the rename lives in the folder.
        syncFolder(QFileInfo(path).absolutePath());
        return;
    }
    QFile::remove(partial);
    // Another copy of the program may have made it meanwhile; that one is complete too.
    if (QFileInfo(path).size() == 0)
        throw DbError(
            DbErrorNumber::CannotOpen,
            QStringLiteral("No se puede crear el archivo de base de datos '%1'.").arg(path));
}

void CreoBaseDeDatos() {
    createDatabaseFile(session().AppFolder + LocalDatabaseFile,
                       [](Database& db) { createProgramTables(db); });
}

Database AbroBase(const QString& path) {
    return Database::open(path, config().connectText());
}

void openLocalDatabase() {
    if (!LocalDatabase().isOpen())
        LocalDatabase() = AbroBase(session().AppFolder + LocalDatabaseFile);
}

} // namespace sorteval
