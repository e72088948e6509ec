/*
 * Runs the batch command as a separate process on throw-away installations and checks its exit
 * status, its two output streams and what it leaves in the files. A fixture fills a small period
 * that the tests change through LocalDatabase(), run() starts the copied tool on it, and the
 * results are read back from the staging folder and the database. Statuses run through the tests:
 * 0 for success, 1 for errors or differences in the data, 2 for misuse, 3 for work that failed and
 * 4 for a refusal to start. A derived fixture breaks the installation, compares its state around
 * the command and puts it back for the next fault.
 */
#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "import/ImportLayout.h"
#include "rules/mdlRutinas.h"
#include "rules/RecordKind.h"
#include "session/Config.h"
#include "support/BatchRun.h"
#include "support/Faults.h"
#include "support/TestInstallation.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace sorteval {
namespace {

using Outcome = test::BatchOutcome;

// The batch command copied into a throw-away installation, beside a program file, with the
// staging folder of the installation in its configuration.
class DalmorLoteTest : public ::testing::Test {
protected:
    // Builds the least that `generar` accepts: an informant's header, two agents and three
    // commissions that add up to 1245.06. Later tests count on these numbers, so a row added here
    // changes the totals of `comparar` and the row counts of `importar`.
    void SetUp() override {
        const QString tool = m_install.appFolder() + QStringLiteral("dalmor-lote");
        ASSERT_TRUE(QFile::copy(
            test::TestInstallation::demoAppFolder() + QStringLiteral("dalmor-lote"), tool));
        QFile program(m_install.appFolder() + QStringLiteral("dalmor"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.close();
        QSettings ini(m_install.appFolder() + QStringLiteral("Dalmor.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Carpetas/Windows"), m_install.windowsFolder());
        // Writes the settings to disk now, as another process is going to read them.
        ini.sync();

        Database& db = LocalDatabase();
        // The zero date marks a header not generated yet; a day found there later was written by
        // the command.
        db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, "
                                  "FechaGeneracion, SinMovimientos) VALUES (30712345671, '2024', "
                                  "0, '00000000', 'N')"));
        // CUITs are passed as doubles, which hold 11-digit whole numbers exactly.
        for (const double cuit : {20123456786.0, 23111111119.0})
            db.execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                                      "NumeroDocumento, Calle, NroPuerta, Piso, Dpto, Sector, "
                                      "Torre, Manzana, CodigoPostal, Localidad, Partido, "
                                      "Provincia) VALUES (30712345671, '2024', 'AGENCIA', ?, "
                                      "'CALLE', '1', '', '', '', '', '', 'S2000ABC', 'ROSARIO', "
                                      "'ROSARIO', 21)"),
                       {cuit});
        addCommission(20123456786.0, 1234.56);
        addCommission(23111111119.0, 0.5);
        // A second row for the same agent, month and game as the one before. The two differ in
        // their amount alone, which lets a test change one of them by its amount.
        addCommission(23111111119.0, 10);
    }

    // Month and game are fixed at 03 and 7, so the agent alone decides whether two rows share a
    // key. The import tests use the key of the first agent to provoke the error for a repeated
    // one.
    void addCommission(double cuit, double amount) {
        LocalDatabase().execute(QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, "
                                               "NumeroDocumento, CodigoJuego, Importe) VALUES "
                                               "(30712345671, '2024', '03', ?, 7, ?)"),
                                {cuit, amount});
    }

    // A run that has not ended after `milliseconds` is killed and counts as status -1.
    Outcome run(const QStringList& args,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                int milliseconds = 60000) {
        return test::runBatchCommand(m_install.appFolder() + QStringLiteral("dalmor-lote"), args,
                                     environment, milliseconds);
    }

    // Names of the files in the staging folder, without their path. An empty list is how the tests
    // show that a refused or failed command left no filing behind.
    QStringList staged() { return QDir(m_install.windowsFolder()).entryList(QDir::Files); }

    // Built anew for each test before SetUp runs, so the folders exist by the time the tool is
    // copied into them.
    test::TestInstallation m_install;
};

// The plain successful command. Tests that need a failure change the installation around it, so
// the arguments cannot be the cause.
const QStringList Generate{QStringLiteral("generar"), QStringLiteral("--cuit"),
                           QStringLiteral("30-71234567-1"), QStringLiteral("--periodo"),
                           QStringLiteral("2024")};

