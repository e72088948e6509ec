// dalmor-lote respaldar and restaurar, run as the organiser's scripts run them.

#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "platform/Files.h"
#include "session/FileNames.h"
#include "support/BatchRun.h"
#include "support/PeriodoDePrueba.h"
#include "support/Respaldos.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace sorteval {
namespace {

using Outcome = test::BatchOutcome;

const QString Cuit = QStringLiteral("30-71234567-1");

// Each test works on a throw-away installation with several periods of data and a new folder for
// the copies. The command runs as a separate process while the tests read the database files
// directly, so LocalDatabase() has to be opened again once a file was replaced.
class DalmorLoteRespaldoTest : public ::testing::Test {
protected:
    test::TestInstallation m_install;

    void SetUp() override {
        // The tool is copied into the installation so that it works on the database beside it, the
        // one base() names.
        ASSERT_TRUE(QFile::copy(
            test::TestInstallation::demoAppFolder() + QStringLiteral("dalmor-lote"), tool()));
        test::LlenoVariosPeriodos();
        ASSERT_TRUE(QDir().mkpath(folder()));
    }

    QString tool() const { return m_install.appFolder() + QStringLiteral("dalmor-lote"); }
    QString base() const { return m_install.appFolder() + LocalDatabaseFile; }
    QString kept() const { return m_install.appFolder() + KeptBeforeRestoreFile; }
    QString folder() const { return QDir(m_install.root()).filePath(QStringLiteral("copias/")); }

    Outcome run(const QStringList& args) { return test::runBatchCommand(tool(), args); }

    // The backup respaldar writes, or an empty path when it failed.
    QString backUp() {
        const Outcome made =
            run({QStringLiteral("respaldar"), QStringLiteral("--cuit"), Cuit, folder()});
        EXPECT_EQ(made.status, 0) << made.err.toStdString();
        return made.out.trimmed();
    }

    // Carries --confirmar, without which restaurar refuses with status 2; the case that wants that
    // refusal writes its arguments out.
    static QStringList restore(const QString& path) {
        return {QStringLiteral("restaurar"), QStringLiteral("--cuit"), Cuit, path,
                QStringLiteral("--confirmar")};
    }

    // What the database file holds now, read afresh: the command replaced it.
    QStringList saved() {
        LocalDatabase() = AbroBase(base());
        return test::DatosGuardados();
    }
};

} // namespace

TEST_F(DalmorLoteRespaldoTest, ABackupRestoredGivesBackEveryPeriod) {
    const QStringList before = saved();
    LocalDatabase().close();
    const QString path = backUp();
    // The name carries the CUIT without its dashes. The digits after it vary from run to run, so
    // just their number is checked: eight, then four.
    static const QRegularExpression named(
        QStringLiteral("/DALMOR-30712345671-\\d{8}-\\d{4}\\.MDB$"));
    EXPECT_TRUE(path.contains(named)) << path.toStdString();
    // A single entry shows that no temporary file stays beside the backup.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});

    LocalDatabase() = AbroBase(base());
    // Makes the current data differ from the backup: `changed` is then what the restore must set
    // aside in kept(), and `before` what it must bring back.
    LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones WHERE Periodo = '2022'"));
    const QStringList changed = test::DatosGuardados();
    // An open connection would stay on the old file once the command puts another in its place.
    LocalDatabase().close();
    const Outcome restored = run(restore(path));
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.startsWith(
        QStringLiteral("Se reemplazará toda la base de datos actual por la copia\n") + path))
        << restored.out.toStdString();
    EXPECT_EQ(saved(), before);
    LocalDatabase() = AbroBase(kept());
    EXPECT_EQ(test::DatosGuardados(), changed);
}

TEST_F(DalmorLoteRespaldoTest, EveryRefusalEndsWithItsStatusAndChangesNothing) {
    const QString path = backUp();
    const QByteArray sound = readWholeFile(path).bytes;
    const QStringList before = saved();
    LocalDatabase().close();
    // Taken by the case of the running program and released after each run, so the cases that
    // follow meet a free installation.
    InstanceLock program;
    struct Case {
        QString what;
        QStringList args;
        std::function<void()> prepare;
        int status;
        QString says;
    };
    QList<Case> cases = {
        {QStringLiteral("restore not confirmed"),
         {QStringLiteral("restaurar"), QStringLiteral("--cuit"), Cuit, path},
         {},
         2,
         QStringLiteral("agregue --confirmar")},
        {QStringLiteral("backup without a folder"),
         {QStringLiteral("respaldar"), QStringLiteral("--cuit"), Cuit},
         {},
         2,
         QStringLiteral("respaldar lleva --cuit y una carpeta.")},
        {QStringLiteral("backup into a missing folder"),
         {QStringLiteral("respaldar"), QStringLiteral("--cuit"), Cuit,
          folder() + QStringLiteral("no-hay")},
         {},
         3,
         QStringLiteral("No se puede crear el archivo")},
        {QStringLiteral("backup mistyped"),
         restore(folder() + QStringLiteral("no-hay.MDB")),
         {},
         3,
         QStringLiteral("no-hay.MDB' no se puede restaurar: no se encuentra el archivo. (")},
        {QStringLiteral("program running"), restore(path), [&] { program.acquire(base()); }, 4,
         QStringLiteral("El sistema no puede abrir la base de datos.")},
    };
    for (const test::CopiaEstropeada& copia : test::CopiasEstropeadas())
        cases.append({QString::fromUtf8(copia.what), restore(path),
                      [&] {
                          // Puts the sound bytes back first, as the copy spoiled by an earlier
                          // case lies at the same path. A false result means that the write
                          // succeeded.
                          ASSERT_FALSE(writeFileAtomically(path, sound));
                          copia.spoil(path);
                      },
                      3, copia.reason});
    // A file replaced by rename gets another inode even when its contents are equal, so the same
    // number after a run shows that the database file is still the one that was there.
    const ino_t current = test::inodeOf(base());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        if (c.prepare)
            c.prepare();
        const Outcome result = run(c.args);
        program.release();
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.err.contains(c.says)) << result.err.toStdString();
        EXPECT_EQ(test::inodeOf(base()), current);
        // kept() comes with a restore that goes through, and none does here.
        EXPECT_FALSE(QFileInfo::exists(kept()));
    }
    // An equal inode does not rule out a write in place, so the rows are compared too, once after
    // the whole list of cases.
    EXPECT_EQ(saved(), before);
}

} // namespace sorteval
