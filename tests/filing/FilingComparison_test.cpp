/*
 * Generates the year 2024 through the preparation and the writer, then compares the filing kept of
 * it with what the database holds. A test edits Obligados or Comisiones with SQL, passes the path
 * of a filing to buildDifferencesTable, and reads tmpDiferencias back as lines of text. The chosen
 * period lives in the shared session, which the helpers read for the year of the rows they insert.
 * A test that generates another year must therefore choose 2024 again before it compares.
 */
#include "filing/FilingComparison.h"

#include "data/Connections.h"
#include "filing/GenerationPreparation.h"
#include "filing/GeneroPresentacion.h"
#include "filing/KeptFilings.h"
#include "platform/Clock.h"
#include "platform/PackagingLibrary.h"
#include "session/SessionContext.h"
#include "support/Archivos.h"
#include "support/PeriodoDePrueba.h"
#include "support/TestInstallation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace sorteval {
namespace {

// "change|cuit|month|game|field|filed|current|difference" for each row of tmpDiferencias.
QStringList differenceRows() {
    // Reading by Orden makes the order of the rows part of what is checked. Empty columns remain
    // as empty fields between the bars, which is why a total begins with "Total||||".
    return test::FilasDe(QStringLiteral("SELECT ") + QLatin1String(differences::Columns) +
                             QStringLiteral(" FROM tmpDiferencias ORDER BY Orden"),
                         u'|');
}

// Three agents of 2024, one with two rows of the same month and game, generated: the filing
// kept of that generation is what each test compares the period with.
class FilingComparisonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected rows have amounts in Argentine form, 1.370,06 with a point for thousands
        // and a comma for decimals, so the locale must not depend on the machine.
        installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        m_executable = m_install.root() + QStringLiteral("dalmor");
        test::writeFile(m_executable, "program");
        // The rows come as a function because they may be inserted only after generateYear has
        // chosen the year. The six amounts add up to 1234.56 + 100 + 0.5 + 10 + 20 + 5 = 1370.06,
        // the filed total that the tests expect.
        m_kept = generateYear(QStringLiteral("2024"), [this] {
            addAgent(20123456786.0, QStringLiteral("AGENCIA UNO"));
            addCommission(20123456786.0, QStringLiteral("03"), 7, 1234.56);
            addCommission(20123456786.0, QStringLiteral("04"), 7, 100);
            addAgent(23111111119.0, QStringLiteral("AGENCIA DOS"));
            addCommission(23111111119.0, QStringLiteral("03"), 7, 0.5);
            addCommission(23111111119.0, QStringLiteral("03"), 7, 10);
            addCommission(23111111119.0, QStringLiteral("05"), 12, 20);
            addAgent(30555555556.0, QStringLiteral("AGENCIA TRES"));
            addCommission(30555555556.0, QStringLiteral("01"), 1, 5);
        });
    }

    // The locale is installed outside the fixture, so it would outlive this test and reach later
    // ones in the same program.
    void TearDown() override { resetRegionalLocale(); }

    // The year as the current period, its rows, and the path of the filing kept of it.
    QString generateYear(const QString& year, const std::function<void()>& rows) {
        // This must come before rows(), since addAgent and addCommission take the year from the
        // session.
        test::EligoPeriodo(year);
        rows();
        const GenerationPreparation prepared = prepareGeneration();
        // GoogleTest allows ASSERT_* only in functions that return void, so a failure here is
        // recorded and the run goes on.
        EXPECT_TRUE(prepared.refusal.isEmpty()) << prepared.refusal.toStdString();
        FilingOptions options;
        options.executablePath = m_executable;
        // The figures go from the preparation to the writer unchanged, because the writer refuses
        // counts or a total that do not match the rows it reads.
        const FilingResult result = GeneroPresentacion(prepared.figures, options);
        EXPECT_TRUE(result.ok) << result.failure.text().toStdString();
        const SessionContext& s = session();
        return lastKeptFiling(s.informantCuitDigits(), s.PeriodYear, s.PeriodSequence);
    }

    // The values are bound in the order of the placeholders: year, name, agent. A double holds the
    // eleven digits of a CUIT exactly, as whole numbers up to 2^53 have no rounding. Every agent
    // gets the same address and province 21, so a test that changes one field knows the filed
    // value.
    void addAgent(double cuit, const QString& name) {
        LocalDatabase().execute(
            QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, NumeroDocumento, "
                           "Calle, NroPuerta, Piso, Dpto, Sector, Torre, Manzana, CodigoPostal, "
                           "Localidad, Partido, Provincia) VALUES (30712345671, ?, ?, ?, 'SAN "
                           "MARTIN', '1', '', '', '', '', '', 'S2000ABC', 'ROSARIO', "
                           "'ROSARIO', 21)"),
            {session().PeriodYear, name, cuit});
    }

    // The month is text with its leading zero, and the agent is bound after it, unlike in the
    // parameter list. Nothing here asks for the agent to exist in Obligados.
    void addCommission(double cuit, const QString& month, int game, double amount) {
        LocalDatabase().execute(QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, "
                                               "NumeroDocumento, CodigoJuego, Importe) VALUES "
                                               "(30712345671, ?, ?, ?, ?, ?)"),
                                {session().PeriodYear, month, cuit, game, amount});
    }

    static void execute(const char* sql) { LocalDatabase().execute(QString::fromUtf8(sql)); }

    test::TestInstallation m_install;
    QString m_executable;
    QString m_kept;
};