TEST_F(DalmorLoteTest, GeneratesAFileThatItsCheckerAccepts) {
    // The day is read before and after the run, because a run that crosses midnight may carry
    // either.
    const QString dayBefore = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const Outcome generated = run(Generate);
    const QString dayAfter = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    ASSERT_EQ(generated.status, 0) << generated.err.toStdString();
    const QStringList lines = generated.out.split(u'\n', Qt::SkipEmptyParts);
    // Output is two lines, the path of the filing and its number. The number is the file name
    // without its F0839.TXT ending, which ties both lines to the one file found in the staging
    // folder.
    ASSERT_EQ(lines.size(), 2) << generated.out.toStdString();
    const QString path = lines[0];
    EXPECT_EQ(path, m_install.windowsFolder() + lines[1] + QStringLiteral("F0839.TXT"));
    EXPECT_EQ(staged(), QStringList{lines[1] + QStringLiteral("F0839.TXT")});
    // The command runs on the real clock: the header carries the day of the run.
    const QString generatedOn =
        LocalDatabase().scalar(QStringLiteral("SELECT FechaGeneracion FROM Cabecera")).toString();
    EXPECT_TRUE(generatedOn == dayBefore || generatedOn == dayAfter) << generatedOn.toStdString();

    const Outcome checked = run({QStringLiteral("verificar"), path});
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out, QStringLiteral("correcto\n"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwrites a single byte 200 from the end, so the file keeps its length and the fault lies
    // within a line. ReadWrite opens without truncating, which leaves the other bytes in place.
    file.seek(file.size() - 200);
    file.write("9");
    // Closing flushes the changed byte before the checker, another process, reads the file.
    file.close();
    const Outcome spoiled = run({QStringLiteral("verificar"), path});
    EXPECT_EQ(spoiled.status, 1);
    EXPECT_TRUE(spoiled.out.startsWith(QStringLiteral("línea "))) << spoiled.out.toStdString();
}

TEST_F(DalmorLoteTest, WithoutAConfiguredFolderStagesWhereTheProgramDoes) {
    QSettings ini(m_install.appFolder() + QStringLiteral("Dalmor.ini"), QSettings::IniFormat);
    // An empty value stands for no configured folder, although the key is still there.
    ini.setValue(QStringLiteral("Carpetas/Windows"), QString());
    ini.sync();
    QTemporaryDir cache;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sends the user's cache folder into a temporary one, so the default place can be checked
    // without touching the real cache. The other variables stay as inherited.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());

    const Outcome generated = run(Generate, environment);
    ASSERT_EQ(generated.status, 0) << generated.err.toStdString();
    // value(1) gives an empty string when the second line is missing, so short output fails the
    // comparison below and does not read past the end of the list.
    const QString number = generated.out.split(u'\n', Qt::SkipEmptyParts).value(1);
    EXPECT_EQ(generated.out.section(u'\n', 0, 0).toStdString(),
              (cache.path() + QStringLiteral("/Sorteval/sorteval/windows/") + number +
               QStringLiteral("F0839.TXT"))
                  .toStdString());
}

TEST_F(DalmorLoteTest, FailedPeriodCheckListsTheErrorRows) {
    // This is the sole commission of agent 20-12345678-6, who stays among the subjects. The period
    // then holds an agent without commissions, which is the error expected below.
    LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones WHERE Importe = 1234.56"));
    const Outcome result = run(Generate);
    EXPECT_EQ(result.status, 1);
    // Error rows go to standard output and the summary to standard error, so a script can read the
    // rows alone. The 0 in front stands where errors in an imported file carry the number of their
    // line.
    EXPECT_EQ(result.out, QStringLiteral("0 No existen detalle de comisiones abonadas para la "
                                         "CUIT Agente de Lotería 20-12345678-6\n"));
    EXPECT_TRUE(result.err.contains(QStringLiteral("existen errores en la misma")))
        << result.err.toStdString();
    EXPECT_EQ(staged(), QStringList());
}

// Every refusal to start ends with 4, whatever stopped it, with the program's reason on
// standard error and nothing on standard output: 1 is kept for errors in the data.
TEST_F(DalmorLoteTest, EveryRefusalToStartEndsWithFour) {
    // The first case takes this lock to pose as the running program; the loop releases it after
    // each run so that the remaining cases fail for their own reason.
    InstanceLock held;
    const QString ini = m_install.appFolder() + QStringLiteral("Dalmor.ini");
    const QString host = m_install.root() + QStringLiteral("corvana.mdb");
    const auto generate = [](const char* cuit, const char* year = "2024") {
        return QStringList{QStringLiteral("generar"), QStringLiteral("--cuit"),
                           QString::fromLatin1(cuit), QStringLiteral("--periodo"),
                           QString::fromLatin1(year)};
    };
    const QString csv = m_install.root() + QStringLiteral("comisiones.csv");
    // An empty file is enough: it has to exist so that the refusal is about its extension, not
    // about a missing file. The temporary QFile closes it at the end of the statement.
    QFile(csv).open(QIODevice::WriteOnly);
    // Changes made by one case stay for the next, as nothing is undone but the lock. The case that
    // renames Dalmor.ini has to be last, since no later command would find its configuration.
    const std::tuple<const char*, QStringList, std::function<void()>, const char*> cases[] = {
        {"program running", Generate,
         [&] { held.acquire(m_install.appFolder() + QStringLiteral("DALMOR.MDB")); },
         "El sistema no puede abrir la base de datos."},
        {"unknown informant", generate("30-99999999-1"), [] {},
         "Imposible localizar los datos del contribuyente 30-99999999-1"},
        {"informant without address", generate("30555555555"),
         [&] {
             // Creates the informant with a name and a number but no address. It gets the same
             // message as an unknown CUIT, so the lookup needs more than a matching row. The
             // message writes the number with dashes although the command line gave it without.
             AbroBase(host).execute(QStringLiteral("INSERT INTO contribs (cuit, descrip, ncontrib) "
                                                   "VALUES ('30555555555', 'SIN DOMICILIO SA', "
                                                   "1003)"));
         },
         "Imposible localizar los datos del contribuyente 30-55555555-5"},
        {"natural person", generate("20-12345678-6"), [] {}, "personas jurídicas"},
        {"no such period", generate("30712345671", "2023"), [] {}, "No existe el período 2023"},
        {"a file the import window refuses",
         {QStringLiteral("validar"), QStringLiteral("--tipo"), QStringLiteral("3"),
          QStringLiteral("--cuit"), QStringLiteral("30712345671"), QStringLiteral("--periodo"),
          QStringLiteral("2024"), csv},
         [] {},
         "Debe seleccionar un archivo TXT o PRN."},
        {"no configuration", Generate, [&] { QFile::rename(ini, ini + QStringLiteral(".no")); },
         "Dalmor.ini"},
    };
    for (const auto& [name, args, prepare, message] : cases) {
        prepare();
        const Outcome result = run(args);
        // Released before the checks, so that a failed expectation does not leave the next case
        // locked out.
        held.release();
        EXPECT_EQ(result.status, 4) << name;
        EXPECT_EQ(result.out, QString()) << name;
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(message)))
            << name << ": " << result.err.toStdString();
    }
    EXPECT_EQ(staged(), QStringList());
}

