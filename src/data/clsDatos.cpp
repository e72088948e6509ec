/*
 * Keeps the saved queries, the version record and the memory of subjects' names in the local
 * database, and looks up province letters. ArmoConsultas opens the local connection if needed; the
 * version and name services use it as they find it, so it has to be open before them. The name
 * memory is created on demand, when a read or write finds its table missing. Failed lookups of
 * names and letters are shown to the user and end in an empty text.
 */
#include "data/clsDatos.h"

#include "data/Connections.h"
#include "data/DatabaseHelpers.h"
#include "data/References.h"
#include "data/Schema.h"
#include "platform/Clock.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/Messages.h"
#include "session/SessionContext.h"
#include "session/Version.h"

namespace sorteval {

namespace {

struct SavedQuery {
    const char* name;
    const char* sql;
};

// Read by the report files of the listings.
const SavedQuery SavedQueries[] = {
    {"ConsultaObligagos",
     "SELECT Denominacion, NumeroDocumento, Calle, NroPuerta, Piso, Dpto, Sector, Torre, "
     "Manzana, CodigoPostal, Localidad, Partido, Format(Provincia, '00') As Prov "
     "FROM tmpObligados Order By NumeroDocumento"},
    {"ConsultaComisiones",
     "SELECT MesPago, NumeroDocumento, Format(CodigoJuego,'000') As Cdgo, Importe, "
     "Format(NumeroDocumento, '00000000000') || MesPago || Format(CodigoJuego,'000') As Clave "
     "FROM tmpComisiones Order By NumeroDocumento, MesPago, Format(CodigoJuego,'000')"},
    // Clave is built as in ConsultaComisiones: adding the number to the month would make keys
    // of different rows collide.
    {"ConsultaTotal",
     "SELECT t1.NumeroDocumento, t1.Denominacion, t1.Calle, t1.NroPuerta, t1.Piso, t1.Dpto, "
     "t1.Sector, t1.Torre, t1.Manzana, t1.CodigoPostal, t1.Localidad, t1.Partido, "
     "Format(t1.Provincia, '00') As Prov, Format(t2.CodigoJuego, '000') As Cdgo, "
     "Right(t2.MesPago, 2) || '/' || Left(t2.MesPago, 4) AS Mes, t2.Importe, "
     "Format(t1.NumeroDocumento, '00000000000') || t2.MesPago || Format(t2.CodigoJuego, '000') "
     "As Clave "
     "FROM tmpObligados t1 INNER JOIN tmpComisiones t2 "
     "ON (t1.NumeroDocumento = t2.NumeroDocumento)"},
};

// CUIT has no unique constraint, so it is setInformados that avoids a second row for a number. The
// name services here use just CUIT and APYN_PRV.
const char* const CreateInformados =
    "CREATE TABLE Informados (CUIT Double, APYN_PRV TEXT(30), ACUM_PRV Double, CCOM_PRV Double)";

// Text that is not a number gives 0. An eleven-digit number is far below 2^53, so a double holds
// it exactly and comparing with == is sound.
double numberOf(const QString& text) {
    return text.trimmed().toDouble();
}

// The name memory is made the first time it is missing.
template <typename Step> void withNameMemory(Step step) {
    // The step may run twice, so it must be repeatable from its start. A failure of the second run
    // goes to the caller.
    try {
        step();
    } catch (const DbError& e) {
        if (e.number() != DbErrorNumber::TableNotFound &&
            e.number() != DbErrorNumber::OutputTableNotFound)
            throw;
        // A Transaction opened inside step has already been destroyed by the throw, so the table
        // is created outside it and the second run opens its own.
        LocalDatabase().execute(nameMemoryTableSql());
        step();
    }
}

void createSavedQuery(Database& db, const SavedQuery& query, const QString& schema = {}) {
    // With a schema x the text becomes "CREATE VIEW x.ConsultaTotal AS ..."; without one it stays
    // as built.
    db.execute(inSchema(QStringLiteral("CREATE VIEW %1 AS %2")
                            .arg(QLatin1String(query.name), QLatin1String(query.sql)),
                        schema));
}

} // namespace

QString nameMemoryTableSql() {
    return QString::fromLatin1(CreateInformados);
}

void createSavedQueries(Database& db, const QString& schema) {
    for (const SavedQuery& query : SavedQueries)
        createSavedQuery(db, query, schema);
}

void clsDatos::ArmoConsultas() {
    try {
        openLocalDatabase();
        Database& db = LocalDatabase();
        for (const SavedQuery& query : SavedQueries) {
            const QString name = QString::fromLatin1(query.name);
            // One unit per query: if the new view cannot be made, the drop is not committed and
            // the old view stays. A failure also ends the loop, leaving the queries after it
            // untouched and those before it rebuilt.
            Transaction unit(db);
            try {
                db.execute(QStringLiteral("DROP VIEW ") + name);
            } catch (const DbError& e) {
                // A view that is not there yet is no failure; this is the case of a new database.
                if (e.number() != DbErrorNumber::DropMissing)
                    throw;
            }
            createSavedQuery(db, query);
            unit.commit();
        }
    } catch (const DbError&) {
        // Start-up goes on; a missing saved query shows when a listing runs.
    }
}

void recordVersion(Database& local) {
    Transaction work(local);
    // The insert guarantees a row for the update to reach. Having no WHERE, the update gives older
    // rows the same version, so getVersion may read whichever comes first.
    local.execute(QStringLiteral("INSERT INTO verDB_EXE (version) values ('0')"));
    local.execute(QStringLiteral("UPDATE verDB_EXE SET version = ?"), {versionRecordText()});
    work.commit();
}

QString clsDatos::getVersion() {
    return LocalDatabase().scalar(QStringLiteral("SELECT version FROM verDB_EXE")).toString();
}

QString clsDatos::getInformados(const QString& cuit) {
    if (EstaVacio(cuit))
        return {};
    const double number = numberOf(cuit);
    // Compared as numbers, so surrounding blanks or leading zeros in cuit make no difference. The
    // informant and the agency are answered before the name memory is asked.
    if (number == session().InformantCuit)
        return session().InformantName.left(40);
    // The emptiness test comes first because an unset agency number would read as 0 and match a
    // cuit that also reads as 0.
    if (!EstaVacio(config().agencyCuit()) && number == numberOf(config().agencyCuit()))
        return QStringLiteral("Corvana ");
    QString name;
    try {
        withNameMemory([&] {
            name = LocalDatabase()
                       .scalar(QStringLiteral("SELECT APYN_PRV FROM Informados WHERE CUIT = ?"),
                               {number})
                       .toString();
        });
    } catch (const DbError& e) {
        showFailure(e.failure());
    }
    return name;
}

void clsDatos::setInformados(const QString& cuit, const QString& name) {
    // The leading 5 is looked for in the text as given, before any trimming; such numbers are
    // never remembered.
    if (cuit.startsWith(u'5') || EstaVacio(cuit))
        return;
    const double number = numberOf(cuit);
    const QString upper = regionalLocale().toUpper(name);
    try {
        withNameMemory([&] {
            Database& db = LocalDatabase();
            Transaction unit(db);
            db.execute(QStringLiteral("UPDATE Informados SET APYN_PRV = ? WHERE CUIT = ?"),
                       {upper, number});
            // SQLite counts a matched row as changed even when the name is the same, so 0 means
            // that the number has no row yet.
            if (db.changes() == 0)
                db.execute(QStringLiteral("INSERT INTO Informados (CUIT, APYN_PRV) VALUES (?, ?)"),
                           {number, upper});
            unit.commit();
        });
    } catch (const DbError& e) {
        showFailure(e.failure());
    }
}

QString clsDatos::getLetraProvincia(const QString& code) {
    if (EstaVacio(code))
        return {};
    // The copy in memory answers first; a code it does not know still goes to the database table.
    if (const InMemoryReferences* copia = InMemoryReferences::inForce()) {
        if (const std::optional<QString> provinceLetter = copia->provinceLetter(numberOf(code)))
            return *provinceLetter;
    }
    try {
        return TablesDatabase()
            .scalar(QStringLiteral("SELECT Letra FROM TblProvincias WHERE Codigo = ?"),
                    {numberOf(code)})
            .toString();
    } catch (const DbError& e) {
        showFailure(e.failure());
    }
    return {};
}

clsDatos& dataServices() {
    static clsDatos services;
    return services;
}

} // namespace sorteval
