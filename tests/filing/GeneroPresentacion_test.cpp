/*
 * Runs the writer of filings on a small period and compares its output byte for byte with fixture
 * files, then with the checker. SetUp fixes what the output depends on: clock, session, rows and
 * program file. The tests then change one of these and call generate(). After each run they look
 * at four places: the staging folder (WindowsFolder), the program folder, the folder of kept
 * filings and FechaGeneracion in Cabecera. A run that fails must leave that date at zeros, and no
 * file under the filing's name in the staging folder.
 */
#include "filing/GeneroPresentacion.h"

#include "data/Connections.h"
#include "filing/FilingCheck.h"
#include "filing/KeptFilings.h"
#include "periods/Periods.h"
#include "platform/Clock.h"
#include "session/SessionContext.h"
#include "support/Archivos.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sys/stat.h>

namespace sorteval {
namespace {

using test::bytesOf;
using test::writeFile;

// The macro is a string literal joined to the path at compile time, so the fixtures are found from
// the source tree.
QByteArray fixture(const char* name) {
    return bytesOf(QStringLiteral(SORTEVAL_SOURCE_DIR "/tests/filing/fixtures/") +
                   QLatin1String(name));
}

// What the checker finds, one fault a line; empty when it accepts the file.
std::string faultTexts(const QString& path) {
    // The faults are joined into text so that a failed comparison with "" prints what the checker
    // found.
    QStringList texts;
    for (const FilingFault& fault : checkFiling(path))
        texts << faultText(fault);
    return texts.join(u'\n').toStdString();
}

// The period of the fixtures (tests/filing/fixtures/hacer_fixtures.py): three agents, five
// commission rows, stored out of order.
class GeneroPresentacionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock goes first and is passed by address. A test can later call m_clock.set() and
        // the writer sees the new time without a second installation.
        installClock(&m_clock);
        SessionContext& s = session();
        s.InformantName = QStringLiteral("LOTERÍA DEL PLATA S.A.");
        s.PeriodYear = QStringLiteral("2024");
        s.PeriodSequence = QStringLiteral("01");
        s.PeriodNoMovements = QStringLiteral("N");
        // The filter depends on the year, so it is built after PeriodYear is set.
        s.PeriodFilter = periodFilter(s.informantCuitDigits(), s.PeriodYear).value();
        Database& db = LocalDatabase();
        // The zeros in FechaGeneracion mark a period not yet generated. Tests read this value to
        // tell whether a run got as far as recording its date.
        db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, "
                                  "FechaGeneracion, SinMovimientos) VALUES (30712345671, '2024', "
                                  "1, '00000000', 'N')"));
        // The agents are out of order by CUIT, and their texts hold accents, Ñ, an apostrophe and
        // a slash, so the golden file also covers sorting and the writing of special characters.
        const QVariantList subjects[] = {
            {QStringLiteral("Quiniela Ñandú"), 30555555556.0, QStringLiteral("Belgrano"),
             QStringLiteral("800"), QStringLiteral("PB"), QString(""), QString(""), QString(""),
             QString(""), QStringLiteral("X5000"), QStringLiteral("Córdoba"),
             QStringLiteral("Capital"), 4},
            {QStringLiteral("NUÑEZ Güemes D'Agostino"), 20123456786.0, QStringLiteral("San Martín"),
             QStringLiteral("1234"), QString(""), QStringLiteral("B"), QString(""), QString(""),
             QString(""), QStringLiteral("S2000ABC"), QStringLiteral("Rosario"),
             QStringLiteral("Rosario"), 21},
            {QStringLiteral("Agencia El Trébol"), 23111111119.0,
             QStringLiteral("Av. 9 de Julio 5/7"), QStringLiteral("12"), QStringLiteral("3"),
             QString(""), QStringLiteral("S1"), QStringLiteral("T2"), QStringLiteral("M4"),
             QStringLiteral("B1900AAA"), QStringLiteral("La Plata"), QStringLiteral("La Plata"), 2},
        };
        // The row is taken by value because two values are put in front of it. The year goes first
        // and the CUIT after it, which leaves CUIT, year and then the thirteen values, in the
        // order of the columns.
        for (QVariantList row : subjects) {
            row.prepend(QStringLiteral("2024"));
            row.prepend(30712345671.0);
            db.execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                                      "NumeroDocumento, Calle, NroPuerta, Piso, Dpto, Sector, "
                                      "Torre, Manzana, CodigoPostal, Localidad, Partido, "
                                      "Provincia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                      "?, ?)"),
                       row);
        }
        // Month 3 is stored once as "3" and once as "03", so the writer has to bring both to the
        // same form. The amounts add up to 250.75 + 99.99 + 1234.56 + 10 + 0.5 = 1595.80, the
        // total that generate() passes by default.
        const QVariantList commissions[] = {
            {QStringLiteral("07"), 30555555556.0, 1, 250.75},
            {QStringLiteral("3"), 23111111119.0, 1, 99.99},
            {QStringLiteral("03"), 20123456786.0, 7, 1234.56},
            {QStringLiteral("12"), 23111111119.0, 100, 10.0},
            {QStringLiteral("01"), 20123456786.0, 12, 0.5},
        };
        for (QVariantList row : commissions)
            insertCommission(row);
        // A row of another year stays out of the filing.
        insertCommission({QStringLiteral("05"), 20123456786.0, 7, 77.0}, QStringLiteral("2023"));

        m_executable = m_install.root() + QStringLiteral("dalmor");
        writeFile(m_executable, "program");
        QFile exe(m_executable);
        // Qt changes the time of a file only while it is open. Content and time are both fixed, so
        // nothing taken from the program file can vary between runs.
        ASSERT_TRUE(exe.open(QIODevice::ReadWrite));
        ASSERT_TRUE(exe.setFileTime(QDateTime(QDate(2024, 3, 15), QTime(9, 8, 7)),
                                    QFileDevice::FileModificationTime));
    }

    // The installed pointer refers to a member of this fixture, so it must be withdrawn before the
    // fixture is destroyed.
    void TearDown() override { installClock(nullptr); }

    // The row holds month, agent, game and amount. The year is put in front to match the
    // placeholders.
    void insertCommission(const QVariantList& row, const QString& year = QStringLiteral("2024")) {
        LocalDatabase().execute(QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, "
                                               "NumeroDocumento, CodigoJuego, Importe) VALUES "
                                               "(30712345671, ?, ?, ?, ?, ?)"),
                                QVariantList{year} + row);
    }

    // The default figures match the rows of SetUp. An option is filled in only when the test left
    // it empty, so a test can name a missing program or a beta label and still use this helper.
    FilingResult generate(FilingFigures data = {3, 5, 1595.80}, FilingOptions options = {}) {
        if (options.executablePath.isEmpty())
            options.executablePath = m_executable;
        if (options.versionLabel.isEmpty())
            options.versionLabel = QStringLiteral("versión 1.00");
        return GeneroPresentacion(data, options);
    }

    // No condition is needed, as SetUp inserts a single header.
    QString generationDate() {
        return LocalDatabase()
            .scalar(QStringLiteral("SELECT FechaGeneracion FROM Cabecera"))
            .toString();
    }

    // QDir returns the names sorted by default, so the lists can be compared directly. Subfolders
    // and hidden files are not included.
    QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files); }

    test::TestInstallation m_install;
    FixedClock m_clock{QDateTime(QDate(2024, 12, 26), QTime(14, 30, 5))};
    QString m_executable;
};