// Almost full: a small file system with a few hundred kilobytes left.
enum class Mount {
    None,
    // Mounted read-only, the folder refuses writes even where file permissions would let the user
    // through, root included.
    ReadOnlyProgramFolder,
    // A small file system filled to the end before the command starts.
    FullProgramFolder,
    AlmostFullProgramFolder,
    // Fills the staging folder while the program folder stays writable, so the failure comes from
    // writing the filing and not from the database.
    FullStagingFolder
};

// A broken installation and what a command (generar unless another is named) must answer: the
// exit status (4 when the program would not start there, 3 when the command started and
// failed), the words of its one message, and nothing changed: no file staged, every database
// row as it was.
struct BatchFault {
    const char* name;
    Mount mount;
    // Runs once the mount is in place and before the state is recorded, so its own changes are not
    // taken for the command's.
    std::function<void()> breakIt;
    // Each of these pieces has to appear in the message, in whatever order: usually the reason and
    // the file it concerns.
    QStringList says;
    int status = 4;
    // An empty list means Generate.
    QStringList command = {};
};

// Adds to the fixture a way to run one fault after another in the same installation: break it, run
// the command, compare the state, then bring the folder back. A test lists its faults and passes
// them to expectAnswers().
class DalmorLoteFaultTest : public DalmorLoteTest {
protected:
    // Taken by the fault of the second instance and released by expectAnswers() after the run.
    InstanceLock running;
    // Read when the fixture is built, before a fault can change the password in the configuration.
    // The state of the databases can therefore still be read in the case of the wrong password.
    const QString connect = config().connectText();

    // The order matters: copy the folder, mount, break, record the state, run, compare, unmount,
    // restore. A fault written for this method needs no cleaning up of its own for files under the
    // installation's root.
    void expectAnswers(const BatchFault& fault) {
        // The test's own connection is closed first, so that it does not hold files that are about
        // to be copied, covered by a mount or damaged.
        LocalDatabase().close();
        const test::FolderCopy pristine(m_install.root());
        {
            // Lives inside the inner block so that the mount is gone before restore() runs;
            // otherwise the files would be put back into the mounted folder, and not into the one
            // below it.
            std::optional<test::ScopedMount> mount;
            if (fault.mount != Mount::None) {
                const QString folder = fault.mount == Mount::FullStagingFolder
                                           ? m_install.windowsFolder()
                                           : m_install.appFolder();
                mount.emplace(fault.mount == Mount::ReadOnlyProgramFolder
                                  ? test::ScopedMount::Kind::ReadOnly
                                  : test::ScopedMount::Kind::SmallTmpfs,
                              folder);
                // Without the mount the command would meet a healthy folder and the expectations
                // below would mean nothing, so the method stops here.
                ASSERT_TRUE(mount->mounted()) << mount->reason().toStdString();
                // A read-only folder cannot be filled, and the almost full one has to keep its
                // remaining room. The other two mounts are filled to the end.
                if (fault.mount != Mount::ReadOnlyProgramFolder &&
                    fault.mount != Mount::AlmostFullProgramFolder)
                    test::fillUp(folder);
            }
            fault.breakIt();
            // Recorded after the breakage, so the comparison at the end shows what the command did
            // and not what the fault did.
            const auto before = test::installationState(m_install.root(), connect);
            const Outcome result = run(fault.command.isEmpty() ? Generate : fault.command);
            running.release();
            EXPECT_EQ(result.status, fault.status)
                << fault.name << ": " << result.err.toStdString();
            EXPECT_EQ(result.out, QString()) << fault.name;
            // One line break means one message: a second line would be a second reason for the
            // same failure.
            EXPECT_EQ(result.err.count(u'\n'), 1) << fault.name << ": " << result.err.toStdString();
            for (const QString& words : fault.says)
                EXPECT_TRUE(result.err.contains(words))
                    << fault.name << ": " << result.err.toStdString();
            // A failure of the files is not errors in the data, nor an English word.
            for (const char* stray : {"existen errores", "tblErrores", "Unknown", "database"})
                EXPECT_FALSE(result.err.contains(QLatin1String(stray)))
                    << fault.name << ": " << result.err.toStdString();
            // Has to be checked while the mount still stands, since the folder seen by the command
            // disappears with it.
            EXPECT_EQ(test::installationState(m_install.root(), connect), before) << fault.name;
        }
        // Undoes the damage, so the next fault starts from the installation as SetUp left it or as
        // the test changed it before the call.
        pristine.restore();
    }
};

