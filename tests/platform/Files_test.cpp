#include "platform/Files.h"

#include "support/Archivos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace sorteval;

namespace {

// Only a file kept on a disk is read: a pipe would keep the open waiting for a writer (and the
// caller holding the database's lock), a folder has no bytes to check.
TEST(OpenForReading, RefusesAtOnceWhatIsNoRegularFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("tuberia.B64"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString comun = dir.filePath(QStringLiteral("comun.TXT"));
    QFile escrito(comun);
    ASSERT_TRUE(escrito.open(QIODevice::WriteOnly));
    escrito.write("0123456789");
    escrito.close();

    const struct {
        QString path;
        const char* refusal; // nullptr: read
    } cases[] = {
        {pipe, "no es un archivo común"},
        {dir.path(), "es una carpeta"},
        {dir.filePath(QStringLiteral("falta.TXT")), "no existe"},
        {comun, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile file;
        const std::optional<Failure> failure = openForReading(file, c.path);
        if (!c.refusal) {
            ASSERT_FALSE(failure);
            EXPECT_EQ(file.readAll(), QByteArray("0123456789"));
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->description.contains(QString::fromUtf8(c.refusal)))
            << failure->description.toStdString();
        EXPECT_FALSE(file.isOpen());
    }
}

TEST(AtomicFile, ATemporaryLeftBehindDoesNotLendItsMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("datos.mdb"));
    const QString leftover = path + QLatin1String(AtomicFile::TemporarySuffix);
    test::writeFile(leftover, "a medio escribir");
    ASSERT_EQ(::chmod(QFile::encodeName(leftover).constData(), 0644), 0);

    ASSERT_FALSE(writeFileAtomically(path, "completo"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, PrivateFileMode);
    EXPECT_EQ(readWholeFile(path).bytes, QByteArray("completo"));
    EXPECT_FALSE(QFile::exists(leftover));
}

// The second time the target already is a name of the file: the rename does nothing, and the
// temporary must not be left beside them.
TEST(LinkFileAtomically, ReplacesTheTargetAndLeavesNoTemporary) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("a.TXT"));
    const QString target = dir.filePath(QStringLiteral("b.TXT"));
    ASSERT_FALSE(writeFileAtomically(existing, "presentación"));
    ASSERT_FALSE(writeFileAtomically(target, "anterior"));
    for (const char* time : {"first", "again"}) {
        SCOPED_TRACE(time);
        ASSERT_FALSE(linkFileAtomically(existing, target));
        EXPECT_EQ(readWholeFile(target).bytes, QByteArray("presentación"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
                  "a.TXT b.TXT");
    }
}

} // namespace
