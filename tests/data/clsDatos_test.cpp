#include "data/clsDatos.h"
#include "data/Connections.h"
#include "session/SessionContext.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::RecordingInteraction;
using sorteval::test::TestInstallation;

namespace {

class DataServicesTest : public ::testing::Test {
protected:
    int storedRows(double cuit) {
        return LocalDatabase()
            .scalar(QStringLiteral("SELECT count(*) FROM Informados WHERE CUIT = ?"), {cuit})
            .toInt();
    }

    TestInstallation installation;
    RecordingInteraction boxes;
};

} // namespace

TEST_F(DataServicesTest, NameMemoryIsMadeOnFirstUseAndOverwritten) {
    ASSERT_FALSE(LocalDatabase().tableExists(QStringLiteral("Informados")));
    EXPECT_EQ(dataServices().getInformados(QStringLiteral("20123456786")), QString());
    EXPECT_TRUE(LocalDatabase().tableExists(QStringLiteral("Informados")));

    LocalDatabase().execute(QStringLiteral("DROP TABLE Informados"));
    dataServices().setInformados(QStringLiteral("20123456786"),
                                 QStringLiteral("Gómez, Juan O'Neill"));
    EXPECT_EQ(dataServices().getInformados(QStringLiteral("20123456786")),
              QStringLiteral("GÓMEZ, JUAN O'NEILL"));
    dataServices().setInformados(QStringLiteral("20123456786"),
                                 QStringLiteral("Gomez Juan Carlos"));
    EXPECT_EQ(dataServices().getInformados(QStringLiteral("20123456786")),
              QStringLiteral("GOMEZ JUAN CARLOS"));
    EXPECT_EQ(storedRows(20123456786.0), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(DataServicesTest, KnownCuitsAreAnsweredWithoutTheNameMemory) {
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        // The informant's own name, cut to 40 characters.
        {QStringLiteral("30712345671"), QStringLiteral("LOTERIAS Y APUESTAS DEL PLATA SOCIEDAD A")},
        {QStringLiteral("33693450239"), QStringLiteral("Corvana ")},
    };
    for (const auto& [cuit, name] : cases)
        EXPECT_EQ(dataServices().getInformados(cuit), name) << cuit.toStdString();
    EXPECT_FALSE(LocalDatabase().tableExists(QStringLiteral("Informados")));
}

TEST_F(DataServicesTest, CountryCuitsAreNeverStoredButCanBeLookedUp) {
    dataServices().setInformados(QStringLiteral("50000000016"), QStringLiteral("Pais"));
    dataServices().getInformados(QStringLiteral("20123456786"));
    EXPECT_EQ(storedRows(50000000016.0), 0);
    LocalDatabase().execute(
        QStringLiteral("INSERT INTO Informados (CUIT, APYN_PRV) VALUES (50000000016, 'PAIS')"));
    EXPECT_EQ(dataServices().getInformados(QStringLiteral("50000000016")), QStringLiteral("PAIS"));
}

TEST_F(DataServicesTest, EngineFailuresAreShownAndGiveEmptyText) {
    dataServices().setInformados(QStringLiteral("20123456786"),
                                 QStringLiteral("UN NOMBRE DE MAS DE TREINTA LETRAS"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral(" (3,163)")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(storedRows(20123456786.0), 0);

    TablesDatabase().close();
    boxes.clear();
    EXPECT_EQ(dataServices().getLetraProvincia(QStringLiteral("01")), QString());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral(" (3,051)")))
        << boxes.last().text.toStdString();
}

TEST_F(DataServicesTest, ProvinceLetterComesFromTheReferenceTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"00", "C"}, {"0", "C"}, {"01", "B"}, {"12", "S"},
        {"24", "V"}, {"15", ""}, {"", ""},    {" ", ""},
    };
    for (const auto& [code, letter] : cases)
        EXPECT_EQ(dataServices().getLetraProvincia(QString::fromLatin1(code)),
                  QString::fromLatin1(letter))
            << code;
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(DataServicesTest, VersionIsReadFromTheVersionRecord) {
    LocalDatabase().execute(QStringLiteral("INSERT INTO verDB_EXE (version) VALUES ('0100000')"));
    EXPECT_EQ(dataServices().getVersion(), QStringLiteral("0100000"));
}
