#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/Schema.h"
#include "session/Config.h"
#include "session/SessionContext.h"
#include "support/DbErrors.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::errorNumberOf;
using sorteval::test::TestInstallation;

namespace {

// "name TYPE" of every column, in table order.
QStringList columnsOf(Database& db, const QString& table) {
    QStringList columns;
    Query rows = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (rows.next())
        columns << rows.value(QStringLiteral("name")).toString() + u' ' +
                       rows.value(QStringLiteral("type")).toString().toUpper();
    return columns;
}

QStringList viewsOf(Database& db) {
    QStringList views;
    Query rows = db.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name"));
    while (rows.next())
        views << rows.value(0).toString();
    return views;
}

} // namespace

TEST(Schema, FirstCreationMakesTheFourTablesWithTheirFieldsAndSizes) {
    TestInstallation installation;
    Database& db = LocalDatabase();
    EXPECT_EQ(db.tableNames(), (QStringList{"Cabecera", "Comisiones", "Obligados", "verDB_EXE"}));
    const std::pair<QString, QStringList> expected[] = {
        {"Cabecera",
         {"CUIT DOUBLE", "Periodo TEXT(4)", "Secuencia DOUBLE", "FechaGeneracion TEXT(8)",
          "SinMovimientos TEXT(1)"}},
        {"Obligados",
         {"CUIT DOUBLE", "Periodo TEXT(4)", "Denominacion TEXT(30)", "NumeroDocumento DOUBLE",
          "Calle TEXT(30)", "NroPuerta TEXT(6)", "Piso TEXT(5)", "Dpto TEXT(5)", "Sector TEXT(5)",
          "Torre TEXT(5)", "Manzana TEXT(5)", "CodigoPostal TEXT(8)", "Localidad TEXT(30)",
          "Partido TEXT(50)", "Provincia DOUBLE"}},
        {"Comisiones",
         {"CUIT DOUBLE", "Periodo TEXT(4)", "MesPago TEXT(6)", "NumeroDocumento DOUBLE",
          "CodigoJuego DOUBLE", "Importe DOUBLE"}},
        {"verDB_EXE", {"version TEXT(7)"}},
    };
    for (const auto& [table, columns] : expected)
        EXPECT_EQ(columnsOf(db, table), columns) << table.toStdString();

    const std::pair<QString, QString> tooLong[] = {
        {"INSERT INTO Cabecera (CUIT, Periodo) VALUES (1, '20245')", "Periodo"},
        {"INSERT INTO Obligados (Denominacion) VALUES ('1234567890123456789012345678901')",
         "Denominacion"},
        {"INSERT INTO Comisiones (MesPago) VALUES ('1234567')", "MesPago"},
        {"INSERT INTO verDB_EXE (version) VALUES ('01000000')", "version"},
    };
    for (const auto& [sql, field] : tooLong)
        EXPECT_EQ(errorNumberOf([&] { db.execute(sql); }), DbErrorNumber::FieldTooSmall)
            << field.toStdString();
}

TEST(Schema, RowsGivenOnlyTheirKeyGetZeroAndEmptyTexts) {
    TestInstallation installation;
    Database& db = LocalDatabase();
    db.execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo) VALUES (?, ?)"),
               {30712345671.0, QStringLiteral("2024")});
    db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo) VALUES (?, ?)"),
               {30712345671.0, QStringLiteral("2024")});
    db.execute(QStringLiteral("INSERT INTO Comisiones (CUIT) VALUES (1)"));
    db.execute(QStringLiteral("INSERT INTO verDB_EXE DEFAULT VALUES"));

    for (const QString table : {"Obligados", "Cabecera", "Comisiones", "verDB_EXE"}) {
        Query row = db.query(QStringLiteral("SELECT * FROM ") + table);
        ASSERT_TRUE(row.next());
        for (int i = 0; i < row.columnCount(); ++i) {
            const QString name = row.columnName(i);
            if (name == QLatin1String("CUIT") || name == QLatin1String("Periodo"))
                continue;
            const QVariant value = row.value(i);
            ASSERT_FALSE(value.isNull()) << (table + u'.' + name).toStdString();
            if (value.typeId() == QMetaType::QString)
                EXPECT_EQ(value.toString(), QString()) << (table + u'.' + name).toStdString();
            else
                EXPECT_EQ(value.toDouble(), 0.0) << (table + u'.' + name).toStdString();
        }
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT typeof(Provincia) || typeof(Calle) FROM Obligados"))
                  .toString(),
              QStringLiteral("realtext"));
}