// The name is the verification number followed by a fixed ending. It holds for the rows, sequence
// and clock of SetUp; a change in the clock gives another name.
const QString GoldenName = QStringLiteral("268647539937F0839.TXT");

TEST_F(GeneroPresentacionTest, WritesTheGoldenFileWithEitherDecimalSeparator) {
    // The separator must not reach the file: both rounds expect the same bytes. The second round
    // also runs with the file of the first still in the staging folder.
    for (const QString& separator : {QStringLiteral("."), QStringLiteral(",")}) {
        session().DecimalSeparator = separator;
        QList<double> progress;
        FilingOptions options;
        options.progress = [&](double p) { progress << p; };
        const FilingResult result = generate({3, 5, 1595.80}, options);
        ASSERT_TRUE(result.ok) << result.failure.text().toStdString();

        EXPECT_EQ(session().VerificationNumber, QStringLiteral("268647539937"));
        EXPECT_EQ(session().OutputFileName, GoldenName);
        EXPECT_EQ(result.path, m_install.windowsFolder() + GoldenName);
        EXPECT_EQ(bytesOf(result.path), fixture("con_movimientos.txt"));
        EXPECT_EQ(faultTexts(result.path), "");
        EXPECT_EQ(filesIn(m_install.windowsFolder()), QStringList{GoldenName});
        // The finished filing belongs in the staging folder, and none may remain in the program
        // folder.
        EXPECT_FALSE(QFile::exists(m_install.appFolder() + GoldenName));
        EXPECT_EQ(generationDate(), QStringLiteral("20241226"));
        ASSERT_FALSE(progress.isEmpty());
        // Progress starts at 10, ends at 100 and may repeat a value, but must not go back.
        EXPECT_DOUBLE_EQ(progress.first(), 10.0);
        EXPECT_DOUBLE_EQ(progress.last(), 100.0);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    }
}

