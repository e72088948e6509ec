/*
 * Checks the program's start on real files: the command line's CUIT, the lookup of the informant,
 * the saved queries, the refusals and the exit status on a broken installation. A fixture test
 * prepares its own installation, starts it with start() or with startProgram(), which goes on to
 * the main window, and then reads session(), the recorded boxes and the database files. The
 * session, the program's connections and the regional locale are reached through global functions,
 * so they outlast a single start. A test that goes through several successful starts therefore
 * releases the lock between them, and the locale test puts back what it installed.
 */
#include "app/Startup.h"

#include "app/MainWindowRules.h"
#include "app/ui/frm_Principal.h"
#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "platform/Clock.h"
#include "session/Config.h"
#include "session/ProgramEnd.h"
#include "session/SessionContext.h"
#include "support/Faults.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

using namespace sorteval;
using sorteval::test::RecordingInteraction;
using sorteval::test::TestInstallation;

namespace {

const QString DemoName = QStringLiteral("LOTERIAS Y APUESTAS DEL PLATA SOCIEDAD ANONIMA");
// Ends in a blank because the CUIT is appended to it directly.
const QString NotFound = QStringLiteral("Imposible localizar los datos del contribuyente ");

// A start on a throw-away installation whose DALMOR.MDB is closed, as before a real start.
class StartupTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the lock and destroyed after it; the lock is taken on
    // a file inside this installation.
    TestInstallation installation;
    RecordingInteraction ui;
    // Lent by reference to runStartup. A start that goes on leaves it held, so the test has to
    // release it before it starts again.
    InstanceLock lock;

    StartupTest() {
        LocalDatabase().close();
        TablesDatabase().close();
        // QSettings writes its changes when it is destroyed, at the end of this constructor, so
        // the start finds the folder already in Dalmor.ini.
        QSettings ini(installation.appFolder() + QStringLiteral("Dalmor.ini"),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("Carpetas/Windows"), stagingFolder());
    }

    // Given without a final slash, which the session is expected to add. Nothing here creates the
    // folder, so a test can tell whether a start did.
    QString stagingFolder() const { return installation.root() + QStringLiteral("Temp/WinDir"); }
    QString localPath() const { return installation.appFolder() + LocalDatabaseFile; }

    // Leaves the lock and the connections as the start left them, so that tests can look at both;
    // releasing and closing is up to the caller.
    StartupResult start(const QString& commandLine) {
        return runStartup(commandLine, installation.appFolder(), lock);
    }

    // Runs SQL on the copy of the host database.
    void onHost(const QString& sql) {
        Database host = AbroBase(installation.root() + HostDatabaseFile);
        host.execute(sql);
    }

    // The program's start as runApplication makes it, without the splash: start-up, then the
    // main window's load when start-up goes on. Gives the status the process would end with.
    int startProgram(const QString& commandLine) {
        // A refused start-up gives its own status and the main window is never built. Otherwise
        // that status stands unless the main window ends the program while it loads.
        const StartupResult started = start(commandLine);
        int status = started.exitStatus;
        if (started.proceed) {
            // Stands in for the end of the process: the status is kept and the test goes on. It
            // writes to a local variable, so it has to be uninstalled before this method returns.
            installProgramEnd([&status](int ending) { status = ending; });
            // The window is a temporary, destroyed at the end of this statement while the ending
            // handler is still installed.
            frm_Principal(lock).Form_Load();
            installProgramEnd({});
        }
        // The connections close before the lock goes, so another copy cannot take the lock while
        // this one still has the database open.
        closeSystemDatabases();
        lock.release();
        return status;
    }

    // Saved queries are SQLite views. They are read from the file by a connection opened here, so
    // this works whether or not the program's own is open, and the sorting lets the result be
    // compared with a fixed list.
    QStringList savedQueries() {
        Database local = AbroBase(localPath());
        QStringList names;
        Query rows = local.query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name"));
        while (rows.next())
            names << rows.value(0).toString();
        return names;
    }
};

} // namespace

