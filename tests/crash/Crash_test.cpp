// Kills a child doing one operation of the program with SIGKILL at random moments, then holds
// what it left to the program's promises: the database passes its integrity check and holds
// exactly the rows of before or of after the operation, and every file of ours under its final
// name is complete. CI runs a few kills per operation from a fixed seed; a long run by hand:
//   SORTEVAL_CRASH_KILLS=300 SORTEVAL_CRASH_SEED=7 build/tests/tests/test_crash

#include "crash/CrashOperations.h"
#include "data/Connections.h"
#include "data/DatabaseFile.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "filing/FilingCheck.h"
#include "rules/mdlRutinas.h"
#include "session/FileNames.h"
#include "support/TestInstallation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sorteval {
namespace {

using std::chrono::microseconds;

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

int killsPerOperation(int inCi) {
    return environmentNumber("SORTEVAL_CRASH_KILLS", inCi);
}

unsigned seed() {
    return unsigned(environmentNumber("SORTEVAL_CRASH_SEED", 1));
}

struct ChildRun {
    int status = -1; // -1: killed
    double seconds = 0;
};

// Runs `args` with its output in `log`; kills it after `killAfter` unless that is empty.
// `marked`: the child writes one byte on its standard output as its operation begins, and the
// time counts from there, so that the kills fall in the operation and not in its start.
ChildRun runChild(const QStringList& args, const QString& log,
                  std::optional<microseconds> killAfter, bool marked) {
    std::vector<QByteArray> bytes;
    for (const QString& arg : args)
        bytes.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& arg : bytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    const QByteArray logName = QFile::encodeName(log);
    posix_spawn_file_actions_addopen(&output, 1, logName.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&output, 1, 2);
    int mark[2] = {-1, -1};
    if (marked && pipe2(mark, O_CLOEXEC) == 0)
        posix_spawn_file_actions_adddup2(&output, mark[1], 1);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &output, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&output);
    if (mark[1] >= 0)
        close(mark[1]);
    if (spawned != 0)
        return {-2, 0};
    if (mark[0] >= 0) {
        char byte = 0;
        (void)!read(mark[0], &byte, 1); // an end without the mark reads nothing
        close(mark[0]);
        start = std::chrono::steady_clock::now();
    }
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        ::kill(pid, SIGKILL); // a child that has ended waits as a zombie: still ours to kill
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, took.count()};
}

std::string textOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The schema's tables and their rows (sorted: the engine's order does not count); empty when
// the file is missing. Fails the test when the file does not open or fails its integrity
// check.
std::optional<QByteArray> contentOf(const QString& path, const std::string& where) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    try {
        Database db = AbroBase(path);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString().toStdString(),
                  "ok")
            << where;
        QStringList content;
        for (const QString& table : db.tableNames()) {
            if (table != QLatin1String("Cabecera") && table != QLatin1String("Obligados") &&
                table != QLatin1String("Comisiones") && table != QLatin1String("verDB_EXE"))
                continue;
            QStringList rows;
            Query query = db.query(QStringLiteral("SELECT * FROM ") + table);
            while (query.next()) {
                QStringList values;
                for (int column = 0; column < query.columnCount(); ++column)
                    values << query.value(column).toString();
                rows << values.join(u'|');
            }
            rows.sort();
            content << table << rows;
        }
        return QCryptographicHash::hash(content.join(u'\n').toUtf8(), QCryptographicHash::Sha256);
    } catch (const DbError& error) {
        ADD_FAILURE() << where << ": " << error.failure().text().toStdString();
        return QByteArray("unreadable");
    }
}

// Every filing of `folder` under its final name must be whole; returns how many there are.
int filingsIn(const QString& folder, const std::string& where) {
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*") + QStringLiteral("F0839.TXT")}, QDir::Files);
    for (const QString& name : names) {
        QStringList faults;
        for (const FilingFault& fault : checkFiling(folder + name))
            faults << faultText(fault);
        EXPECT_TRUE(faults.isEmpty())
            << where << ": " << name.toStdString() << " is incomplete under its final name:\n"
            << faults.join(u'\n').toStdString();
    }
    return int(names.size());
}

struct Tally {
    int before = 0;
    int after = 0;
    int ended = 0; // the child had finished before the kill
    int leftInProgramFolder = 0;
    int staleStaged = 0;
    int leftovers = 0; // a file of the operation left beside the database or the backups
};