TEST_F(GeneroPresentacionTest, FilingWithoutMovementsHasThreeLinesAndReadsNoRows) {
    session().PeriodNoMovements = QStringLiteral("S");
    // The rows of SetUp are still in the tables while the figures are zero. Had the writer read
    // them, the counts would not match and the run would fail.
    const FilingResult result = generate({0, 0, 0});
    ASSERT_TRUE(result.ok) << result.failure.text().toStdString();
    EXPECT_EQ(bytesOf(result.path), fixture("sin_movimientos.txt"));
    EXPECT_EQ(result.path, m_install.windowsFolder() + QStringLiteral("264075516356F0839.TXT"));
    EXPECT_EQ(faultTexts(result.path), "");
}

TEST_F(GeneroPresentacionTest, BetaBuildWritesItsVersionCode) {
    FilingOptions options;
    options.versionLabel = QStringLiteral("versión 1.00 beta ");
    const FilingResult result = generate({3, 5, 1595.80}, options);
    ASSERT_TRUE(result.ok) << result.failure.text().toStdString();
    QByteArray expected = fixture("con_movimientos.txt");
    // The search finds the line end before record 01, and adding 2 steps over its two bytes to the
    // start of the record.
    const qsizetype record01 = expected.indexOf("\r\n01") + 2;
    // Five bytes replace five, so the length stays the same and the rest of the file must equal
    // the normal fixture.
    expected.replace(record01 + 248, 5, "B0100");
    EXPECT_EQ(bytesOf(result.path), expected);
    EXPECT_EQ(faultTexts(result.path), "");
}

TEST_F(GeneroPresentacionTest, ReplacesFilesOfTheSameNameInBothFolders) {
    // The name is known beforehand because the clock is fixed, so a file can be put in the way in
    // each folder. The staged one must be replaced and the other removed.
    writeFile(m_install.appFolder() + GoldenName, "earlier run");
    writeFile(m_install.windowsFolder() + GoldenName, "earlier run");
    const FilingResult result = generate();
    ASSERT_TRUE(result.ok) << result.failure.text().toStdString();
    EXPECT_EQ(bytesOf(m_install.windowsFolder() + GoldenName), fixture("con_movimientos.txt"));
    EXPECT_EQ(faultTexts(m_install.windowsFolder() + GoldenName), "");
    EXPECT_FALSE(QFile::exists(m_install.appFolder() + GoldenName));
}

TEST_F(GeneroPresentacionTest, StagesAcrossFileSystemsWithoutLeavingAPart) {
    // On Linux this folder is usually held in memory, a file system apart from the disk. A file
    // can be neither renamed nor hard linked from one to the other, so the writer has to copy. The
    // test is skipped where the folder cannot be made.
    QTemporaryDir other(QStringLiteral("/dev/shm/sorteval-XXXXXX"));
    if (!other.isValid())
        GTEST_SKIP() << "no second file system";
    // The slash is added because paths are formed by appending the file name directly to the
    // folder.
    session().WindowsFolder = other.path() + u'/';
    const FilingResult result = generate();
    ASSERT_TRUE(result.ok) << result.failure.text().toStdString();
    EXPECT_EQ(filesIn(other.path()), QStringList{GoldenName});
    EXPECT_EQ(bytesOf(result.path), fixture("con_movimientos.txt"));
    EXPECT_EQ(faultTexts(result.path), "");
    EXPECT_FALSE(QFile::exists(m_install.appFolder() + GoldenName));
}