// These are the rows expected when nothing differs: the totals are listed even then, but are not
// counted as changes.
const QStringList SameTotals{
    QStringLiteral("Total||||Sujetos informados|3|3|0"),
    QStringLiteral("Total||||Registros de comisiones|6|6|0"),
    QStringLiteral("Total||||Importe total|1.370,06|1.370,06|0,00"),
};

TEST_F(FilingComparisonTest, TheRowsOfTheFilingGiveOnlyTheTotals) {
    ASSERT_FALSE(m_kept.isEmpty());
    const FilingComparison compared = buildDifferencesTable(LocalDatabase(), m_kept);
    ASSERT_EQ(compared.refusal, QString());
    EXPECT_EQ(compared.changes, 0);
    EXPECT_EQ(compared.sequence, QStringLiteral("00"));
    EXPECT_EQ(differenceRows(), SameTotals);
}

TEST_F(FilingComparisonTest, ListsAgentsAndCommissionsAddedRemovedAndChanged) {
    // Two fields of one agent change, and each gives a row of its own. The province is shown with
    // two digits, so 2 appears as 02.
    execute("UPDATE Obligados SET Calle = 'BELGRANO', Provincia = 2 "
            "WHERE NumeroDocumento = 20123456786");
    execute("UPDATE Comisiones SET Importe = 150 WHERE Importe = 100");
    // This takes one of the two rows that agent 23111111119 has for month 03 and game 7. The row
    // of 0.5 stays, so the comparison must pair rows inside the same agent, month and game and
    // list only the 10,00 as removed.
    execute("DELETE FROM Comisiones WHERE Importe = 10");
    // The agent and its commission are removed separately, and each is reported on its own: one
    // row among the agents, one among the commissions.
    execute("DELETE FROM Obligados WHERE NumeroDocumento = 30555555556");
    execute("DELETE FROM Comisiones WHERE NumeroDocumento = 30555555556");
    addAgent(27123456780.0, QStringLiteral("AGENCIA NUEVA"));
    addCommission(27123456780.0, QStringLiteral("06"), 3, 77.7);

    const FilingComparison compared = buildDifferencesTable(LocalDatabase(), m_kept);
    ASSERT_EQ(compared.refusal, QString());
    // Two changed fields, one agent added and one removed make four; one commission changed, one
    // added and two removed make the other four. The totals follow: 6 - 2 + 1 = 5 records, and
    // 1370.06 + 50 - 10 - 5 + 77.70 = 1482.76, which is 112.70 more.
    EXPECT_EQ(compared.changes, 8);
    EXPECT_EQ(differenceRows(),
              (QStringList{
                  QStringLiteral("Sujeto modificado|20-12345678-6|||Calle|SAN MARTIN|BELGRANO|"),
                  QStringLiteral("Sujeto modificado|20-12345678-6|||Provincia|21|02|"),
                  QStringLiteral("Sujeto agregado|27-12345678-0|||||AGENCIA NUEVA|"),
                  QStringLiteral("Sujeto eliminado|30-55555555-6||||AGENCIA TRES||"),
                  QStringLiteral("Comisión modificada|20-12345678-6|04|007|Importe|100,00|"
                                 "150,00|+50,00"),
                  QStringLiteral("Comisión eliminada|23-11111111-9|03|007|Importe|10,00||"),
                  QStringLiteral("Comisión agregada|27-12345678-0|06|003|Importe||77,70|"),
                  QStringLiteral("Comisión eliminada|30-55555555-6|01|001|Importe|5,00||"),
                  QStringLiteral("Total||||Sujetos informados|3|3|0"),
                  QStringLiteral("Total||||Registros de comisiones|6|5|-1"),
                  QStringLiteral("Total||||Importe total|1.370,06|1.482,76|+112,70"),
              }));
}

