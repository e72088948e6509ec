#include "data/ScratchDatabase.h"

#include "data/Schema.h"
#include "support/TestInstallation.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// What a killed pass left under the name is replaced; the file opens with the program's key,
// and it is gone, journal and all, when the pass is over.
TEST(ScratchDatabase, ReplacesALeftoverIsKeyedAsTheProgramsAndGoesWithThePass) {
    test::TestInstallation installation;
    const QString path = installation.appFolder() + QStringLiteral("DALMOR.MDB.prueba");
    for (const QString& leftover : {path, path + QStringLiteral("-journal")}) {
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    {
        ScratchDatabase scratch(QStringLiteral("DALMOR.MDB.prueba"));
        EXPECT_EQ(scratch.path(), path);
        scratch.database().execute(QStringLiteral("CREATE TABLE Filas (Valor INTEGER)"));
        scratch.database().execute(QStringLiteral("INSERT INTO Filas VALUES (7)"));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
        EXPECT_EQ(AbroBase(path).scalar(QStringLiteral("SELECT Valor FROM Filas")).toInt(), 7);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
}

} // namespace