// A crash at any moment must leave no complete file under a name of ours that the period does
// not know: while the lines are written only a temporary exists, and only in the staging
// folder.
TEST_F(GeneroPresentacionTest, WhileWritingOnlyATemporaryExistsAndOnlyInTheStagingFolder) {
    QSet<QString> seen;
    FilingOptions options;
    // The callback runs in the middle of the generation, which lets the test look at both folders
    // while the file is being written. The call at 100 is left out, and the final state is checked
    // after the run.
    options.progress = [&](double p) {
        if (p >= 100)
            return;
        for (const QString& name : filesIn(m_install.windowsFolder()))
            seen << QStringLiteral("staging/") + name;
        // The filter matches any name that contains ".TXT", temporary files included, and passes
        // over the other files of the program folder.
        for (const QString& name : filesIn(m_install.appFolder()).filter(QStringLiteral(".TXT")))
            seen << QStringLiteral("program/") + name;
    };
    ASSERT_TRUE(generate({3, 5, 1595.80}, options).ok);
    EXPECT_EQ(seen,
              QSet<QString>{QStringLiteral("staging/") + GoldenName + QStringLiteral(".part")});
    EXPECT_EQ(filesIn(m_install.windowsFolder()), QStringList{GoldenName});
}

TEST_F(GeneroPresentacionTest, SweepsCrashLeftoversAndReplacesEarlierFilesOfTheSameFiling) {
    const QByteArray earlier = fixture("con_movimientos.txt");
    QByteArray otherYear = earlier;
    // The year takes bytes 34 to 37 of the filing and the sequence bytes 38 and 39. Each
    // replacement has the length of what it replaces, so nothing else moves.
    otherYear.replace(21 + 13, 4, "2023");
    QByteArray otherSequence = earlier;
    otherSequence.replace(21 + 17, 2, "00");
    const QString folder = m_install.windowsFolder();
    writeFile(folder + QStringLiteral("999999999999F0839.TXT.part"), earlier.left(100));
    // This file and the next two have names of the same form and differ only in content. The one
    // with the same year and sequence must go and the others stay, so the writer has to read a
    // file before it removes it.
    writeFile(folder + QStringLiteral("111111111111F0839.TXT"), earlier);
    writeFile(folder + QStringLiteral("222222222222F0839.TXT"), otherYear);
    writeFile(folder + QStringLiteral("333333333333F0839.TXT"), otherSequence);
    // The ending alone does not make a file a leftover: without the form of a filing's name it
    // must stay.
    writeFile(folder + QStringLiteral("notas.TXT.part"), "not ours");

    ASSERT_TRUE(generate().ok);
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("222222222222F0839.TXT"), GoldenName,
                                            QStringLiteral("333333333333F0839.TXT"),
                                            QStringLiteral("notas.TXT.part")}));
    EXPECT_EQ(bytesOf(folder + GoldenName), earlier);
}

// The permission bits of the file or folder; -1 when it is missing.
int modeOf(const QString& path) {
    struct stat info {};
    // The mask drops the file type and keeps the permission bits, with the set-id and sticky bits.
    // Those are never negative, so -1 cannot be mistaken for a mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The file's number on its drive; 0 when it is missing.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    // Two missing files would both give 0 and compare as equal, so a caller has to know that they
    // exist.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Restores the umask when it goes.
class Umask {
public:
    // umask() sets the new mask and returns the old one, so this one call does both. The mask
    // belongs to the whole process, which is why it has to be put back.
    explicit Umask(mode_t mask)
        : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }

private:
    mode_t m_before;
};