TEST(Schema, TheHeaderKeyRefusesASecondRowOfTheSameFiling) {
    TestInstallation installation;
    Database& db = LocalDatabase();
    const QString insert =
        QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia) VALUES (?, ?, ?)");
    db.execute(insert, {30712345671.0, QStringLiteral("2024"), 0.0});
    EXPECT_NO_THROW(db.execute(insert, {30712345671.0, QStringLiteral("2024"), 1.0}));
    EXPECT_NO_THROW(db.execute(insert, {30712345671.0, QStringLiteral("2025"), 0.0}));
    EXPECT_EQ(errorNumberOf([&] {
                  db.execute(insert, {30712345671.0, QStringLiteral("2024"), 0.0});
              }),
              DbErrorNumber::DuplicateKey);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Cabecera")).toInt(), 3);
}

TEST(Schema, SavedQueriesAreMadeAndLaterReplaced) {
    TestInstallation installation;
    Database& db = LocalDatabase();
    EXPECT_EQ(viewsOf(db),
              (QStringList{"ConsultaComisiones", "ConsultaObligagos", "ConsultaTotal"}));

    db.execute(QStringLiteral("DROP VIEW ConsultaObligagos"));
    db.execute(QStringLiteral("DROP VIEW ConsultaTotal"));
    db.execute(QStringLiteral("CREATE VIEW ConsultaTotal AS SELECT 1 AS Otra"));
    dataServices().ArmoConsultas();
    EXPECT_EQ(viewsOf(db),
              (QStringList{"ConsultaComisiones", "ConsultaObligagos", "ConsultaTotal"}));

    db.execute(QStringLiteral("CREATE TABLE tmpObligados AS SELECT * FROM Obligados"));
    db.execute(QStringLiteral("CREATE TABLE tmpComisiones AS SELECT * FROM Comisiones"));
    db.execute(QStringLiteral("INSERT INTO tmpObligados (NumeroDocumento, Denominacion, "
                              "Provincia) VALUES (20123456786, 'GOMEZ', 1)"));
    db.execute(QStringLiteral("INSERT INTO tmpComisiones (NumeroDocumento, MesPago, CodigoJuego, "
                              "Importe) VALUES (20123456786, '03', 5, 12.5)"));
    Query total = db.query(QStringLiteral("SELECT Prov, Cdgo, Mes, Importe, Clave FROM "
                                          "ConsultaTotal"));
    ASSERT_TRUE(total.next());
    EXPECT_EQ(total.value(QStringLiteral("Prov")).toString(), QStringLiteral("01"));
    EXPECT_EQ(total.value(QStringLiteral("Cdgo")).toString(), QStringLiteral("005"));
    EXPECT_EQ(total.value(QStringLiteral("Mes")).toString(), QStringLiteral("03/03"));
    EXPECT_EQ(total.value(QStringLiteral("Importe")).toDouble(), 12.5);
    EXPECT_EQ(total.value(QStringLiteral("Clave")).toString(), QStringLiteral("2012345678603005"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Clave FROM ConsultaComisiones")).toString(),
              QStringLiteral("2012345678603005"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Prov FROM ConsultaObligagos")).toString(),
              QStringLiteral("01"));
}

TEST(Schema, AFailedCreationLeavesNoDatabaseFile) {
    TestInstallation installation;
    const QString folder = installation.root() + QStringLiteral("nueva/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("DALMOR.MDB");

    EXPECT_THROW(
        createDatabaseFile(path,
                           [](Database& db) {
                               db.execute(QStringLiteral("CREATE TABLE Cabecera (a Double)"));
                               db.execute(QStringLiteral("CREATE TABLE Cabecera (a Double)"));
                           }),
        DbError);
    EXPECT_TRUE(QDir(folder).isEmpty()) << QDir(folder).entryList().join(u' ').toStdString();

    session().AppFolder = installation.root() + QStringLiteral("no-existe/");
    EXPECT_THROW(CreoBaseDeDatos(), DbError);
    EXPECT_FALSE(QFile::exists(session().AppFolder + QStringLiteral("DALMOR.MDB")));

    // What a crash left behind does not stop the next creation.
    session().AppFolder = folder;
    QFile leftover(path + QStringLiteral(".nuevo"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("a medio hacer");
    leftover.close();
    CreoBaseDeDatos();
    EXPECT_EQ(AbroBase(path).tableNames().size(), 4);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"DALMOR.MDB"});
}

TEST(Schema, TheDatabaseFilesOpenOnlyWithThePassword) {
    TestInstallation installation;
    for (const QString& path :
         {installation.appFolder() + "DALMOR.MDB", installation.appFolder() + "QB010000.MDB",
          installation.root() + "corvana.mdb"}) {
        EXPECT_EQ(errorNumberOf([&] { Database::open(path, QStringLiteral(";PWD=OtraClaveXyz")); }),
                  DbErrorNumber::WrongPassword)
            << path.toStdString();
        EXPECT_EQ(errorNumberOf([&] { Database::open(path, QString()); }),
                  DbErrorNumber::WrongPassword);
        EXPECT_NO_THROW(AbroBase(path));
    }
}
