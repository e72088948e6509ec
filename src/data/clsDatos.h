#pragma once

#include <QString>

namespace sorteval {

// Data services: saved queries, the version record, the name memory of informed subjects and
// the province letters. One instance for the whole run (dataServices()).
class Database;

// One row more in verDB_EXE, and every row set to this program's version. Throws DbError.
void recordVersion(Database& local);

// Makes the three saved queries in the new file attached to `db` as `schema`, which has none.
// Throws DbError.
void createSavedQueries(Database& db, const QString& schema);
// The statement that makes the name memory, Informados, as its services make it.
QString nameMemoryTableSql();

class clsDatos {
public:
    // Rebuilds ConsultaObligagos, ConsultaComisiones and ConsultaTotal on AppFolder's
    // DALMOR.MDB, through LocalDatabase() (opened when it is not yet, and left open).
    void ArmoConsultas();
    QString getVersion();
    QString getInformados(const QString& cuit);
    void setInformados(const QString& cuit, const QString& name);
    QString getLetraProvincia(const QString& code);
};

clsDatos& dataServices();

} // namespace sorteval
