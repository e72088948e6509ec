/*
 * Tests the text shown when a copy to a medium fails, chosen by the errno value, and the
 * comparison of two folders by what they are on disk instead of how they are spelled. The
 * comparison runs on real folders and a symbolic link in a temporary directory.
 */
#include "filing/OutputMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace sorteval {
namespace {

TEST(Soportes, CopyFailuresInTheUsersWords) {
    const QString full = QStringLiteral("No hay espacio suficiente en la unidad destino.\r\nDebe "
                                        "seleccionar otro tipo de soporte.");
    const QString protectedDisk = QStringLiteral("Disquete protegido contra escritura.");
    const QString gone = QStringLiteral("Disquete no insertado o defectuoso.");
    // Several numbers share one message. ENOTDIR has none of its own, so the description passed in
    // is shown with the number after it, which is 20 on Linux.
    const std::pair<int, QString> cases[] = {
        {ENOSPC, full},
        {EDQUOT, full},
        {EROFS, protectedDisk},
        {EACCES, protectedDisk},
        {ENOMEDIUM, gone},
        {EIO, gone},
        {ENOENT, gone},
        {EMEDIUMTYPE, QStringLiteral("No se reconoce el formato del soporte o no tiene formato.")},
        {ENOTDIR, QStringLiteral("descripción ( 20)")},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(copyFailureText({QStringLiteral("descripción"), number}), text) << number;
}

TEST(Soportes, FoldersCompareAsTheFileSystemSeesThem) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("windows/sub")));
    // This is a second folder only where the file system tells case apart, which the comparison
    // with "WINDOWS" below relies on.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("WINDOWS")));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("windows")),
                            root.filePath(QStringLiteral("enlace"))));
    const QString staging = root.filePath(QStringLiteral("windows/"));
    for (const char* same : {"windows", "enlace/", "windows/sub/..", "./windows//"})
        EXPECT_TRUE(sameFolder(root.filePath(QLatin1String(same)), staging)) << same;
    for (const char* other : {"WINDOWS", "windows/sub", "falta"})
        EXPECT_FALSE(sameFolder(root.filePath(QLatin1String(other)), staging)) << other;
    EXPECT_FALSE(sameFolder(QString(), staging));
}

} // namespace
} // namespace sorteval