TEST_F(GeneroPresentacionTest, KeepsTheLastFilingOfEachSequenceForItsOwnerAlone) {
    // With a mask of 0 the system removes no permissions, so the modes below must come from the
    // writer itself. Under a mask of 077 a file created as 0666 would end up as 0600 and the test
    // would pass by accident.
    const Umask open(0);
    const QString cuit = session().informantCuitDigits();
    const QString first = keptFilingFolder(cuit, QStringLiteral("2024"), QStringLiteral("01"));
    ASSERT_TRUE(generate().ok);
    EXPECT_EQ(filesIn(first), QStringList{GoldenName});
    EXPECT_EQ(bytesOf(first + GoldenName), fixture("con_movimientos.txt"));
    // The top folder and the folder of the sequence are both checked, as a closed folder within an
    // open one would still show its name.
    for (const QString& folder : {keptFilingsFolder(), first})
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
    EXPECT_EQ(modeOf(first + GoldenName), 0600);
    // On the staging file's drive the kept filing is a second name of it, not read again.
    EXPECT_EQ(inodeOf(first + GoldenName), inodeOf(session().WindowsFolder + GoldenName));

    // The same sequence again, later: its new file replaces the kept one.
    m_clock.set(QDateTime(QDate(2024, 12, 27), QTime(9, 0, 0)));
    const FilingResult again = generate();
    ASSERT_TRUE(again.ok);
    const QString second = QFileInfo(again.path).fileName();
    EXPECT_EQ(filesIn(first), QStringList{second});

    // The next sequence, in the same second, has the same name: it is kept beside it.
    session().PeriodSequence = QStringLiteral("02");
    // The name does not change with the sequence, so only a folder for each sequence keeps this
    // filing from replacing the one before.
    ASSERT_TRUE(generate().ok);
    const QString rectification =
        keptFilingFolder(cuit, QStringLiteral("2024"), QStringLiteral("02")) + second;
    EXPECT_EQ(filesIn(first), QStringList{second});
    EXPECT_TRUE(QFile::exists(rectification));

    // A lookup gives the filing of the highest sequence kept that is not above the one asked for:
    // 05 finds 02, and 01 finds its own. Nothing is kept at or below 00, nor for 2023, so both
    // give an empty path.
    const struct {
        const char* year;
        const char* sequence;
        QString last;
    } lookups[] = {
        {"2024", "02", rectification},  {"2024", "05", rectification},
        {"2024", "01", first + second}, {"2024", "00", QString()},
        {"2023", "02", QString()},
    };
    for (const auto& l : lookups)
        EXPECT_EQ(lastKeptFiling(cuit, QLatin1String(l.year), QLatin1String(l.sequence)), l.last)
            << l.year << " " << l.sequence;
}

// The copy is part of the generation: without it the period is not marked, nothing is staged.
TEST_F(GeneroPresentacionTest, AFilingThatCannotBeKeptIsNotGenerated) {
    // A file with the name of the folder makes it impossible to create, which is how the copy is
    // made to fail.
    writeFile(m_install.appFolder() + QStringLiteral("Presentaciones"), "a file, not a folder");
    const FilingResult result = generate();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure.description,
              QStringLiteral("No se puede guardar la copia de la presentación en %1: ya existe.")
                  .arg(keptFilingsFolder()));
    EXPECT_TRUE(filesIn(m_install.windowsFolder()).isEmpty());
    EXPECT_EQ(generationDate(), QStringLiteral("00000000"));
}

TEST_F(GeneroPresentacionTest, StagingFolderIsMadeWhenFirstNeeded) {
    // Neither of the two levels exists, so the writer has to create the parent as well.
    session().WindowsFolder = m_install.root() + QStringLiteral("nueva/carpeta/");
    const FilingResult made = generate();
    ASSERT_TRUE(made.ok) << made.failure.text().toStdString();
    EXPECT_EQ(bytesOf(made.path), fixture("con_movimientos.txt"));

    // A folder cannot be created beneath a plain file, so this path fails whatever the permissions
    // are.
    writeFile(m_install.root() + QStringLiteral("archivo"), "a file, not a folder");
    session().WindowsFolder = m_install.root() + QStringLiteral("archivo/carpeta/");
    // The run above recorded its date. Without this reset the last check could not tell whether
    // the refused run had recorded one too.
    LocalDatabase().execute(QStringLiteral("UPDATE Cabecera SET FechaGeneracion = '00000000'"));
    const FilingResult refused = generate();
    EXPECT_FALSE(refused.ok);
    // The message names the folder without its final slash, so chopped(1) removes it.
    EXPECT_TRUE(refused.failure.text().startsWith(QStringLiteral("No se puede crear la carpeta ") +
                                                  session().WindowsFolder.chopped(1)))
        << refused.failure.text().toStdString();
    EXPECT_EQ(generationDate(), QStringLiteral("00000000"));
}

