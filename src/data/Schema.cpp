#include "data/Schema.h"

#include "app/session/Config.h"
#include "app/session/FileNames.h"
#include "app/session/SessionContext.h"
#include "data/TableColumns.h"

#include <QFile>
#include <QFileInfo>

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

void createTables(Database& db) {
    for (const QString& sql : tables())
        db.execute(sql);
}

} // namespace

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
    if (QFile::rename(partial, path))
        return;
    QFile::remove(partial);
    // Another copy of the program may have made it meanwhile; that one is complete too.
    if (!QFileInfo::exists(path))
        throw DbError(
            DbErrorNumber::CannotOpen,
            QStringLiteral("No se puede crear el archivo de base de datos '%1'.").arg(path));
}

void CreoBaseDeDatos() {
    createDatabaseFile(session().AppFolder + LocalDatabaseFile, createTables);
}

Database AbroBase(const QString& path) {
    return Database::open(path, config().connectText());
}

} // namespace sorteval
