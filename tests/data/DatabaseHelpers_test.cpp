/*
 * Checks the blank test, the empty-result test and the builder of combo lists. The tests that read
 * tables first build a TestInstallation, which stays in scope while TablesDatabase() and
 * comboItems() run.
 */
#include "data/Connections.h"
#include "data/DatabaseHelpers.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::TestInstallation;

TEST(DatabaseHelpers, EmptyMeansNullOrOnlyBlanks) {
    // Zero counts as filled, both as a number and as the text "0"; blank means missing text, not a
    // zero value.
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(), true},
        {QString(), true},
        {QStringLiteral(""), true},
        {QStringLiteral("   "), true},
        {QStringLiteral(" a "), false},
        {QStringLiteral("0"), false},
        {0, false},
    };
    for (const auto& [value, empty] : cases)
        EXPECT_EQ(EstaVacio(value), empty) << value.toString().toStdString();
}

TEST(DatabaseHelpers, NoRowsIsToldWithoutLosingTheFirstRow) {
    TestInstallation installation;
    Query none = TablesDatabase().query(QStringLiteral("SELECT * FROM TblJuegos WHERE Codigo < 0"));
    EXPECT_TRUE(SinRegistros(none));
    Query games =
        TablesDatabase().query(QStringLiteral("SELECT Codigo FROM TblJuegos ORDER BY Codigo"));
    // The check runs before next(), which must still land on the first row, Codigo 1.
    EXPECT_FALSE(SinRegistros(games));
    ASSERT_TRUE(games.next());
    EXPECT_EQ(games.value(0).toInt(), 1);
}

TEST(DatabaseHelpers, ComboItemsJoinTheFirstTwoColumns) {
    TestInstallation installation;
    const QStringList provinces =
        comboItems(QStringLiteral("Select Format(Codigo, '00') As Nuro, Ucase(Descripcion) As "
                                  "Deno From TblProvincias Order By Codigo"));
    ASSERT_EQ(provinces.size(), 24);
    // The last of the 24 items, at index 23, carries code 24, so an item's position is not its
    // code.
    EXPECT_EQ(provinces.first(), QStringLiteral("00-CIUDAD AUTONOMA DE BUENOS AIRES"));
    EXPECT_EQ(provinces.last(), QStringLiteral("24-TIERRA DEL FUEGO"));
    const QStringList games =
        comboItems(QStringLiteral("Select Format(Codigo, '000') As Nuro, Ucase(Descripcion) As "
                                  "Deno From TblJuegos Order By Codigo"));
    EXPECT_TRUE(games.contains(QStringLiteral("002-LOTERÍA"))) << games.join(u'|').toStdString();
    // With a single column there is nothing to join, so the item is the bare value without a
    // hyphen.
    EXPECT_EQ(comboItems(QStringLiteral("Select Letra From TblProvincias Where Codigo = 3")),
              QStringList{"X"});
}