// Stands for a component that can be created but gives no number. The test below also covers the
// case in which there is no component at all.
class FailingComponent : public VerificationComponent {
public:
    QString ComputeVerificationNumber(const QString&, const QString&, const QString&,
                                      const QString&) const override {
        return {};
    }
};

TEST_F(GeneroPresentacionTest, NoNumberMeansNothingWrittenDeletedOrMoved) {
    // A file that was there before shows that the failed run did not touch the folder.
    writeFile(m_install.windowsFolder() + QStringLiteral("staged.TXT"), "left alone");
    const VerificationComponentFactory factories[] = {
        [] { return std::unique_ptr<VerificationComponent>(); },
        [] { return std::make_unique<FailingComponent>(); },
    };
    for (const VerificationComponentFactory& factory : factories) {
        // The session must still hold this value afterwards, so a run without a number may not
        // clear the one it finds.
        session().VerificationNumber = QStringLiteral("previous");
        FilingOptions options;
        options.component = factory;
        const FilingResult result = generate({3, 5, 1595.80}, options);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.failure.text().contains(QStringLiteral("componente de verificación")))
            << result.failure.text().toStdString();
        EXPECT_EQ(session().VerificationNumber, QStringLiteral("previous"));
        EXPECT_EQ(filesIn(m_install.windowsFolder()), QStringList{QStringLiteral("staged.TXT")});
        EXPECT_EQ(generationDate(), QStringLiteral("00000000"));
    }
}

// spoil changes the rows, data holds the figures passed to the writer, and reason is a part of the
// message expected. Where the rows are left as they are, the figures alone cause the refusal.
struct Refusal {
    const char* name;
    std::function<void()> spoil;
    FilingFigures data;
    const char* reason;
};