// What a case holds the operation to besides the database's rows and the filings.
struct Expectations {
    int ciKills = 20;   // without SORTEVAL_CRASH_KILLS: the slower operations take fewer
    bool rerun = false; // after each kill the next run must end as the run left alone did
    // The rows stay as they were (a compaction, a backup); `madeItsFile` tells the run alone
    // did its work.
    bool keepsRows = false;
    std::function<bool()> madeItsFile{};
    // Checks the operation's own files after a kill; true when one of them was left.
    std::function<bool(const std::string& where)> leftBehind{};
    // With rerun: checks them again after the next run.
    std::function<void(const std::string& where)> afterNextRun{};
};

// An installation the children work on: the batch command beside a stand-in program file, the
// staging folder of the installation in its configuration, the data of each case put in by the
// case and kept aside, so that every kill starts from the same files.
class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString tool = appFolder() + QStringLiteral("dalmor-lote");
        ASSERT_TRUE(QFile::copy(
            test::TestInstallation::demoAppFolder() + QStringLiteral("dalmor-lote"), tool));
        QFile program(appFolder() + QStringLiteral("dalmor"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.close();
        QSettings ini(appFolder() + QStringLiteral("Dalmor.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Carpetas/Windows"), m_install.windowsFolder());
        ini.sync();
        ASSERT_TRUE(QDir().mkpath(backupFolder()));
        m_filling.emplace(LocalDatabase());
    }

    QString appFolder() const { return m_install.appFolder(); }
    QString database() const { return appFolder() + LocalDatabaseFile; }
    QString pristine() const { return m_install.root() + QStringLiteral("antes.mdb"); }
    QString backupFolder() const { return m_install.root() + QStringLiteral("copias/"); }
    QString importFile() const { return m_install.root() + QStringLiteral("comisiones.txt"); }

    QStringList batch(const QString& command, const QStringList& args) const {
        return QStringList{appFolder() + QStringLiteral("dalmor-lote"), command,
                           QStringLiteral("--cuit"), crash::Informant} +
               args;
    }
    QStringList import(bool replace) const {
        QStringList args{QStringLiteral("--tipo"), QStringLiteral("3"), QStringLiteral("--periodo"),
                         crash::Year};
        if (replace)
            args << QStringLiteral("--reemplazar");
        return batch(QStringLiteral("importar"), args << importFile());
    }

    QStringList generate() const {
        return {appFolder() + QStringLiteral("dalmor-lote"),
                QStringLiteral("generar"),
                QStringLiteral("--cuit"),
                crash::Informant,
                QStringLiteral("--periodo"),
                crash::Year};
    }
    QStringList child(const QString& operation) const {
        return {QStringLiteral(SORTEVAL_CRASH_CHILD), operation, appFolder()};
    }

    void addPeriod(const QString& year) {
        LocalDatabase().execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, "
                                               "FechaGeneracion, SinMovimientos) VALUES (?, ?, "
                                               "0, '00000000', 'N')"),
                                {crash::Informant.toDouble(), year});
    }

    void addAgent(const QString& year, double cuit, int commissions) {
        Database& db = LocalDatabase();
        db.execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                                  "NumeroDocumento, Calle, NroPuerta, Piso, Dpto, Sector, Torre, "
                                  "Manzana, CodigoPostal, Localidad, Partido, Provincia) VALUES "
                                  "(?, ?, 'AGENCIA', ?, 'CALLE', '1', '', '', '', '', '', "
                                  "'S2000ABC', 'ROSARIO', 'ROSARIO', 21)"),
                   {crash::Informant.toDouble(), year, cuit});
        for (int i = 0; i < commissions; ++i)
            db.execute(QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, "
                                      "NumeroDocumento, CodigoJuego, Importe) VALUES (?, ?, ?, "
                                      "?, 7, ?)"),
                       {crash::Informant.toDouble(), year,
                        QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QChar(u'0')), cuit, 10.25 + i});
    }

    // `count` agents of valid CUITs, none of them the moved agent's new one.
    void addAgents(const QString& year, int count, int commissionsEach) {
        for (qint64 prefix = 2310000000; count > 0; ++prefix) {
            for (int digit = 0; digit < 10; ++digit) {
                const QString cuit = QString::number(prefix * 10 + digit);
                if (hasValidCheckDigit(cuit)) {
                    addAgent(year, cuit.toDouble(), commissionsEach);
                    --count;
                    break;
                }
            }
        }
    }

    // The data put in so far becomes what every kill starts from.
    void keepAsStart() {
        m_filling->commit();
        m_filling.reset();
        LocalDatabase().close();
        ASSERT_TRUE(QFile::copy(database(), pristine()));
    }

    // Back to the start: nothing of a run left in either folder, the kept database in place.
    void restore() {
        static const QStringList kept{QStringLiteral("dalmor-lote"), QStringLiteral("dalmor"),
                                      QStringLiteral("QB010000.MDB"), QStringLiteral("Dalmor.ini")};
        for (const QString& folder : {appFolder(), m_install.windowsFolder(), backupFolder()}) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                if (folder != appFolder() || !kept.contains(name)) {
                    ASSERT_TRUE(QFile::remove(folder + name)) << name.toStdString();
                }
            }
        }
        ASSERT_TRUE(QDir(appFolder() + KeptFilingsFolder).removeRecursively());
        if (QFileInfo::exists(pristine())) {
            ASSERT_TRUE(QFile::copy(pristine(), database()));
        }
    }

    // A commissions file of the demo layout: months 03 to 12 of game 7 for every agent of the
    // period, which the fixture gives months 01 and 02 only.
    void writeImportFile() {
        QByteArray lines;
        Query agents = LocalDatabase().query(
            QStringLiteral("SELECT NumeroDocumento FROM Obligados WHERE Periodo = ?"),
            {crash::Year});
        for (int amount = 100; agents.next(); ++amount) {
            const QByteArray cuit = QByteArray::number(agents.value(0).toLongLong());
            for (int month = 3; month <= 12; ++month)
                lines += cuit + QByteArray::number(month).rightJustified(2, '0') + "007" +
                         QByteArray::number(amount).rightJustified(11, '0') + "\r\n";
        }
        QFile file(importFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(lines), lines.size());
    }

    // Kills `command` at random moments of a run left alone; `doneStatus` is that run's exit
    // status.
    void killRepeatedly(const char* name, const QStringList& command, int doneStatus,
                        const Expectations& expect);

    test::TestInstallation m_install;
    std::optional<Transaction> m_filling; // the data of a case goes in as one write
};

