/*
 * Checks that lookups of provinces and games answer the same while an InMemoryReferences object is
 * alive as they do straight from the tables. The answers for a fixed list of codes are collected
 * without the copy, then with it, and compared. The scope of the object decides which source
 * answers, so the inner block of the first test matters.
 */
#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/References.h"
#include "rules/mdlValidaciones.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// The answers of the three lookups for codes found, missing and not numbers.
QStringList respuestas() {
    QStringList todas;
    for (const char* codigo : {"00", "1", " 12", "15", "007", "101", "999", "x1", ""}) {
        const QString c = QString::fromLatin1(codigo);
        todas << QStringLiteral("%1:%2%3%4")
                     .arg(c)
                     .arg(int(ExisteProvincia(c)))
                     .arg(int(ExisteJuego(c)))
                     .arg(dataServices().getLetraProvincia(c));
    }
    return todas;
}

TEST(InMemoryReferences, AnswersAsTheTablesDo) {
    test::TestInstallation installation;
    const QStringList sinCopia = respuestas();
    {
        const InMemoryReferences copia;
        EXPECT_EQ(InMemoryReferences::inForce(), &copia);
        EXPECT_EQ(respuestas(), sinCopia);
        // Read once: a change to the table does not reach the copy.
        TablesDatabase().execute(QStringLiteral("DELETE FROM TblJuegos WHERE Codigo = 7"));
        EXPECT_TRUE(ExisteJuego(QStringLiteral("7")));
    }
    EXPECT_EQ(InMemoryReferences::inForce(), nullptr);
    // The same code is now missing: the copy went at the closing brace and the lookup reads the
    // table again.
    EXPECT_FALSE(ExisteJuego(QStringLiteral("7")));
}

TEST(InMemoryReferences, ATableThatCannotBeReadIsLookedUpAsWithoutACopy) {
    test::TestInstallation installation;
    TablesDatabase().execute(QStringLiteral("DROP TABLE TblJuegos"));
    // Building the copy does not throw for the dropped table; the error comes out at the lookup
    // that needs it.
    const InMemoryReferences copia;
    EXPECT_TRUE(ExisteProvincia(QStringLiteral("12")));
    EXPECT_THROW(ExisteJuego(QStringLiteral("7")), DbError);
}

} // namespace
