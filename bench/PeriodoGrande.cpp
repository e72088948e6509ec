/*
 * Builds the databases and the session state that the benches measure on. The steps share
 * session() and LocalDatabase(), so their order matters: a configuration is installed, the program
 * folder set, the database file created there and then opened, and only then can a period be
 * filled in. The rows are computed inside SQL from a counter, so the same sizes give the same data
 * on every run.
 */
#include "PeriodoGrande.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "periods/Periods.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include <QDir>
#include <QFile>

namespace sorteval {
namespace {

void insertHeader(Database& db) {
    // The CUIT and period are repeated as literals in the two inserts below and in
    // EligoPeriodoGrande(); they must change together, or the session's period no longer finds
    // these rows.
    db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, FechaGeneracion, "
                              "SinMovimientos) VALUES (30712345671, '2024', 0, '00000000', 'N')"));
}

// Agent i has the document 20000000000 + ((i * step) % subjects) * 7: a step of 1 keeps them in
// order, a step prime to `subjects` spreads them over the same documents.
void insertSubjects(Database& db, qint64 subjects, qint64 step) {
    db.execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO Obligados (CUIT, Periodo, Denominacion, NumeroDocumento, Calle, "
            "NroPuerta, Piso, Dpto, Sector, Torre, Manzana, CodigoPostal, Localidad, "
            "Partido, Provincia) SELECT 30712345671, '2024', 'AGENCIA Nº ' || i, "
            "20000000000 + ((i * ?) % ?) * 7, 'AV. SAN MARTÍN ' || i, '' || (i % 9999), '', "
            "'B', '', '', '', 'B1900AAA', 'LA PLATA', 'LA PLATA', 2 FROM n"),
        {subjects, step, subjects});
}

// The month moves on after each full pass over the agents. With 100,000 agents, row 250,000 gets
// month 1 + 2 = '03', document 20000000000 + 50000 * 7 = 20000350000, game 1 and amount 1 + 50000
// / 100.0 = 501. Past twelve passes the months start again for the same agents. `subjects` must
// not be 0, as it is a divisor.
void insertCommissions(Database& db, qint64 commissions, qint64 subjects) {
    db.execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO Comisiones (CUIT, Periodo, MesPago, NumeroDocumento, CodigoJuego, "
            "Importe) SELECT 30712345671, '2024', substr('0' || (1 + (i / ?) % 12), -2), "
            "20000000000 + (i % ?) * 7, 1 + i % 50, 1 + (i % 100000) / 100.0 FROM n"),
        {commissions, subjects, subjects});
}

} // namespace

std::optional<QString> EligoPeriodoGrande(const QString& app) {
    SessionContext& s = session();
    s.InformantCuit = 30712345671.0;
    s.AppFolder = app;
    if (const std::optional<Failure> refusal =
            publishPeriod(QStringLiteral("2024"), 0, QStringLiteral("N")))
        return refusal->text();
    return std::nullopt;
}

std::optional<QString> PreparoEscritura(const QString& root) {
    const QString app = root + QStringLiteral("/Sorteval/");
    const QString staging = root + QStringLiteral("/windows/");
    QDir().mkpath(app);
    QDir().mkpath(staging);
    // Comes before CreoBaseDeDatos(), because the new file is encrypted with this configuration's
    // password.
    installConfig(Config::fromValues(QStringLiteral("BenchPassword"), QString(), staging));
    if (std::optional<QString> refusal = EligoPeriodoGrande(app))
        return refusal;
    SessionContext& s = session();
    s.InformantName = QStringLiteral("LOTERÍA DE PRUEBA S.A.");
    s.InformantAddress = QStringLiteral("Avenida Córdoba 1234 Ciudad Autónoma de Buenos Aires");
    s.WindowsFolder = staging;
    CreoBaseDeDatos();
    openLocalDatabase();
    return std::nullopt;
}

QString BaseNueva(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // File names are joined straight onto AppFolder, so it has to end in a slash. It is set before
    // the creation, which makes the file there.
    session().AppFolder = folder.endsWith(u'/') ? folder : folder + u'/';
    CreoBaseDeDatos();
    return session().AppFolder + LocalDatabaseFile;
}

void InstaloConfiguracionDemo(const QString& demo, const QString& app) {
    QString error;
    const std::optional<Config> config = Config::load(demo + QStringLiteral("Dalmor.ini"), &error);
    if (!config)
        qFatal("%s", qPrintable(error));
    installConfig(config->withWindowsFolder(app));
}

void CopioArchivo(const QString& from, const QString& to) {
    // QFile::copy never overwrites, so an earlier copy has to go first; a missing one does no
    // harm.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        qFatal("cannot copy %s to %s", qPrintable(from), qPrintable(to));
}

QString CopioInstalacionDemo(const QString& root) {
    const QString demo = QStringLiteral(SORTEVAL_BINARY_DIR "/demo/Quibel/");
    const QString app = root + QStringLiteral("/Quibel/Sorteval/");
    QDir().mkpath(app);
    CopioArchivo(demo + QStringLiteral("corvana.mdb"),
                 root + QStringLiteral("/Quibel/corvana.mdb"));
    for (const char* name : {"Dalmor.ini", "QB010000.MDB"})
        CopioArchivo(demo + QStringLiteral("Sorteval/") + QLatin1String(name),
                     app + QLatin1String(name));
    return app;
}

void InstaloDemo(const QString& demo, const QString& app) {
    // Empties `app`, so the reference tables can only be copied in afterwards. The caller installs
    // the configuration beforehand, and `app` must already end in a slash, since the names below
    // are joined to it directly.
    BaseNueva(app);
    QFile::copy(demo + QStringLiteral("QB010000.MDB"), app + QStringLiteral("QB010000.MDB"));
    if (const std::optional<QString> refusal = EligoPeriodoGrande(app))
        qFatal("%s", qPrintable(*refusal));
    TablesDatabase() = AbroBase(app + QStringLiteral("QB010000.MDB"));
    openLocalDatabase();
}

void LlenoPeriodoGrande(qint64 subjects, qint64 commissions) {
    Database& db = LocalDatabase();
    Transaction work(db);
    insertHeader(db);
    insertSubjects(db, subjects, 1);
    insertCommissions(db, commissions, subjects);
    work.commit();
}

void LlenoSujetosDesordenados(qint64 subjects) {
    Database& db = LocalDatabase();
    Transaction work(db);
    insertHeader(db);
    // With 100,000 agents, agent 12 gets place 95,028 and agent 13 wraps round to 2,947, a lower
    // document. 7919 is prime, so no document repeats unless `subjects` is a multiple of it.
    insertSubjects(db, subjects, 7919);
    work.commit();
}

} // namespace sorteval