void CrashTest::killRepeatedly(const char* name, const QStringList& command, int doneStatus,
                               const Expectations& expect) {
    const QString log = m_install.root() + QStringLiteral("hijo.log");
    const QString staging = m_install.windowsFolder();
    restore();
    const std::optional<QByteArray> before = contentOf(database(), name);
    const bool marked = command.first() == QLatin1String(SORTEVAL_CRASH_CHILD);
    const ChildRun alone = runChild(command, log, std::nullopt, marked);
    ASSERT_EQ(alone.status, doneStatus) << name << ":\n" << textOf(log);
    const std::optional<QByteArray> after = contentOf(database(), name);
    if (expect.keepsRows) {
        ASSERT_EQ(before, after) << name << " changes the rows";
        ASSERT_TRUE(expect.madeItsFile()) << name << " does nothing";
    } else {
        ASSERT_NE(before, after) << name << " changes nothing";
    }
    const int stagedAlone = filingsIn(staging, name);
    // The middle one of three runs: the first, with cold caches, is slow and would send kills
    // past the end; the quickest, on a busy machine, would keep them from reaching it.
    std::vector<double> lengths{alone.seconds};
    for (int i = 0; i < 2; ++i) {
        restore();
        lengths.push_back(runChild(command, log, std::nullopt, marked).seconds);
    }
    std::sort(lengths.begin(), lengths.end());
    const double seconds = lengths[1];

    std::mt19937 random(seed() + unsigned(std::string(name).size()));
    std::uniform_int_distribution<long long> moment(0, std::llround(seconds * 1.05e6));
    Tally tally;
    const int kills = killsPerOperation(expect.ciKills);
    for (int i = 0; i < kills; ++i) {
        restore();
        const microseconds at(moment(random));
        const ChildRun killed = runChild(command, log, at, marked);
        const std::string where = std::string(name) + ", kill " + std::to_string(i) + " at " +
                                  std::to_string(at.count()) + " µs (seed " +
                                  std::to_string(seed()) + ")";
        const std::optional<QByteArray> now = contentOf(database(), where);
        EXPECT_TRUE(now == before || now == after)
            << where << ": the database holds neither the rows of before nor those of after";
        ++(now == after ? tally.after : tally.before);
        tally.ended += killed.status != -1;
        const int inProgramFolder = filingsIn(appFolder(), where);
        tally.leftInProgramFolder += inProgramFolder > 0;
        EXPECT_EQ(inProgramFolder, 0) << where << ": a filing is left in the program folder";
        filingsIn(staging, where);
        if (expect.leftBehind)
            tally.leftovers += expect.leftBehind(where);
        if (!expect.rerun)
            continue;
        const ChildRun again = runChild(command, log, std::nullopt, marked);
        EXPECT_EQ(again.status, doneStatus) << where << ", the next run:\n" << textOf(log);
        EXPECT_EQ(contentOf(database(), where + ", the next run"), after) << where;
        const int staged = filingsIn(staging, where + ", the next run");
        tally.staleStaged += staged > stagedAlone;
        EXPECT_EQ(staged, stagedAlone)
            << where << ": a filing of the killed run is staged beside the next run's";
        if (expect.afterNextRun)
            expect.afterNextRun(where + ", the next run");
    }
    std::cout << name << ": " << kills << " kills over " << seconds << " s (seed " << seed()
              << "): " << tally.before << " left the rows of before, " << tally.after
              << " those of after, " << tally.ended << " came after the end; "
              << tally.leftInProgramFolder << " left a filing in the program folder, "
              << tally.staleStaged << " a filing staged beside the next run's, " << tally.leftovers
              << " a file of the operation behind\n";
}

