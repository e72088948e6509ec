/*
 * Checks the content of the demo installation against what the program expects of it: permissions
 * of the settings file, reference tables, import layouts and the taxpayers in the host database.
 * The tests that read a database first create a TestInstallation and then query through
 * TablesDatabase or AbroBase. Nothing is written here, so a failure points at the demo data or at
 * the code that opens it.
 */
#include "data/Connections.h"
#include "data/Schema.h"
#include "rules/mdlRutinas.h"
#include "support/TestInstallation.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::TestInstallation;

namespace {

// Collects the first selected column of all rows, in the order the query returns them; an empty
// list means that no row matched.
QVariantList column(Database& db, const QString& sql, const QVariantList& params = {}) {
    QVariantList values;
    Query rows = db.query(sql, params);
    while (rows.next())
        values << rows.value(0);
    return values;
}

// An eleven-digit number does not fit in 32 bits, so it goes through a 64-bit integer, which also
// prints without decimals or exponent.
QString digitsOf(const QVariant& number) {
    return QString::number(number.toLongLong());
}

} // namespace

// The configuration holds the database password: the demo installation lets only its owner
// read it.
TEST(DemoData, ConfigurationIsReadableByItsOwnerOnly) {
    const QFile::Permissions permissions =
        QFile::permissions(TestInstallation::demoAppFolder() + QStringLiteral("Dalmor.ini"));
    EXPECT_EQ(permissions &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    // For a missing file the permissions come back empty and the check above would pass; this one
    // fails then.
    EXPECT_TRUE(permissions & QFile::ReadOwner);
}

TEST(DemoData, ReferenceTablesHoldWhatTheWindowsOffer) {
    TestInstallation installation;
    Database& db = TablesDatabase();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TblProvincias")).toInt(), 24);
    // Together with the row count this shows that no letter is repeated or null, since
    // count(DISTINCT) skips nulls.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(DISTINCT Letra) FROM TblProvincias")).toInt(),
              24);
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT count(*) FROM TblProvincias WHERE Codigo = 15")).toInt(),
        0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TblJuegos WHERE Codigo IN "
                                       "(1, 5, 7, 12)"))
                  .toInt(),
              4);
    EXPECT_GE(db.scalar(QStringLiteral("SELECT count(*) FROM TblJuegos")).toInt(), 12);

    QStringList browsed;
    for (const QString& name : db.tableNames()) {
        if (name.startsWith(QLatin1String("TBL"), Qt::CaseInsensitive))
            browsed << name;
    }
    EXPECT_GE(browsed.size(), 3);
    // At least one table must lack the prefix, otherwise filtering by it would leave nothing out.
    EXPECT_LT(browsed.size(), db.tableNames().size());

    const QVariantList exceptions = column(db, QStringLiteral("SELECT cuittab FROM tabcuit"));
    // With no rows the loop below would pass without checking a single number.
    ASSERT_FALSE(exceptions.isEmpty());
    for (const QVariant& cuit : exceptions)
        EXPECT_FALSE(hasValidCheckDigit(digitsOf(cuit))) << digitsOf(cuit).toStdString();
}

TEST(DemoData, ImportLayoutsAreContiguousAndFitTheirColumns) {
    TestInstallation installation;
    // The width of the column that receives each field, in field order.
    const std::tuple<QString, QList<int>, int> kinds[] = {
        {"2", {11, 30, 30, 6, 5, 5, 5, 5, 5, 8, 30, 50, 2}, 192},
        {"3", {11, 6, 3, 11}, 27},
    };
    for (const auto& [kind, widths, length] : kinds) {
        Query rows = TablesDatabase().query(
            QStringLiteral("SELECT Orden, Desde, Hasta, Longitud, Descripcion, TipoDatos, Formato "
                           "FROM DisenioImportacion WHERE Tipo = ? ORDER BY Orden"),
            {kind});
        // Positions count from 1 and Hasta is inclusive: a field of 11 characters starting at 1
        // ends at 11, and the next must start at 12.
        int next = 1;
        int field = 0;
        while (rows.next()) {
            const int from = rows.value(1).toInt();
            const int to = rows.value(2).toInt();
            const int size = rows.value(3).toInt();
            // Stops a layout with too many rows before widths is indexed past its end; too few
            // rows show up after the loop.
            ASSERT_LT(field, widths.size()) << "kind " << kind.toStdString();
            EXPECT_EQ(rows.value(0).toInt(), field + 1);
            EXPECT_EQ(from, next) << "kind " << kind.toStdString() << " field " << field + 1;
            EXPECT_EQ(to - from + 1, size);
            EXPECT_LE(size, widths[field]);
            for (int text = 4; text <= 6; ++text)
                EXPECT_FALSE(rows.value(text).toString().trimmed().isEmpty());
            next = to + 1;
            ++field;
        }
        EXPECT_EQ(field, widths.size()) << "kind " << kind.toStdString();
        EXPECT_EQ(next - 1, length) << "kind " << kind.toStdString();
    }
}

TEST(DemoData, HostDatabaseKnowsTheDemoTaxpayers) {
    TestInstallation installation;
    Database host = AbroBase(installation.root() + QStringLiteral("corvana.mdb"));
    const QString byCuit = QStringLiteral("SELECT ncontrib, descrip FROM contribs WHERE cuit = ?");

    const QVariantList dashed = column(host, byCuit, {QStringLiteral("30-71234567-1")});
    const QVariantList plain = column(host, byCuit, {QStringLiteral("30712345671")});
    ASSERT_EQ(dashed.size(), 1);
    // Dashes in the number asked for must make no difference to the taxpayer found.
    EXPECT_EQ(dashed, plain);
    EXPECT_GT(host.scalar(QStringLiteral("SELECT length(descrip) FROM contribs WHERE cuit = "
                                         "'30712345671'"))
                  .toInt(),
              25);

    // Joining with || yields null as soon as one operand is null, so a single non-empty result
    // covers all twelve columns.
    const QString address = QStringLiteral(
        "SELECT calle || nro || sector || torre || piso || dtoOfLoc || manzana || barrio || "
        "tipobarrio || localidad || partido || codPostal FROM domicilio WHERE ncontrib = ?");
    const QString full = host.scalar(address, {dashed.first()}).toString();
    EXPECT_FALSE(full.isEmpty()) << "every field of the legal person's address is given";
    EXPECT_TRUE(full.contains(QRegularExpression(QStringLiteral("[áéíóúÁÉÍÓÚñÑ]"))))
        << full.toStdString();

    // One taxpayer with an address and one without, so that both outcomes of an address lookup
    // exist in the data.
    const std::pair<QString, int> addresses[] = {
        {"20-12345678-6", 1},
        {"30-70123456-8", 0},
    };
    for (const auto& [cuit, rows] : addresses) {
        const QVariantList number = column(host, byCuit, {cuit});
        ASSERT_EQ(number.size(), 1) << cuit.toStdString();
        EXPECT_EQ(host.scalar(QStringLiteral("SELECT count(*) FROM domicilio WHERE ncontrib = ?"),
                              {number.first()})
                      .toInt(),
                  rows)
            << cuit.toStdString();
    }

    for (const QVariant& cuit : column(host, QStringLiteral("SELECT cuit FROM contribs"))) {
        const QString digits = cuit.toString().remove(u'-');
        EXPECT_TRUE(hasValidCheckDigit(digits)) << digits.toStdString();
    }
}
