// Kills a child doing one operation of the program with SIGKILL at random moments, then holds
// what it left to the program's promises: the database passes its integrity check and holds
// exactly the rows of before or of after the operation, and every file of ours under its final
// name is complete. CI runs a few kills per operation from a fixed seed; a long run by hand:
//   SORTEVAL_CRASH_KILLS=300 SORTEVAL_CRASH_SEED=7 build/tests/tests/test_crash

#include "app/session/FileNames.h"
#include "crash/CrashOperations.h"
#include "data/Connections.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "entry/mdlRutinas.h"
#include "filing/VerificoPresentacion.h"
#include "support/TestInstallation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

int killsPerOperation() {
    return environmentNumber("SORTEVAL_CRASH_KILLS", 20);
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
        ADD_FAILURE() << where << ": " << errorText(error).toStdString();
        return QByteArray("unreadable");
    }
}

// Every filing of `folder` under its final name must be whole; returns how many there are.
int filingsIn(const QString& folder, const std::string& where) {
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*") + QStringLiteral("F0839.TXT")}, QDir::Files);
    for (const QString& name : names) {
        QStringList faults;
        for (const FaltaPresentacion& fault : VerificoPresentacion(folder + name))
            faults << textoFalta(fault);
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
        m_filling.emplace(LocalDatabase());
    }

    QString appFolder() const { return m_install.appFolder(); }
    QString database() const { return appFolder() + LocalDatabaseFile; }
    QString pristine() const { return m_install.root() + QStringLiteral("antes.mdb"); }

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
                if (CuitConDigitoValido(cuit)) {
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
        for (const QString& folder : {appFolder(), m_install.windowsFolder()}) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                if (folder != appFolder() || !kept.contains(name)) {
                    ASSERT_TRUE(QFile::remove(folder + name)) << name.toStdString();
                }
            }
        }
        if (QFileInfo::exists(pristine())) {
            ASSERT_TRUE(QFile::copy(pristine(), database()));
        }
    }

    // Kills `command` at random moments of a run left alone; `doneStatus` is that run's exit
    // status. `rerun`: after each kill the next run must end as the run left alone did.
    void killRepeatedly(const char* name, const QStringList& command, int doneStatus, bool rerun);

    test::TestInstallation m_install;
    std::optional<Transaction> m_filling; // the data of a case goes in as one write
};

void CrashTest::killRepeatedly(const char* name, const QStringList& command, int doneStatus,
                               bool rerun) {
    const QString log = m_install.root() + QStringLiteral("hijo.log");
    const QString staging = m_install.windowsFolder();
    restore();
    const std::optional<QByteArray> before = contentOf(database(), name);
    const bool marked = command.first() == QLatin1String(SORTEVAL_CRASH_CHILD);
    const ChildRun alone = runChild(command, log, std::nullopt, marked);
    ASSERT_EQ(alone.status, doneStatus) << name << ":\n" << textOf(log);
    const std::optional<QByteArray> after = contentOf(database(), name);
    ASSERT_NE(before, after) << name << " changes nothing";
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
    const int kills = killsPerOperation();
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
        if (!rerun)
            continue;
        const ChildRun again = runChild(command, log, std::nullopt, marked);
        EXPECT_EQ(again.status, doneStatus) << where << ", the next run:\n" << textOf(log);
        EXPECT_EQ(contentOf(database(), where + ", the next run"), after) << where;
        const int staged = filingsIn(staging, where + ", the next run");
        tally.staleStaged += staged > stagedAlone;
        EXPECT_EQ(staged, stagedAlone)
            << where << ": a filing of the killed run is staged beside the next run's";
    }
    std::cout << name << ": " << kills << " kills over " << seconds << " s (seed " << seed()
              << "): " << tally.before << " left the rows of before, " << tally.after
              << " those of after, " << tally.ended << " came after the end; "
              << tally.leftInProgramFolder << " left a filing in the program folder, "
              << tally.staleStaged << " a filing staged beside the next run's\n";
}

TEST_F(CrashTest, BatchGeneration) {
    addPeriod(crash::Year);
    addAgents(crash::Year, 500, 4);
    keepAsStart();
    killRepeatedly("generar", generate(), 0, true);
}

TEST_F(CrashTest, PeriodDeletion) {
    addPeriod(QStringLiteral("2023"));
    addAgents(QStringLiteral("2023"), 20, 2);
    addPeriod(crash::Year);
    addAgents(crash::Year, 500, 20);
    keepAsStart();
    killRepeatedly("eliminar período", child(crash::DeletePeriod), 0, false);
}

TEST_F(CrashTest, AgentCuitChangeWithItsCommissions) {
    addPeriod(crash::Year);
    addAgent(crash::Year, crash::MovedAgent.toDouble(), 20000);
    addAgents(crash::Year, 20, 2);
    keepAsStart();
    killRepeatedly("cambiar CUIT", child(crash::ChangeAgentCuit), 0, false);
}

// The batch command makes the database on its first start, then finds no period in it.
TEST_F(CrashTest, FirstCreationOfTheDatabase) {
    m_filling.reset();
    LocalDatabase().close();
    killRepeatedly("crear base", generate(), 1, true);
}

} // namespace
} // namespace sorteval
