#include "data/UndoCopies.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "session/FileNames.h"
#include "support/Archivos.h"
#include "support/DbErrors.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace sorteval;
using sorteval::test::bytesOf;

namespace {

unsigned modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class UndoCopiesTest : public ::testing::Test {
protected:
    test::TestInstallation installation;
    const FixedClock at{QDateTime(QDate(2026, 12, 30), QTime(14, 5, 9))};
    QString folder() const { return installation.appFolder() + UndoCopiesFolder + u'/'; }

    UndoCopiesTest() { installClock(&at); }
    ~UndoCopiesTest() override { installClock(nullptr); }
};

} // namespace

TEST_F(UndoCopiesTest, KeepsTheLastTenEachTheFileAsItWasAndTheOwnersAlone) {
    EXPECT_FALSE(lastUndoCopy(installation.appFolder()));
    ::umask(022);
    QList<QByteArray> files;
    for (int step = 1; step <= KeptUndoCopies + 2; ++step) {
        LocalDatabase().execute(
            QStringLiteral("INSERT INTO Cabecera VALUES (?, '2024', ?, '', 'N')"),
            {20000000001.0, step});
        files << bytesOf(installation.appFolder() + LocalDatabaseFile);
        if (step == 3) { // a copy a kill cut short
            ASSERT_FALSE(writeFileAtomically(folder() + QStringLiteral("DALMOR-x.MDB.part"), "x"));
        }
        keepUndoCopy(LocalDatabase(), QStringLiteral("Paso %1").arg(step));
    }
    const QStringList kept = QDir(folder()).entryList({QStringLiteral("*.MDB")}, QDir::Files);
    ASSERT_EQ(kept.size(), KeptUndoCopies) << kept.join(u' ').toStdString();
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
    EXPECT_EQ(modeOf(folder()), 0700u);
    for (int i = 0; i < KeptUndoCopies; ++i) {
        SCOPED_TRACE(kept[i].toStdString());
        EXPECT_EQ(bytesOf(folder() + kept[i]), files[i + 2]);
        EXPECT_EQ(modeOf(folder() + kept[i]), 0600u);
    }
    const std::optional<UndoCopy> last = lastUndoCopy(installation.appFolder());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->step, QStringLiteral("Paso 12"));
    EXPECT_EQ(last->made.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              QStringLiteral("30/12/2026 14:05:09"));
    EXPECT_EQ(last->path, folder() + kept.last());

    forgetUndoCopy(*last);
    EXPECT_EQ(lastUndoCopy(installation.appFolder())->step, QStringLiteral("Paso 11"));
}

// Inside a unit the file may hold pages of changes not committed: a copy of it would be neither
// the old state nor the new one.
TEST_F(UndoCopiesTest, NoCopyIsTakenInTheMiddleOfAUnit) {
    Transaction unit(LocalDatabase());
    LocalDatabase().execute(QStringLiteral("DELETE FROM Cabecera"));
    EXPECT_EQ(test::errorNumberOf([] { keepUndoCopy(LocalDatabase(), QStringLiteral("Paso")); }),
              DbErrorNumber::EngineFault);
    EXPECT_FALSE(lastUndoCopy(installation.appFolder()));
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}