// The writer writes no agent for a period without movements, whatever its tables hold.
TEST_F(FilingComparisonTest, APeriodWithoutMovementsHasNothingOfTheFiling) {
    session().PeriodNoMovements = QStringLiteral("S");
    // The tables still hold all their rows, yet three agents and six commissions count as removed,
    // which makes nine.
    ASSERT_EQ(buildDifferencesTable(LocalDatabase(), m_kept).changes, 9);
    const QStringList rows = differenceRows();
    // The stem without its last letter matches both "eliminado" for an agent and "eliminada" for a
    // commission.
    EXPECT_EQ(rows.filter(QStringLiteral("eliminad")).size(), 9);
    EXPECT_EQ(rows.last(), QStringLiteral("Total||||Importe total|1.370,06|0,00|-1.370,06"));
}

TEST_F(FilingComparisonTest, APackageOfTheFilingComparesAsTheFileItHolds) {
    QTemporaryDir folder;
    // The package is made from a copy in a temporary folder, under the same file name, so the
    // folder of kept filings is not touched.
    const QString copy = folder.filePath(QFileInfo(m_kept).fileName());
    ASSERT_TRUE(QFile::copy(m_kept, copy));
    QString message;
    ASSERT_EQ(filewin(copy, message), 0) << message.toStdString();
    execute("UPDATE Comisiones SET Importe = 150 WHERE Importe = 100");
    // The path given is that of the package, not of the text file, so the comparison has to open
    // it and read the filing inside.
    const FilingComparison compared = buildDifferencesTable(
        LocalDatabase(), folder.filePath(package::packageName(QFileInfo(copy).fileName())));
    ASSERT_EQ(compared.refusal, QString());
    EXPECT_EQ(compared.changes, 1);
    EXPECT_EQ(differenceRows().first(),
              QStringLiteral("Comisión modificada|20-12345678-6|04|007|Importe|100,00|150,00|"
                             "+50,00"));
}

TEST_F(FilingComparisonTest, RefusesWhatTheCheckRefusesOrIsOfAnotherPeriod) {
    // This first run fills the table with the totals. The refused runs below are measured against
    // those rows.
    ASSERT_EQ(buildDifferencesTable(LocalDatabase(), m_kept).refusal, QString());
    QTemporaryDir folder;
    const QString name = QFileInfo(m_kept).fileName();
    // The last digit of the last amount: record 04 and its line end are 194 bytes.
    QByteArray changed = test::bytesOf(m_kept);
    // Before the last record come the two bytes of a line end, so the third byte back from it is
    // the final digit of the record above.
    const qsizetype digit = changed.size() - 194 - 3;
    // The digit is always replaced by a different one, and the length of the file stays the same,
    // so only the verification number can give the change away.
    changed[digit] = changed[digit] == '1' ? '2' : '1';
    test::writeFile(folder.filePath(name), changed);
    // The package is built from the intact filing and then altered in one byte near its end, so
    // the refusal concerns the package and not the text in it.
    QByteArray package = package::build(name, test::bytesOf(m_kept));
    package[package.size() - 30] = package[package.size() - 30] == 'A' ? 'B' : 'A';
    test::writeFile(folder.filePath(package::packageName(name)), package);
    // The filing of 2023 is correct in itself and of the same CUIT, so the period alone is the
    // reason to refuse it.
    const QString otherYear = generateYear(QStringLiteral("2023"), [this] {
        addAgent(20123456786.0, QStringLiteral("AGENCIA UNO"));
        addCommission(20123456786.0, QStringLiteral("03"), 7, 1);
    });
    // generateYear left 2023 as the chosen period. Without this line the last case would compare
    // that filing with its own year.
    test::EligoPeriodo(QStringLiteral("2024"));

    const struct {
        QString path;
        QString refusal;
    } cases[] = {
        {folder.filePath(QStringLiteral("falta.TXT")),
         QStringLiteral("no se puede leer: no existe la carpeta o el archivo (2)")},
        {folder.filePath(name), QStringLiteral("no es una presentación correcta:\nlínea 2: el "
                                               "número de verificación")},
        {folder.filePath(package::packageName(name)),
         QStringLiteral("no es un paquete correcto: ")},
        {otherYear, QStringLiteral("es la presentación de la CUIT 30-71234567-1 del período "
                                   "2023, no la del período elegido (CUIT 30-71234567-1, "
                                   "período 2024).")},
    };
    for (const auto& c : cases) {
        const FilingComparison compared = buildDifferencesTable(LocalDatabase(), c.path);
        // Only the beginning is compared, because some of the expected texts stop before the
        // details that follow.
        EXPECT_TRUE(
            compared.refusal.startsWith(QStringLiteral("El archivo ") + c.path + u' ' + c.refusal))
            << compared.refusal.toStdString();
        EXPECT_EQ(differenceRows(), SameTotals) << "the table of the run before stays";
    }
}

} // namespace
} // namespace sorteval