TEST_F(DalmorLoteFaultTest, EachBrokenInstallationGetsItsReasonAndIsLeftAsItWas) {
    const QString tables = m_install.appFolder() + QStringLiteral("QB010000.MDB");
    const QString local = m_install.appFolder() + QStringLiteral("DALMOR.MDB");
    // These faults keep the default status 4: the program would not start on such an installation.
    // Where a file is to blame, its name is expected too, so a message that names another file
    // fails.
    const BatchFault faults[] = {
        {"wrong password",
         Mount::None,
         [&] {
             // No sync() is needed here: the object goes out of scope with the lambda, and its
             // destructor writes the settings before the command starts.
             QSettings ini(m_install.appFolder() + QStringLiteral("Dalmor.ini"),
                           QSettings::IniFormat);
             ini.setValue(QStringLiteral("BaseDeDatos/Clave"), QStringLiteral("OtraClaveXyz"));
         },
         {QStringLiteral("La contraseña de la base de datos no es válida"),
          QStringLiteral("corvana.mdb")}},
        {"missing reference file",
         Mount::None,
         [&] { QFile::remove(tables); },
         {QStringLiteral("No se encuentra el archivo"), QStringLiteral("QB010000.MDB")}},
        {"damaged reference file",
         Mount::None,
         [&] { test::damageStart(tables); },
         {QStringLiteral("está dañado"), QStringLiteral("QB010000.MDB")}},
        {"damaged DALMOR.MDB",
         Mount::None,
         [&] { test::damageStart(local); },
         {QStringLiteral("está dañado"), QStringLiteral("DALMOR.MDB")}},
        {"missing host database",
         Mount::None,
         [&] { QFile::remove(m_install.root() + QStringLiteral("corvana.mdb")); },
         {QStringLiteral("No se encuentra el archivo"), QStringLiteral("corvana.mdb")}},
        {"second instance",
         Mount::None,
         [&] { running.acquire(local); },
         {QStringLiteral("Verifique si el sistema ya está abierto")}},
    };
    // The faults can stand in any order, as expectAnswers() restores the folder after each.
    for (const BatchFault& fault : faults)
        expectAnswers(fault);
}

// A zero-byte DALMOR.MDB is made again, as at the program's start; its period is gone with
// the bytes the fault took, so the command says so.
TEST_F(DalmorLoteFaultTest, AnEmptyDatabaseFileIsCreatedAgain) {
    // Closed first, so that no open connection of this process is on the file while it is cut to
    // nothing.
    LocalDatabase().close();
    QFile(m_install.appFolder() + QStringLiteral("DALMOR.MDB")).resize(0);
    const Outcome result = run(Generate);
    // Status 4 for the missing period, not for a damaged file: the empty database was accepted and
    // given its tables, as the last check confirms.
    EXPECT_EQ(result.status, 4);
    EXPECT_TRUE(result.err.contains(QStringLiteral("No existe el período 2024 del informante.")))
        << result.err.toStdString();
    EXPECT_TRUE(AbroBase(m_install.appFolder() + QStringLiteral("DALMOR.MDB"))
                    .tableExists(QStringLiteral("Cabecera")));
}