TEST_F(CrashTest, BatchGeneration) {
    addPeriod(crash::Year);
    addAgents(crash::Year, 500, 4);
    keepAsStart();
    // The filing kept for the comparison: whole, and one, beside the staged one.
    const QString kept =
        appFolder() + KeptFilingsFolder + u'/' + crash::Informant + u'-' + crash::Year + "-00/";
    const auto parts = [&] {
        return QDir(kept).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    };
    killRepeatedly("generar", generate(), 0,
                   {.rerun = true,
                    .leftBehind =
                        [&](const std::string& where) {
                            filingsIn(kept, where);
                            return !parts().isEmpty();
                        },
                    .afterNextRun =
                        [&](const std::string& where) {
                            EXPECT_EQ(filingsIn(kept, where), 1) << where;
                            EXPECT_TRUE(parts().isEmpty()) << where << ": a copy's temporary stays";
                            EXPECT_EQ(QDir(kept).entryList(QDir::Files),
                                      QDir(m_install.windowsFolder()).entryList(QDir::Files))
                                << where << ": the kept filing is not the staged one";
                        }});
}

TEST_F(CrashTest, PeriodDeletion) {
    addPeriod(QStringLiteral("2023"));
    addAgents(QStringLiteral("2023"), 20, 2);
    addPeriod(crash::Year);
    addAgents(crash::Year, 500, 20);
    keepAsStart();
    killRepeatedly("eliminar período", child(crash::DeletePeriod), 0, {});
}

TEST_F(CrashTest, AgentCuitChangeWithItsCommissions) {
    addPeriod(crash::Year);
    addAgent(crash::Year, crash::MovedAgent.toDouble(), 20000);
    addAgents(crash::Year, 20, 2);
    keepAsStart();
    killRepeatedly("cambiar CUIT", child(crash::ChangeAgentCuit), 0, {});
}

// The batch command makes the database on its first start, then finds no period in it: the
// generation cannot start (4).
TEST_F(CrashTest, FirstCreationOfTheDatabase) {
    m_filling.reset();
    LocalDatabase().close();
    killRepeatedly("crear base", generate(), 4, {.rerun = true});
}

// Some thousands of lines, which replace the period's commissions, or are added to them whole.
TEST_F(CrashTest, ImportOfCommissions) {
    addPeriod(crash::Year);
    addAgents(crash::Year, 500, 2);
    writeImportFile();
    keepAsStart();
    killRepeatedly("importar reemplazando", import(true), 0, {.ciKills = 6, .rerun = true});
    killRepeatedly("importar agregando", import(false), 0, {.ciKills = 6});
}

// Every agent of the year or none of them in the next, however the copy is cut short.
TEST_F(CrashTest, CopyOfAYearsAgents) {
    addPeriod(crash::Year);
    addAgents(crash::Year, 20000, 0);
    // Of Santa Fe, as their postal code says: agents that pass the field rules.
    LocalDatabase().execute(QStringLiteral("UPDATE Obligados SET Provincia = 12"));
    addPeriod(QStringLiteral("2025"));
    keepAsStart();
    killRepeatedly("copiar sujetos",
                   batch(QStringLiteral("copiar-sujetos"),
                         {QStringLiteral("--desde"), crash::Year, QStringLiteral("--periodo"),
                          QStringLiteral("2025")}),
                   0, {.ciKills = 8});
}