// Both dashes have to be in place: 30-71234567-1 gives 30712345671, while a text with just the
// first or just the second is turned down. A rejected text comes back as one blank, not as an
// empty string, so a caller that tests for emptiness would miss it.
TEST(ObtengoCuit, TakesTheDashedFormApartAndBlanksWhatIsNotANumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"30-71234567-1", "30712345671"},
        {"30712345671", "30712345671"},
        {"30-712345671", " "},
        {"30712345678-1", " "},
        {"", " "},
        {"CUIT", " "},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ObtengoCuit(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST_F(StartupTest, BothFormsOfTheCommandLineFindTheSameInformant) {
    for (const QString& commandLine :
         {QStringLiteral("30-71234567-1"), QStringLiteral("30712345671")}) {
        const StartupResult result = start(commandLine);
        ASSERT_TRUE(result.proceed) << ui.texts().join(u'|').toStdString();
        const SessionContext& s = session();
        // Eleven digits are far below 2^53, so a double holds the CUIT exactly and comparing for
        // equality is sound.
        EXPECT_EQ(s.InformantCuit, 30712345671.0);
        EXPECT_EQ(s.InformantName, DemoName);
        EXPECT_EQ(s.InformantNumber, 1001);
        EXPECT_EQ(s.InformantAddress,
                  QStringLiteral("Avenida Córdoba 1234 A 2 5 B 12 San Nicolás Barrio Ciudad "
                                 "Autónoma de Buenos Aires Comuna 1 C1055AAB"));
        EXPECT_EQ(s.AppFolder, installation.appFolder());
        // The parent folder is kept as a relative step after the program's folder, not resolved to
        // a clean path.
        EXPECT_EQ(s.HostFolder, installation.appFolder() + QStringLiteral("../"));
        EXPECT_EQ(s.WindowsFolder, stagingFolder() + u'/');
        // The staging folder is made by the first filing, not by every start.
        EXPECT_FALSE(QFileInfo::exists(stagingFolder()));
        EXPECT_TRUE(lock.isHeld());
        // The second form of the command line starts with the same lock object, so it has to be
        // free again.
        lock.release();
    }
    EXPECT_TRUE(ui.boxes().isEmpty());
}

// NULL and an empty text behave alike: the field vanishes but the blanks on both sides stay. So
// "1234 A 2" becomes "1234  2", and "12 San Nicolás Barrio" becomes "12  Barrio", each with two
// blanks.
TEST_F(StartupTest, EmptyAddressFieldsKeepTheirBlanks) {
    onHost(QStringLiteral("UPDATE domicilio SET barrio = NULL, sector = '' WHERE ncontrib = 1001"));
    ASSERT_TRUE(start(QStringLiteral("30712345671")).proceed);
    EXPECT_EQ(session().InformantAddress,
              QStringLiteral("Avenida Córdoba 1234  2 5 B 12  Barrio Ciudad Autónoma de Buenos "
                             "Aires Comuna 1 C1055AAB"));
}

TEST_F(StartupTest, EachRefusalShowsItsBoxAndEndsWithAFailureStatus) {
    // Adds a taxpayer without adding an address for it, to show that a CUIT found without its
    // address is refused like an unknown one.
    onHost(QStringLiteral("INSERT INTO contribs (cuit, descrip, ncontrib) "
                          "VALUES ('30555555555', 'SIN DOMICILIO SA', 1003)"));
    struct Case {
        QString commandLine;
        MessageIcon icon;
        QString title;
        QString text;
    };
    // A malformed CUIT gets the critical box, a well-formed one that is not found the plain one.
    // 30-7123456-71 has the length of a dashed CUIT, but its second dash stands one place early;
    // 307123456710 has one digit too many and 3071234567 one too few. An unknown CUIT is quoted as
    // it was typed, while the one without an address is quoted with dashes although it came
    // without them.
    const Case cases[] = {
        {QString(), MessageIcon::Critical, QStringLiteral("ERROR !!!"),
         QStringLiteral("El ingreso al sistema se debe realizar por medio del módulo Quibel.")},
        {QStringLiteral("30-99999999-1"), MessageIcon::None, QStringLiteral("DALMOR"),
         NotFound + QStringLiteral("30-99999999-1")},
        {QStringLiteral("30999999991"), MessageIcon::None, QStringLiteral("DALMOR"),
         NotFound + QStringLiteral("30999999991")},
        {QStringLiteral("30555555555"), MessageIcon::None, QStringLiteral("DALMOR"),
         NotFound + QStringLiteral("30-55555555-5")},
        {QStringLiteral("30-7123456-71"), MessageIcon::Critical, QStringLiteral("ERROR !!!"),
         QStringLiteral("La C.U.I.T. recibida del módulo Quibel no es válida: 30-7123456-71")},
        // More digits than a CUIT has would overflow its number and pass for a natural person.
        {QStringLiteral("3071234567100000000001"), MessageIcon::Critical,
         QStringLiteral("ERROR !!!"),
         QStringLiteral("La C.U.I.T. recibida del módulo Quibel no es válida: "
                        "3071234567100000000001")},
        {QStringLiteral("307123456710"), MessageIcon::Critical, QStringLiteral("ERROR !!!"),
         QStringLiteral("La C.U.I.T. recibida del módulo Quibel no es válida: 307123456710")},
        {QStringLiteral("3071234567"), MessageIcon::Critical, QStringLiteral("ERROR !!!"),
         QStringLiteral("La C.U.I.T. recibida del módulo Quibel no es válida: 3071234567")},
    };
    for (const Case& c : cases) {
        // Boxes pile up from one start to the next; clearing them makes the count and last() speak
        // of this case alone.
        ui.clear();
        const StartupResult result = start(c.commandLine);
        // Its connection closed before the lock goes, as every ending does.
        EXPECT_FALSE(LocalDatabase().isOpen()) << c.text.toStdString();
        lock.release();
        EXPECT_FALSE(result.proceed) << c.text.toStdString();
        EXPECT_NE(result.exitStatus, 0);
        ASSERT_EQ(ui.boxes().size(), 1) << c.text.toStdString();
        EXPECT_EQ(ui.last().icon, c.icon);
        EXPECT_EQ(ui.last().title, c.title);
        EXPECT_EQ(ui.last().text, c.text);
        EXPECT_EQ(ui.last().buttons, MessageButtons::Ok);
    }
}

// A CUIT that begins with 20 instead of 30 is looked up in the same way, and start-up raises no
// objection of its own.
TEST_F(StartupTest, NaturalPersonPassesStartUp) {
    EXPECT_TRUE(start(QStringLiteral("20-12345678-6")).proceed);
    EXPECT_EQ(session().InformantCuit, 20123456786.0);
    EXPECT_EQ(session().InformantName, QStringLiteral("GOMEZ JUAN CARLOS"));
}

TEST_F(StartupTest, FirstStartCreatesTheDatabaseAndEveryStartRebuildsItsSavedQueries) {
    // Without the file the start has to create it. The checks below then cover a new database as
    // well as one that already exists.
    ASSERT_TRUE(QFile::remove(localPath()));
    ASSERT_TRUE(start(QStringLiteral("30712345671")).proceed);
    // The main window goes on with the connection of the saved queries.
    EXPECT_EQ(LocalDatabase().path(), localPath());
    // Ends the first run as the program would, connections first and lock second, so the next
    // start finds nothing in use.
    closeSystemDatabases();
    lock.release();
    const QStringList expected{QStringLiteral("ConsultaComisiones"),
                               QStringLiteral("ConsultaObligagos"),
                               QStringLiteral("ConsultaTotal")};
    EXPECT_EQ(savedQueries(), expected);
    // Leaves two of the three views, so the list can be complete again only if the second start
    // rebuilds what is lacking.
    AbroBase(localPath()).execute(QStringLiteral("DROP VIEW ConsultaTotal"));
    ASSERT_TRUE(start(QStringLiteral("30712345671")).proceed);
    EXPECT_EQ(savedQueries(), expected);
}

TEST_F(StartupTest, WhileAnotherCopyRunsTheDatabaseIsLeftAlone) {
    // The dropped view is a marker: had the start touched the database it would be back, and the
    // last check would fail.
    AbroBase(localPath()).execute(QStringLiteral("DROP VIEW ConsultaTotal"));
    InstanceLock running;
    // A second lock object on the same file plays the other copy, so the start finds the lock
    // taken and has to go on without it.
    ASSERT_EQ(running.acquire(localPath()), InstanceLock::Result::Held);

    // The refusal is the main window's, after the splash.
    EXPECT_TRUE(start(QStringLiteral("30712345671")).proceed);
    // The lock that was not obtained is all that start-up hands on; it neither shows a box nor
    // asks to stop.
    EXPECT_FALSE(lock.isHeld());
    EXPECT_TRUE(ui.boxes().isEmpty());
    EXPECT_FALSE(savedQueries().contains(QStringLiteral("ConsultaTotal")));
}

TEST_F(StartupTest, MissingOrIncompleteConfigurationEndsBeforeAnyDatabase) {
    // With the database gone, a start that went as far as opening or creating it would leave a new
    // file behind, which the last check of the loop would find.
    ASSERT_TRUE(QFile::remove(localPath()));
    const QString ini = installation.appFolder() + QStringLiteral("Dalmor.ini");
    const std::pair<const char*, const char*> cases[] = {
        {"", "No se encuentra o no se puede leer el archivo de configuración"},
        {"[BaseDeDatos]\nClave=\n", "no indica la clave de la base de datos"},
    };
    for (const auto& [content, reason] : cases) {
        ui.clear();
        // A case with no content leaves the file removed, which tests a missing configuration; the
        // others write their text in its place.
        QFile::remove(ini);
        if (*content) {
            // Closed at the end of this block, which puts the text on disk before the start reads
            // it.
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const StartupResult result = start(QStringLiteral("30712345671"));
        EXPECT_FALSE(result.proceed);
        EXPECT_NE(result.exitStatus, 0);
        ASSERT_EQ(ui.boxes().size(), 1);
        EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
        EXPECT_TRUE(ui.last().text.contains(QString::fromUtf8(reason)))
            << ui.last().text.toStdString();
        EXPECT_FALSE(QFile::exists(localPath()));
    }
}

// The group may read it where the program's folder is that group's to write (the package's
// folder, shared by the program's users), nowhere else; anyone else never.
TEST_F(StartupTest, WarnsWhenOthersMayReadTheConfiguration) {
    const QString ini = installation.appFolder() + QStringLiteral("Dalmor.ini");
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    // The owner needs the execute permission to enter the folder; without it the start could not
    // reach any file in there.
    const QFile::Permissions personal = owner | QFile::ExeOwner;
    const QFile::Permissions shared =
        personal | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
    // Permissions of the file, those of its folder, and whether a warning is due. A file of mode
    // 640 warns in a folder of mode 700 but not in one of 770; once others may read it, at 644, it
    // warns in both.
    const std::tuple<QFile::Permissions, QFile::Permissions, bool> cases[] = {
        {owner, personal, false},
        {owner | QFile::ReadGroup, personal, true},
        {owner | QFile::ReadGroup | QFile::ReadOther, personal, true},
        {owner | QFile::ReadGroup, shared, false},
        {owner | QFile::ReadGroup | QFile::ReadOther, shared, true},
    };
    const QString folder = QFileInfo(ini).absolutePath();
    // Kept so that the folder can be handed back as it was made, since the loop leaves it with the
    // permissions of the last case.
    const QFile::Permissions folderAsMade = QFile::permissions(folder);
    for (const auto& [permissions, ofFolder, warned] : cases) {
        ui.clear();
        ASSERT_TRUE(QFile::setPermissions(ini, permissions));
        ASSERT_TRUE(QFile::setPermissions(folder, ofFolder));
        // The warning is no refusal: the start goes on whether or not the box appears.
        EXPECT_TRUE(start(QStringLiteral("30712345671")).proceed);
        lock.release();
        ASSERT_EQ(ui.boxes().size(), warned ? 1 : 0) << int(permissions);
        if (warned) {
            EXPECT_EQ(ui.last().title, QStringLiteral("ADVERTENCIA"));
            EXPECT_EQ(ui.last().text,
                      QStringLiteral("El archivo de configuración %1 guarda la clave de las bases "
                                     "de datos y otros usuarios de este equipo pueden leerlo. "
                                     "Déjelo legible solo para su usuario (permisos 600).")
                          .arg(ini));
        }
    }
    QFile::setPermissions(folder, folderAsMade);
}

namespace {

// What is laid over the program's folder before the start: nothing, a read-only mount, or a small
// tmpfs that is then filled up.
enum class Mount { None, ReadOnly, Full };

// A broken installation and what the program must answer: one box (title and the words it must
// hold), the exit status, and, for a refusal, every file as it was.
struct StartFault {
    const char* name;
    // Put in place before breakIt runs, so breakIt sees the folder as mounted.
    Mount mount;
    // Has to hold a callable even when the mount is the whole fault, because calling an empty
    // std::function throws.
    std::function<void()> breakIt;
    // Null means that no box may appear; the words and the unchanged files are then not checked.
    const char* title;
    QStringList says;
    int status;
};

} // namespace

// Runs whole program starts on installations broken one way at a time. One installation serves all
// the cases of a test, so expectAnswers puts its files back after each.
class StartupFaultTest : public StartupTest {
protected:
    // Plays the copy that is already running; only the second-instance case acquires it.
    InstanceLock running;
    // Taken when the test is built, before a case changes the password in Dalmor.ini, so the files
    // are examined with the same text before and after the start.
    const QString connect = config().connectText();

    // The order matters: copy the sound folder, mount, fill, break, record the state, start,
    // compare, restore. The state is recorded after the damage because a refusal must leave the
    // broken files as they are, not mend them.
    void expectAnswers(const StartFault& fault) {
        const test::FolderCopy pristine(installation.root());
        {
            // Lives in a block of its own so that the mount is gone before the copy is restored; a
            // read-only folder would not take the files back.
            std::optional<test::ScopedMount> mount;
            if (fault.mount != Mount::None) {
                mount.emplace(fault.mount == Mount::Full ? test::ScopedMount::Kind::SmallTmpfs
                                                         : test::ScopedMount::Kind::ReadOnly,
                              installation.appFolder());
                ASSERT_TRUE(mount->mounted()) << mount->reason().toStdString();
            }
            if (fault.mount == Mount::Full)
                test::fillUp(installation.appFolder());
            fault.breakIt();
            const auto before = test::installationState(installation.root(), connect);
            ui.clear();
            EXPECT_EQ(startProgram(QStringLiteral("30712345671")), fault.status) << fault.name;
            // Released only after the start has ended, so a case that took it holds it through
            // both start-up and the main window's load.
            running.release();
            ASSERT_EQ(ui.boxes().size(), fault.title ? 1 : 0)
                << fault.name << ": " << ui.texts().join(u'|').toStdString();
            if (fault.title) {
                EXPECT_EQ(ui.last().title, QString::fromUtf8(fault.title)) << fault.name;
                for (const QString& words : fault.says)
                    EXPECT_TRUE(ui.last().text.contains(words))
                        << fault.name << ": " << ui.last().text.toStdString();
                EXPECT_EQ(test::installationState(installation.root(), connect), before)
                    << fault.name;
            }
        }
        pristine.restore();
    }
};

// These faults need only changes to files or a lock, no mount, so they run where mounting is not
// possible. The second instance differs from the rest: start-up lets it pass and the main window
// refuses it, so its status arrives through the ending handler in startProgram.
TEST_F(StartupFaultTest, EachBrokenInstallationGetsItsReasonAndIsLeftAsItWas) {
    const QString host = installation.root() + HostDatabaseFile;
    const QString tables = installation.appFolder() + TablesDatabaseFile;
    // The actions capture the local paths by reference, so they may be run only within this test.
    // The one that changes the password relies on its QSettings being destroyed, and so saved,
    // when it returns.
    const StartFault faults[] = {
        {"wrong password",
         Mount::None,
         [&] {
             QSettings ini(installation.appFolder() + QStringLiteral("Dalmor.ini"),
                           QSettings::IniFormat);
             ini.setValue(QStringLiteral("BaseDeDatos/Clave"), QStringLiteral("OtraClaveXyz"));
         },
         "ERROR",
         {QStringLiteral("La contraseña de la base de datos no es válida"), HostDatabaseFile},
         RefusedExitStatus},
        {"missing reference file",
         Mount::None,
         [&] { QFile::remove(tables); },
         "ERROR",
         {QStringLiteral("No se encuentra el archivo"), TablesDatabaseFile},
         RefusedExitStatus},
        {"damaged reference file",
         Mount::None,
         [&] { test::damageStart(tables); },
         "ERROR",
         {QStringLiteral("está dañado"), TablesDatabaseFile},
         RefusedExitStatus},
        {"damaged DALMOR.MDB",
         Mount::None,
         [&] { test::damageStart(localPath()); },
         "ERROR",
         {QStringLiteral("está dañado"), LocalDatabaseFile},
         RefusedExitStatus},
        {"missing host database",
         Mount::None,
         [&] { QFile::remove(host); },
         "ERROR",
         {QStringLiteral("No se encuentra el archivo"), HostDatabaseFile},
         RefusedExitStatus},
        {"second instance",
         Mount::None,
         [&] { running.acquire(localPath()); },
         "Error crítico.",
         {QStringLiteral("Verifique si el sistema ya está abierto")},
         RefusedExitStatus},
    };
    for (const StartFault& fault : faults)
        expectAnswers(fault);
}

// A zero-byte file holds nothing: the start makes the database in its place, atomically,
// instead of writing saved queries into it and refusing on every later start.
TEST_F(StartupFaultTest, AnEmptyDatabaseFileIsCreatedAgain) {
    // Keeps the file but empties it, so a start that only asked whether the file exists would take
    // it for a database.
    QFile(localPath()).resize(0);
    ASSERT_EQ(startProgram(QStringLiteral("30712345671")), 0);
    EXPECT_TRUE(ui.boxes().isEmpty()) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(AbroBase(localPath()).tableNames(),
              (QStringList{QStringLiteral("Cabecera"), QStringLiteral("Comisiones"),
                           QStringLiteral("Obligados"), QStringLiteral("verDB_EXE")}));
    // The second start shows that the file made by the first is accepted as a normal database and
    // still ends up with its three views.
    EXPECT_EQ(startProgram(QStringLiteral("30712345671")), 0);
    EXPECT_EQ(savedQueries().size(), 3);
}

TEST_F(StartupFaultTest, AReadOnlyOrFullProgramFolderIsNamedAsSuch) {
    // Mounting depends on the rights of whoever runs the tests; where it is impossible the test is
    // skipped with the reason instead of failing.
    if (const QString reason = test::whyNoMount(installation.appFolder()); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    // The mount itself is the fault here, so the actions do nothing. The two cases must be told
    // apart: one box names the read-only drive, the other the lack of space.
    const StartFault faults[] = {
        {"read-only program folder",
         Mount::ReadOnly,
         [] {},
         "Error crítico.",
         {QStringLiteral("El sistema no puede modificar la base de datos"),
          QStringLiteral("la unidad es de solo lectura")},
         RefusedExitStatus},
        {"full disk",
         Mount::Full,
         [] {},
         "ERROR",
         {QStringLiteral("No hay espacio suficiente en el disco.")},
         RefusedExitStatus},
    };
    for (const StartFault& fault : faults)
        expectAnswers(fault);
}

TEST(assignSeparators, FollowTheRegionalDecimalSeparator) {
    const std::tuple<QLocale, const char*, const char*> cases[] = {
        {QLocale(QLocale::Spanish, QLocale::Argentina), ",", "."},
        {QLocale(QLocale::German, QLocale::Germany), ",", "."},
        {QLocale(QLocale::English, QLocale::UnitedStates), ".", ","},
        {QLocale::c(), ".", ","},
    };
    for (const auto& [locale, decimal, thousands] : cases) {
        // Has to come before assignSeparators, which takes the signs from the installed locale and
        // leaves them in the session.
        installRegionalLocale(locale);
        assignSeparators();
        EXPECT_EQ(session().DecimalSeparator, QLatin1String(decimal))
            << locale.name().toStdString();
        EXPECT_EQ(session().ThousandsSeparator, QLatin1String(thousands));
    }
    // The locale is global to the process; without this, later tests would run with the last one
    // of the list.
    resetRegionalLocale();
}
