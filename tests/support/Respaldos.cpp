/*
 * Seeds the local database with several presentations and supplies a list of ways to spoil a
 * backup, each with the error number and words expected from its refusal. The session must be
 * filled first, because its informant owns most of the seeded rows. A case is run on the path of a
 * sound backup and changes that file, not the open local database. All the spoilers except
 * danada() open the file as a database, so they cannot be applied to one already unreadable.
 */
#include "support/Respaldos.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "session/SessionContext.h"
#include "support/PeriodoDePrueba.h"

#include <QFile>
#include <QList>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sorteval::test {

namespace {

constexpr double OtroInformante = 30999999993.0;
// Not seeded by LlenoVariosPeriodos(), unlike the one above, so rows moved to it meet none already
// there.
constexpr double TercerInformante = 30500000003.0;

// Adds the subjects of one year and twelve commissions for each, so 30 subjects bring 360
// commissions. It opens no transaction of its own and relies on the caller's.
void periodoConAgentes(double informant, const QString& anio, int agentes) {
    Database& db = LocalDatabase();
    for (int i = 0; i < agentes; ++i) {
        const double cuit = 20100000000.0 + i;
        db.execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                                  "NumeroDocumento, Calle, Provincia) VALUES (?, ?, ?, ?, "
                                  "'CALLE FALSA', 2)"),
                   {informant, anio, QStringLiteral("AGENCIA %1").arg(i), cuit});
        // The month goes in twice, as two-digit text ("03") and as a number (3). The last value
        // varies with subject and month: i = 2 in month 3 gives 105.25.
        for (int mes = 1; mes <= 12; ++mes)
            db.execute(QStringLiteral("INSERT INTO Comisiones VALUES (?, ?, ?, ?, ?, ?)"),
                       {informant, anio, QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')), cuit,
                        mes, 100.25 + i + mes});
    }
}

// Moves the session informant's rows in all three tables, so they still agree with each other. The
// backup stays readable and full, but holds nothing of the session's informant.
void comoOtroInformante(const QString& path) {
    Database copy = AbroBase(path);
    for (const char* table : {"Cabecera", "Obligados", "Comisiones"})
        copy.execute(
            QStringLiteral("UPDATE %1 SET CUIT = ? WHERE CUIT = ?").arg(QLatin1String(table)),
            {TercerInformante, session().InformantCuit});
}

void danada(const QString& path) {
    QFile file(path);
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file. A failed ASSERT
    // leaves only this function, so the caller goes on with the file unspoiled.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwrites 4096 bytes from the middle and leaves the start intact: in a file of 40960 bytes,
    // those from 20480 to 24575. The size stays the same from 8192 bytes up.
    file.seek(file.size() / 2);
    file.write(QByteArray(4096, '\x5a'));
}

void conOtraClave(const QString& path) {
    // Opened before its name is removed: on a POSIX system an open file stays readable after that,
    // so the export can write a new file at the same path.
    Database sound = AbroBase(path);
    ASSERT_TRUE(QFile::remove(path));
    sound.exportTo(path, QStringLiteral(";PWD=OtraClaveDistinta"));
}

void sinComisiones(const QString& path) {
    AbroBase(path).execute(QStringLiteral("DROP TABLE Comisiones"));
}

// The engine cannot drop a column: the table is made again without it.
void sinUnaColumna(const QString& path) {
    Database copy = AbroBase(path);
    // Calle and Provincia are both left out; the expected reason names Calle. The rows must be
    // copied before the old table is dropped.
    copy.execute(QStringLiteral("CREATE TABLE Otra AS SELECT CUIT, Periodo, Denominacion, "
                                "NumeroDocumento FROM Obligados"));
    copy.execute(QStringLiteral("DROP TABLE Obligados"));
    copy.execute(QStringLiteral("ALTER TABLE Otra RENAME TO Obligados"));
}