// DALMOR.MDB is never missing; a pp.cmp (or its journal) left by a kill is removed by the next
// compaction, which compacts.
TEST_F(CrashTest, CompactionOfTheDatabase) {
    addPeriod(crash::Year);
    addAgents(crash::Year, 1000, 10);
    LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones WHERE MesPago > '02'"));
    keepAsStart();
    const QString copy = appFolder() + CompactedCopyFile;
    const qint64 size = QFileInfo(pristine()).size();
    killRepeatedly(
        "compactar", child(crash::Compact), 0,
        {.ciKills = 8,
         .keepsRows = true,
         .madeItsFile = [&] { return QFileInfo(database()).size() < size; },
         .leftBehind =
             [&](const std::string& where) {
                 const QString journal = copy + QStringLiteral("-journal");
                 if (!QFileInfo::exists(copy) && !QFileInfo::exists(journal))
                     return false;
                 const std::optional<QByteArray> held = contentOf(database(), where);
                 const QString log = m_install.root() + QStringLiteral("otra.log");
                 EXPECT_EQ(runChild(child(crash::Compact), log, std::nullopt, true).status, 0)
                     << where << ": the next compaction is kept off by what was left:\n"
                     << textOf(log);
                 EXPECT_EQ(contentOf(database(), where + ", the next run"), held) << where;
                 EXPECT_LT(QFileInfo(database()).size(), size) << where;
                 EXPECT_FALSE(QFileInfo::exists(copy) || QFileInfo::exists(journal)) << where;
                 return true;
             }});
}

// Every backup under its final name opens with the key, passes the restore's check and holds
// every row; what a killed one left on the medium is gone after the next restore.
TEST_F(CrashTest, Backup) {
    addPeriod(crash::Year);
    addAgents(crash::Year, 500, 20);
    keepAsStart();
    const std::optional<QByteArray> rows = contentOf(database(), "backup");
    const auto backups = [&] {
        return QDir(backupFolder()).entryList({QStringLiteral("DALMOR-*.MDB")}, QDir::Files);
    };
    killRepeatedly(
        "respaldar", batch(QStringLiteral("respaldar"), {backupFolder()}), 0,
        {.ciKills = 8,
         .keepsRows = true,
         .madeItsFile = [&] { return backups().size() == 1; },
         .leftBehind =
             [&](const std::string& where) {
                 for (const QString& name : backups()) {
                     EXPECT_EQ(contentOf(backupFolder() + name, where), rows) << where;
                     try {
                         openBackupToRestore(backupFolder() + name, crash::Informant.toDouble());
                     } catch (const DbError& refused) {
                         ADD_FAILURE() << where << ": " << refused.failure().text().toStdString();
                     }
                 }
                 const auto litter = [&] {
                     return QDir(backupFolder())
                         .entryList({QStringLiteral("*.part*")}, QDir::Files);
                 };
                 if (litter().isEmpty())
                     return false;
                 // The next backup or restore, wherever it reads, removes it: here a restore
                 // refused for a file that is not there (3: it started and could not finish).
                 const QString log = m_install.root() + QStringLiteral("otra.log");
                 EXPECT_EQ(runChild(batch(QStringLiteral("restaurar"),
                                          {m_install.root() + QStringLiteral("no-hay.MDB"),
                                           QStringLiteral("--confirmar")}),
                                    log, std::nullopt, false)
                               .status,
                           3)
                     << where << ":\n"
                     << textOf(log);
                 EXPECT_EQ(litter(), QStringList{}) << where;
                 return true;
             }});
}

// DALMOR.MDB is the old file or the restored one, never missing; the old one kept aside is
// whole.
TEST_F(CrashTest, RestoreOfABackup) {
    addPeriod(crash::Year);
    addAgents(crash::Year, 300, 20);
    m_filling->commit();
    const QString backup = backUpDatabase(LocalDatabase(), m_install.root(), crash::Informant,
                                          QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    m_filling.emplace(LocalDatabase());
    addPeriod(QStringLiteral("2023"));
    addAgents(QStringLiteral("2023"), 200, 20);
    keepAsStart();
    const std::optional<QByteArray> rows = contentOf(database(), "restore");
    killRepeatedly("restaurar",
                   batch(QStringLiteral("restaurar"), {backup, QStringLiteral("--confirmar")}), 0,
                   {.ciKills = 6, .rerun = true, .leftBehind = [&](const std::string& where) {
                        const QString kept = appFolder() + KeptBeforeRestoreFile;
                        if (!QFileInfo::exists(kept))
                            return QFileInfo::exists(appFolder() + RestoredCopyFile);
                        EXPECT_EQ(contentOf(kept, where), rows)
                            << where << ": the database kept aside is not the old one";
                        return true;
                    }});
}

} // namespace
} // namespace sorteval