// A disk that cannot be written is the engine's or the system's failure, named alone: not
// errors in the data, not a missing error table, not "Unknown error".
TEST_F(DalmorLoteFaultTest, AReadOnlyOrFullDiskIsNamedAsSuch) {
    // Mounting needs rights that not every machine gives. The test is then skipped with the
    // reason, so it does not count as passed.
    if (const QString reason = test::whyNoMount(m_install.appFolder()); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    // The read-only folder stops the command at its start, hence 4. On a full disk the command
    // starts and fails at its first write that needs room, hence 3.
    const BatchFault faults[] = {
        {"read-only program folder",
         Mount::ReadOnlyProgramFolder,
         [] {},
         {QStringLiteral("El sistema no puede modificar la base de datos"),
          QStringLiteral("la unidad es de solo lectura")}},
        {"full program folder",
         Mount::FullProgramFolder,
         [] {},
         {QStringLiteral("No hay espacio suficiente en el disco.")},
         3},
        {"full staging folder",
         Mount::FullStagingFolder,
         [] {},
         {QStringLiteral("No se pudo generar la presentación: No se puede escribir el archivo"),
          QStringLiteral("el disco está lleno.")},
         3},
    };
    for (const BatchFault& fault : faults)
        expectAnswers(fault);
}

// `count` agents of the demo subjects layout (192 characters a line), in Santa Fe.
QByteArray subjectLines(int count) {
    QByteArray lines;
    // `body` holds the first ten digits of a CUIT and the inner loop looks for an eleventh that
    // makes it valid. Every body gives one line at most, so the numbers do not repeat; a body
    // without a valid digit is passed over and does not use up the count. With a count of 0 the
    // result is empty.
    for (qint64 body = 2070000000; count > 0; ++body) {
        for (int digit = 0; digit < 10; ++digit) {
            const QString cuit = QString::number(body * 10 + digit);
            if (!hasValidCheckDigit(cuit))
                continue;
            // The fields are 11, 30, 30, 6, 25, 8, 30, 50 and 2 characters wide, 192 in all, and
            // the line end follows. A change in one width moves the fields behind it, and the
            // import would then refuse the line for its layout and not for the disk.
            lines += (cuit + QStringLiteral("AGENCIA").leftJustified(30) +
                      QStringLiteral("SAN MARTIN").leftJustified(30) +
                      QStringLiteral("1").leftJustified(6) + QString(25, u' ') +
                      QStringLiteral("S2000ABC") + QStringLiteral("ROSARIO").leftJustified(30) +
                      QString(50, u' ') + QStringLiteral("12\r\n"))
                         .toLatin1();
            // Counts a line once it is written; leaving the inner loop then moves on to the next
            // body.
            --count;
            break;
        }
    }
    return lines;
}

// A disk that fills up during an import is named the first time, wherever it stops the
// import: never as a missing table, nor as a table that exists already.
TEST_F(DalmorLoteFaultTest, AnImportOnAFullDiskSaysSoTheFirstTime) {
    if (const QString reason = test::whyNoMount(m_install.appFolder()); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    // Lies in the root, outside the mounted program folder, so it can be written even when that
    // folder is full or read-only.
    const QString file = m_install.root() + QStringLiteral("importar.txt");
    const auto import = [&](const QByteArray& lines) {
        // The returned lambda keeps its own copies of the path and of the lines. It runs later,
        // inside expectAnswers(), when the temporary array given to `import` no longer exists.
        return [=] {
            QFile input(file);
            ASSERT_TRUE(input.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file is flushed and closed as `input` goes out of scope, before the command
            // reads it.
            input.write(lines);
        };
    };
    const QStringList command{QStringLiteral("importar"),    QStringLiteral("--tipo"),
                              QStringLiteral("2"),           QStringLiteral("--cuit"),
                              QStringLiteral("30712345671"), QStringLiteral("--periodo"),
                              QStringLiteral("2024"),        file};
    const QString full = QStringLiteral("No hay espacio suficiente en el disco.");
    // Before the layout's first copy into DALMOR.MDB, which the full disk keeps from being made.
    expectAnswers({"full program folder",
                   Mount::FullProgramFolder,
                   import(subjectLines(1)),
                   {full},
                   3,
                   command});
    // Once the layout's copies are there (the import makes them as its window does when it
    // opens), every other row must stay as it was.
    LocalDatabase() = AbroBase(m_install.appFolder() + QStringLiteral("DALMOR.MDB"));
    // The layout's tables are part of the folder that expectAnswers() copies and restores, so both
    // faults below find them in place.
    loadLayout(RecordKind::Sujetos);
    // With 194 bytes a line, 20000 lines are 3,880,000 bytes, far beyond the few hundred kilobytes
    // left. The import gets past its start and runs out of room among the rows. One line is enough
    // for the read-only folder, which stops the command before it stores anything.
    const BatchFault faults[] = {
        {"room for the layout, not for the rows",
         Mount::AlmostFullProgramFolder,
         import(subjectLines(20000)),
         {full},
         3,
         command},
        {"read-only program folder",
         Mount::ReadOnlyProgramFolder,
         import(subjectLines(1)),
         {QStringLiteral("la unidad es de solo lectura")},
         4,
         command},
    };
    for (const BatchFault& fault : faults)
        expectAnswers(fault);
}

// Lines of the demo commissions layout: agent, month, game and amount in cents.
QByteArray commissionLines(const QStringList& lines) {
    // The last line gets its line end too. A record such as 201234567860400700000012345 reads as
    // agent 20123456786, month 04, game 007 and amount 00000012345, which is 123.45.
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// A table of commands run in turn on the same database, each with its input file, its expected
// status and output, and the number of commissions that the period must hold afterwards.
TEST_F(DalmorLoteTest, ValidarAndImportarCheckAndStoreAsTheImportWindow) {
    InstanceLock held;
    const QString file = m_install.root() + QStringLiteral("comisiones.txt");
    // Puts the common options first and `extra` last, so a case can add --reemplazar, the file, or
    // both.
    const auto args = [&](const char* command, QStringList extra) {
        return QStringList{QString::fromLatin1(command),
                           QStringLiteral("--tipo"),
                           QStringLiteral("3"),
                           QStringLiteral("--cuit"),
                           QStringLiteral("30-71234567-1"),
                           QStringLiteral("--periodo"),
                           QStringLiteral("2024")} +
               extra;
    };
    // The key in the message is agent, month and game, here the ones SetUp gave the first
    // commission. It comes out when appending; with --reemplazar the stored row is going to be
    // replaced and does not clash.
    const QString informed = QStringLiteral("0 CODIGO DE JUEGO YA HA SIDO INFORMADO (CUIT AGENTE "
                                            "DE LOTERIA//MES DE PAGO//CODIGO DE JUEGO): "
                                            "20-12345678-6//03/03//7\n");
    // What went well is said on standard output, where a shell reads what a command did.
    const QString imported = QStringLiteral("La importación ha finalizado con éxito.\n");
    // Order matters, since imports leave their rows for the cases that follow. The period keeps
    // its 3 rows until the first successful import adds month 04 and makes them 4. The next case
    // repeats that month beside a valid month 05: neither line is stored and the count stays at 4.
    // The last one replaces the period with its single line, so 1 remains. The NUL case gives its
    // length, 12, because a plain string would end at that byte.
    const std::tuple<const char*, QStringList, QByteArray, std::function<void()>, int, QString, int>
        cases[] = {
            {"clean", args("validar", {file}), commissionLines({"201234567860400700000012345"}),
             [] {}, 0, QString(), 3},
            {"clean, each option with its value after =",
             {QStringLiteral("validar"), file, QStringLiteral("--tipo=3"),
              QStringLiteral("--cuit=30-71234567-1"), QStringLiteral("--periodo=2024")},
             commissionLines({"201234567860400700000012345"}),
             [] {},
             0,
             QString(),
             3},
            {"a line with errors", args("validar", {file}),
             commissionLines({"201234567860400700000012345", "201234567861300700000000000"}), [] {},
             1,
             QStringLiteral("2 EL CAMPO MES DE PAGO DE COMISIONES ES INVÁLIDO\n"
                            "2 EL CAMPO IMPORTE TOTAL DE COMISIONES NO PUEDE SER IGUAL A CERO "
                            "(0)\n"),
             3},
            {"the period's key, appending", args("validar", {file}),
             commissionLines({"201234567860300700000012345"}), [] {}, 1, informed, 3},
            {"the period's key, replacing", args("validar", {QStringLiteral("--reemplazar"), file}),
             commissionLines({"201234567860300700000012345"}), [] {}, 0, QString(), 3},
            {"a NUL byte", args("validar", {file}), QByteArray("20123456786\0", 12), [] {}, 3,
             QString(), 3},
            {"no such file",
             args("importar", {m_install.root() + QStringLiteral("no-hay.txt")}),
             {},
             [] {},
             3,
             QString(),
             3},
            {"program running", args("importar", {file}),
             commissionLines({"201234567860400700000012345"}),
             [&] { held.acquire(m_install.appFolder() + QStringLiteral("DALMOR.MDB")); }, 4,
             QString(), 3},
            {"no such period",
             {QStringLiteral("importar"), QStringLiteral("--tipo"), QStringLiteral("3"),
              QStringLiteral("--cuit"), QStringLiteral("30712345671"), QStringLiteral("--periodo"),
              QStringLiteral("2023"), file},
             commissionLines({"201234567860400700000012345"}),
             [] {},
             4,
             QString(),
             3},
            {"kind 4",
             {QStringLiteral("validar"), QStringLiteral("--tipo"), QStringLiteral("4")},
             {},
             [] {},
             2,
             QString(),
             3},
            {"stored, appending", args("importar", {file}),
             commissionLines({"201234567860400700000012345"}), [] {}, 0, imported, 4},
            {"errors store nothing", args("importar", {file}),
             commissionLines({"201234567860500700000012345", "201234567860400700000012345"}), [] {},
             1,
             QStringLiteral("0 CODIGO DE JUEGO YA HA SIDO INFORMADO (CUIT AGENTE DE "
                            "LOTERIA//MES DE PAGO//CODIGO DE JUEGO): 20-12345678-6//04/04//7\n"),
             4},
            {"stored, replacing", args("importar", {QStringLiteral("--reemplazar"), file}),
             commissionLines({"201234567860500700000012345"}), [] {}, 0, imported, 1},
        };
    for (const auto& [name, arguments, bytes, prepare, status, printed, stored] : cases) {
        QFile input(file);
        // Truncate matters because the cases share one path: a shorter input would otherwise keep
        // the tail of the one before.
        ASSERT_TRUE(input.open(QIODevice::WriteOnly | QIODevice::Truncate));
        input.write(bytes);
        // Closed before the run, or the command could read a file still missing its buffered
        // bytes.
        input.close();
        prepare();
        const Outcome result = run(arguments);
        held.release();
        EXPECT_EQ(result.status, status) << name << ": " << result.err.toStdString();
        EXPECT_EQ(result.out, printed) << name;
        // Counted after refusals and checks as well, which shows that `validar` stores nothing and
        // that a failed import leaves the period as it was.
        EXPECT_EQ(LocalDatabase()
                      .scalar(QStringLiteral("SELECT count(*) FROM Comisiones WHERE Periodo = "
                                             "'2024'"))
                      .toInt(),
                  stored)
            << name;
    }
}

// A file of garbage: the check stops with its errors at their most, and the first line of the
// output says so, and how many lines it read.
TEST_F(DalmorLoteTest, ACheckThatStopsSaysSoInTheFirstLine) {
    const QString file = m_install.root() + QStringLiteral("basura.txt");
    QFile input(file);
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    for (int i = 0; i < 10005; ++i)
        input.write("basura\n");
    input.close();
    const Outcome result =
        run({QStringLiteral("validar"), QStringLiteral("--tipo"), QStringLiteral("3"),
             QStringLiteral("--cuit"), QStringLiteral("30712345671"), QStringLiteral("--periodo"),
             QStringLiteral("2024"), file});
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    // The notice of the stop plus 10000 errors. It comes first, so it cannot be missed behind
    // thousands of rows.
    ASSERT_EQ(lines.size(), 10001);
    // The texts break off after the 10, which leaves the way the rest of the number is written out
    // of the comparison.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0 EL CONTROL SE DETUVO AL LLEGAR A 10")))
        << lines[0].toStdString();
    EXPECT_TRUE(
        lines[0].contains(QStringLiteral(" ERRORES: SE LEYERON Y CONTROLARON LOS PRIMEROS 10")))
        << lines[0].toStdString();
    // The errors after the notice start with the number of their line, here the first.
    EXPECT_EQ(lines[1], QStringLiteral("1 EL DISEÑO DEL ARCHIVO NO SE CORRESPONDE CON EL DISEÑO DE "
                                       "REGISTRO ESTABLECIDO"));
}

// A pipe as the file: refused before anything is read, so no writer can keep the command
// waiting (or reading forever) while it holds the installation's lock.
TEST_F(DalmorLoteTest, APipeAsTheImportFileIsRefusedAtOnce) {
    // The name ends in .txt so that the pipe passes the check of the extension and is refused for
    // what it is.
    const QString pipe = m_install.root() + QStringLiteral("comisiones.txt");
    // Nobody opens the other end. Opening such a pipe for reading normally waits for a writer, so
    // a command that tried would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const char* command : {"validar", "importar"}) {
        // The limit is 15 seconds in place of 60: a command that waits on the pipe is killed and
        // gives -1, which fails the comparison with 3.
        const Outcome result =
            run({QString::fromLatin1(command), QStringLiteral("--tipo"), QStringLiteral("3"),
                 QStringLiteral("--cuit"), QStringLiteral("30712345671"),
                 QStringLiteral("--periodo"), QStringLiteral("2024"), pipe},
                QProcessEnvironment::systemEnvironment(), 15000);
        EXPECT_EQ(result.status, 3) << command;
        EXPECT_TRUE(result.err.contains(QStringLiteral("no es un archivo de datos común")))
            << command << ": " << result.err.toStdString();
    }
}

// As a command answers: its version in one line, and a wrong command or option named in one
// line on standard error with the way to the help, never the whole help.
TEST_F(DalmorLoteTest, VersionAndMisuseAnswerInOneLine) {
    const Outcome version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("Sorteval 1.0.0\n"));
    // Some pairs settle finer points. A value is not taken from the next option, so `--cuit
    // --periodo` lacks its value. With both the CUIT and the period wrong, the CUIT is named. A
    // year followed by a line break is refused, although it has its four digits. Eleven digits are
    // not enough when the dashes stand in the wrong places, as in 30-7123456-71.
    const std::pair<QStringList, const char*> misuses[] = {
        {{QStringLiteral("--nada")}, "Opción desconocida: --nada."},
        {{QStringLiteral("generar"), QStringLiteral("--cuit"), QStringLiteral("30712345671"),
          QStringLiteral("--anio"), QStringLiteral("2024")},
         "Opción desconocida: --anio."},
        {{QStringLiteral("respaldar"), QStringLiteral("--cuit"), QStringLiteral("30712345671"),
          QStringLiteral("--todo"), m_install.root()},
         "--todo"},
        {{QStringLiteral("comparar"), QStringLiteral("--cuit"), QStringLiteral("30712345671")},
         "comparar lleva --cuit y --periodo"},
        {{QStringLiteral("borrar")}, "Orden desconocida: borrar."},
        {{}, "Falta la orden"},
        {{QStringLiteral("generar"), QStringLiteral("--cuit"), QStringLiteral("30712345671"),
          QStringLiteral("--periodo"), QStringLiteral("24")},
         "El período debe ser un año de cuatro dígitos."},
        {{QStringLiteral("generar"), QStringLiteral("--cuit"), QStringLiteral("30712345671"),
          QStringLiteral("--periodo"), QStringLiteral("2024\n")},
         "El período debe ser un año de cuatro dígitos."},
        {{QStringLiteral("generar"), QStringLiteral("--cuit"), QStringLiteral("123"),
          QStringLiteral("--periodo"), QStringLiteral("20x")},
         "La CUIT del informante tiene 11 dígitos"},
        {{QStringLiteral("generar"), QStringLiteral("--cuit=30-7123456-71"),
          QStringLiteral("--periodo=2024")},
         "La CUIT del informante tiene 11 dígitos"},
        {{QStringLiteral("generar"), QStringLiteral("--cuit"), QStringLiteral("--periodo"),
          QStringLiteral("2024")},
         "Falta el valor de --cuit."},
        {{QStringLiteral("generar"), QStringLiteral("--cuit=30712345671"),
          QStringLiteral("--cuit=30712345671"), QStringLiteral("--periodo=2024")},
         "--cuit está dos veces."},
        {{QStringLiteral("validar"), QStringLiteral("--tipo=3"), QStringLiteral("--cuit"),
          QStringLiteral("30712345671"), QStringLiteral("--periodo"), QStringLiteral("2024"),
          QStringLiteral("a.txt"), QStringLiteral("b.txt")},
         "validar: sobra un argumento: b.txt."},
        {{QStringLiteral("importar"), QStringLiteral("--reemplazar=no")},
         "--reemplazar no lleva valor."},
        {{QStringLiteral("verificar")}, "verificar lleva un archivo."},
    };
    for (const auto& [args, says] : misuses) {
        const Outcome result = run(args);
        EXPECT_EQ(result.status, 2) << says;
        // Nothing on standard output, so a script that captures it does not take a complaint for a
        // result.
        EXPECT_EQ(result.out, QString()) << says;
        EXPECT_EQ(result.err.count(u'\n'), 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(says))) << result.err.toStdString();
        // Together with the single line break checked above, this places the pointer to the help
        // on the same line as the reason.
        EXPECT_TRUE(result.err.endsWith(QStringLiteral(" Vea dalmor-lote --help.\n")))
            << result.err.toStdString();
    }
}

TEST_F(DalmorLoteTest, HelpNamesEveryCommand) {
    const Outcome help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    // Looks for pieces of the text, so the descriptions around them can change freely; a renamed
    // option or command has to be changed here as well.
    EXPECT_TRUE(help.out.contains(QStringLiteral("generar --cuit <informante> --periodo <año>")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("verificar <archivo>")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("validar --tipo 2|3")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("importar --tipo 2|3")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("Estado de salida:\n  0   ")));
    EXPECT_TRUE(help.out.contains(
        QStringLiteral("copiar-sujetos --cuit <informante> --desde <año> --periodo <año>")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("comparar --cuit <informante> --periodo <año>")));
}

// A command's --help, wherever it stands, shows that command alone and runs nothing, even
// beside arguments that would be refused.
TEST_F(DalmorLoteTest, EachCommandShowsItsOwnHelp) {
    // The arguments beside the help option are incomplete on purpose: `generar` has no period, and
    // `restaurar` neither a CUIT nor its confirmation. Without the help option they would end with
    // status 2.
    const std::pair<QStringList, const char*> asked[] = {
        {{QStringLiteral("validar"), QStringLiteral("--help")},
         "  dalmor-lote validar --tipo 2|3 --cuit <informante> --periodo <año> [--reemplazar]\n"},
        {{QStringLiteral("generar"), QStringLiteral("--cuit"), QStringLiteral("30712345671"),
          QStringLiteral("-h")},
         "  dalmor-lote generar --cuit <informante> --periodo <año>\n"},
        {{QStringLiteral("restaurar"), QStringLiteral("x.MDB"), QStringLiteral("--help")},
         "  dalmor-lote restaurar --cuit <informante> <archivo> --confirmar\n"},
    };
    for (const auto& [args, synopsis] : asked) {
        const Outcome help = run(args);
        EXPECT_EQ(help.status, 0) << synopsis;
        EXPECT_EQ(help.err, QString()) << synopsis;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Uso:\n") + QString::fromUtf8(synopsis)))
            << help.out.toStdString();
        // The start of a synopsis line appears once, so no other command's usage is shown.
        EXPECT_EQ(help.out.count(QStringLiteral("  dalmor-lote ")), 1) << help.out.toStdString();
    }
}

// The same rows as the listing, a line each; 0 when nothing differs, 1 when something does, 4
// with nothing to compare, 3 with a file the check refuses.
TEST_F(DalmorLoteTest, CompararListsWhatChangedSinceTheLastFiling) {
    const QStringList compare{QStringLiteral("comparar"), QStringLiteral("--cuit"),
                              QStringLiteral("30712345671"), QStringLiteral("--periodo"),
                              QStringLiteral("2024")};
    // Run before anything was generated, as the comparison needs a filing to start from. Status 4
    // sets this apart from 1, which would mean that differences were found.
    const Outcome nothingKept = run(compare);
    EXPECT_EQ(nothingKept.status, 4);
    EXPECT_TRUE(nothingKept.err.contains(
        QStringLiteral("No hay una presentación generada del período 2024 que comparar")))
        << nothingKept.err.toStdString();

    // Generating also keeps a copy under Presentaciones, in a folder named after the CUIT, the
    // year and the sequence. That copy is what `comparar` takes when no file is given.
    ASSERT_EQ(run(Generate).status, 0);
    const QString kept = m_install.appFolder() +
                         QStringLiteral("Presentaciones/30712345671-2024-00/") + staged().value(0);
    // Rows have eight columns parted by tabs, the last three being the value before, the value now
    // and the difference. These two lines serve both comparisons, because the change below alters
    // an amount and not the number of rows.
    const QString totals = QStringLiteral("Total\t\t\t\tSujetos informados\t2\t2\t0\n"
                                          "Total\t\t\t\tRegistros de comisiones\t3\t3\t0\n");
    const Outcome same = run(compare);
    // Nothing changed since the filing, yet the totals are printed: 1234.56 + 0.50 + 10.00 =
    // 1,245.06 on both sides.
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_EQ(same.out,
              QStringLiteral("Presentación comparada: %1 (secuencia 00)\n").arg(kept) + totals +
                  QStringLiteral("Total\t\t\t\tImporte total\t1,245.06\t1,245.06\t0.00\n"));

    // Raises one of the two rows that share agent, month and game. Just that one is expected in
    // the list, from 10.00 to 11.00, and the total grows by the same 1.00.
    LocalDatabase().execute(
        QStringLiteral("UPDATE Comisiones SET Importe = 11 WHERE Importe = 10"));
    const QString changed = QStringLiteral(
        "Comisión modificada\t23-11111111-9\t03\t007\tImporte\t10.00\t11.00\t+1.00\n");
    const Outcome differs = run(compare);
    EXPECT_EQ(differs.status, 1) << differs.err.toStdString();
    // Leaves out the first line, which names the filing compared and was checked above.
    EXPECT_EQ(differs.out.section(u'\n', 1),
              changed + totals +
                  QStringLiteral("Total\t\t\t\tImporte total\t1,245.06\t1,246.06\t+1.00\n"));

    // A file named on the line, checked first.
    QTemporaryDir folder;
    // The copy keeps its file name in another folder, so the byte changed below is its one
    // difference from the filing that was accepted.
    const QString spoiled = folder.filePath(QFileInfo(kept).fileName());
    ASSERT_TRUE(QFile::copy(kept, spoiled));
    QFile file(spoiled);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(file.size() - 200);
    file.write("9");
    file.close();
    // The file is checked before the comparison, so a spoiled one ends with 3 and prints no rows.
    // A status of 1 would read as differences found in the data.
    const Outcome refused = run(compare + QStringList{spoiled});
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.out, QString());
    EXPECT_TRUE(refused.err.contains(
        QStringLiteral("El archivo %1 no es una presentación correcta:").arg(spoiled)))
        << refused.err.toStdString();
}

} // namespace
} // namespace sorteval