// Passes the integrity check, which reads no view, but Cabecera is one over a table gone.
void cabeceraIlegible(const QString& path) {
    Database copy = AbroBase(path);
    copy.execute(QStringLiteral("ALTER TABLE Cabecera RENAME TO Borrada"));
    copy.execute(QStringLiteral("CREATE VIEW Cabecera AS SELECT * FROM Borrada"));
    copy.execute(QStringLiteral("DROP TABLE Borrada"));
}

// Comisiones a view over a table of its own: every row readable, none of them a table's.
void comisionesVista(const QString& path) {
    Database copy = AbroBase(path);
    // The table under the view stays, unlike in cabeceraIlegible(), so a refusal has to come from
    // Comisiones being a view and not from a failed read.
    copy.execute(QStringLiteral("ALTER TABLE Comisiones RENAME TO Otras"));
    copy.execute(QStringLiteral("CREATE VIEW Comisiones AS SELECT * FROM Otras"));
}

} // namespace

ino_t inodeOf(const QString& path) {
    struct stat info {};
    // Any failure of stat gives 0, not only a missing file, so two paths that both fail compare
    // equal. Check for 0 before taking equal results as the same file.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

void LlenoVariosPeriodos() {
    Database& db = LocalDatabase();
    // periodoConAgentes() writes through the same LocalDatabase(), so its 75 subjects and 900
    // commissions belong to this transaction, and commit() has to come last.
    Transaction unit(db);
    InsertoCabecera(session().InformantCuit, QStringLiteral("2022"), 0, QStringLiteral("20230110"),
                    QStringLiteral("N"));
    // The rectification adds only a header. Subjects are stored by informant and year, so both
    // presentations of 2022 share the 30 inserted below.
    InsertoCabecera(session().InformantCuit, QStringLiteral("2022"), 1, QStringLiteral("00000000"),
                    QStringLiteral("N"));
    // 2023 gets a header and no subjects, as no periodoConAgentes() call follows for it.
    InsertoCabecera(session().InformantCuit, QStringLiteral("2023"), 0, QStringLiteral("00000000"),
                    QStringLiteral("S"));
    InsertoCabecera(session().InformantCuit, QStringLiteral("2024"), 0, QStringLiteral("00000000"),
                    QStringLiteral("N"));
    InsertoCabecera(OtroInformante, QStringLiteral("2024"), 0, QStringLiteral("00000000"),
                    QStringLiteral("N"));
    periodoConAgentes(session().InformantCuit, QStringLiteral("2022"), 30);
    periodoConAgentes(session().InformantCuit, QStringLiteral("2024"), 40);
    // These five carry the same numbers as the first five of the session's informant in the same
    // year, so only the informant's CUIT tells them apart.
    periodoConAgentes(OtroInformante, QStringLiteral("2024"), 5);
    unit.commit();
}

const QList<CopiaEstropeada>& CopiasEstropeadas() {
    // Built on the first call and kept, so the returned reference stays valid. The first reason
    // spells out the informant that TestInstallation puts in the session. A view in a table's
    // place is expected to be refused like a missing table, with the same number and wording.
    static const QList<CopiaEstropeada> copias = {
        {"de otro informante", comoOtroInformante, DbErrorNumber::RuleBroken,
         QStringLiteral("no tiene ninguna presentación del informante 30-71234567-1")},
        {"dañada", danada, DbErrorNumber::Damaged, QStringLiteral("dañad")},
        {"con otra clave", conOtraClave, DbErrorNumber::WrongPassword,
         QStringLiteral("no se abre con la clave configurada")},
        {"sin una tabla", sinComisiones, DbErrorNumber::TableNotFound,
         QStringLiteral("le falta la tabla Comisiones")},
        {"sin una columna", sinUnaColumna, DbErrorNumber::TableNotFound,
         QStringLiteral("le falta la columna Obligados.Calle")},
        {"con una tabla que es una vista sobre una tabla borrada", cabeceraIlegible,
         DbErrorNumber::TableNotFound, QStringLiteral("le falta la tabla Cabecera")},
        {"con Comisiones como vista sobre otra tabla", comisionesVista,
         DbErrorNumber::TableNotFound, QStringLiteral("le falta la tabla Comisiones")},
    };
    return copias;
}

} // namespace sorteval::test