TEST_F(GeneroPresentacionTest, RefusesWhatWouldNotFitOrIsMissingAndLeavesNoFile) {
    const auto sql = [](const char* statement) {
        // The statement is not run here but wrapped for later, since it must take effect inside
        // the transaction of its own case. Keeping the bare pointer is enough because the
        // statements are string literals.
        return [statement] { LocalDatabase().execute(QString::fromUtf8(statement)); };
    };
    // Limits are tested just past their edge: 1000000000.5 is 100000000050 cents, twelve digits
    // for 11 positions, and a total of 1595.81 is one cent off. In the last case 3 + 999995 and
    // two more records make 1000000, seven digits for 6 positions. Only five commissions are
    // stored there, yet the header is what the message names, so it is refused before the counts
    // are compared.
    const Refusal cases[] = {
        {"amount of twelve digits in cents",
         sql("UPDATE Comisiones SET Importe = 1000000000.5 WHERE Importe = 250.75"),
         {3, 5, 1000001345.30},
         "no cabe en 11 posiciones"},
        {"negative amount",
         sql("UPDATE Comisiones SET Importe = -0.5 WHERE Importe = 0.5"),
         {3, 5, 1594.80},
         "es negativo"},
        {"game code of four digits",
         sql("UPDATE Comisiones SET CodigoJuego = 1000 WHERE "
             "CodigoJuego = 100"),
         {3, 5, 1595.80},
         "El código de juego (1000) no cabe en 3 posiciones"},
        {"province of three digits",
         sql("UPDATE Obligados SET Provincia = 100 WHERE Provincia = 2"),
         {3, 5, 1595.80},
         "La provincia (100) no cabe en 2 posiciones (sujeto informado "
         "23-11111111-9)."},
        {"month that is no number",
         sql("UPDATE Comisiones SET MesPago = '' WHERE MesPago = '07'"),
         {3, 5, 1595.80},
         "El mes"},
        {"null name",
         sql("UPDATE Obligados SET Denominacion = NULL WHERE Provincia = 4"),
         {3, 5, 1595.80},
         "El campo Denominacion está vacío"},
        {"counts that do not match the rows",
         [] {},
         {4, 5, 1596.80},
         "se contaron 4 sujetos y 5 comisiones y se leyeron 3 y 5"},
        {"total that does not match the amounts",
         [] {},
         {3, 5, 1595.81},
         "no coincide con la suma de los importes"},
        {"header count of seven digits",
         [] {},
         {3, 999'995, 1595.80},
         "La cantidad de registros (1000000) no cabe en 6 posiciones (encabezado)."},
    };
    for (const Refusal& c : cases) {
        // The transaction is not committed, so the spoiled rows are meant to go with it at the end
        // of the round. The next case counts on the rows of SetUp.
        Transaction undo(LocalDatabase());
        c.spoil();
        // A run that fails must not leave its name in either folder, even an earlier file.
        m_clock.set(QDateTime(QDate(2024, 12, 26), QTime(14, 30, 5)));
        const FilingResult result = generate(c.data);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.failure.text().contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << result.failure.text().toStdString();
        EXPECT_EQ(filesIn(m_install.windowsFolder()), QStringList()) << c.name;
        EXPECT_EQ(filesIn(m_install.appFolder()).filter(QStringLiteral(".TXT")), QStringList())
            << c.name;
        EXPECT_EQ(generationDate(), QStringLiteral("00000000")) << c.name;
    }
}

TEST_F(GeneroPresentacionTest, AFailureRemovesAnEarlierFileOfTheSameName) {
    ASSERT_TRUE(generate().ok);
    writeFile(m_install.appFolder() + GoldenName, "earlier run");
    // The first run succeeded and recorded its date, so the zeros are put back before the run that
    // must fail.
    LocalDatabase().execute(QStringLiteral("UPDATE Cabecera SET FechaGeneracion = '00000000'"));
    // A street that is NULL is refused when the agent is read. Clock and sequence are unchanged,
    // so the failing run has the same file name as the earlier one and must remove it from both
    // folders.
    LocalDatabase().execute(QStringLiteral("UPDATE Obligados SET Calle = NULL"));
    const FilingResult result = generate();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(filesIn(m_install.windowsFolder()), QStringList());
    EXPECT_FALSE(QFile::exists(m_install.appFolder() + GoldenName));
    EXPECT_EQ(generationDate(), QStringLiteral("00000000"));
}

TEST_F(GeneroPresentacionTest, RunningOutOfMemoryRemovesAnEarlierFileOfTheSameName) {
    ASSERT_TRUE(generate().ok);
    LocalDatabase().execute(QStringLiteral("UPDATE Cabecera SET FechaGeneracion = '00000000'"));
    FilingOptions options;
    // The exception is thrown at the last report of progress, the latest moment this callback can
    // reach. The run must still be undone there: the failure comes back as a result instead of an
    // exception, the date stays at zeros and the file of the first run is gone.
    options.progress = [](double done) {
        if (done == 100)
            throw std::bad_alloc();
    };
    const FilingResult result = generate({3, 5, 1595.80}, options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.text().startsWith(QStringLiteral("No hay memoria suficiente")));
    EXPECT_EQ(filesIn(m_install.windowsFolder()), QStringList());
    EXPECT_EQ(generationDate(), QStringLiteral("00000000"));
}

TEST_F(GeneroPresentacionTest, MissingProgramFileFailsTheRun) {
    FilingOptions options;
    // The path is not empty, so generate() leaves it as it is and the writer is given a program
    // that does not exist.
    options.executablePath = m_install.root() + QStringLiteral("absent");
    const FilingResult result = generate({3, 5, 1595.80}, options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.text().contains(QStringLiteral("No se encuentra el programa")));
    EXPECT_EQ(filesIn(m_install.windowsFolder()), QStringList());
}

} // namespace
} // namespace sorteval
