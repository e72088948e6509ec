// Under the usual umask (022) every file of the informant's data is its owner's alone.

#include "platform/DrawnPage.h"
#include "platform/Files.h"
#include "platform/ui/QtPagePrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace sorteval;

namespace {

// Keeps the permission bits together with the set-id and sticky bits, dropping the file type. A
// path that cannot be read gives 0, which matches none of the expected modes.
unsigned modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

TEST(PrivateFiles, EveryWriterMakesItsFileAndFolderTheOwnersAlone) {
    // The umask belongs to the whole process, so the old one is kept to be put back. Under 022 a
    // file asked for with 0666 gets 0644, so 0600 has to come from the writer itself.
    const mode_t was = ::umask(022);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("fuente"));
    // These functions return something that tests true on failure, hence the negations here and in
    // the table.
    ASSERT_FALSE(writeFileAtomically(source, "datos"));
    const struct {
        const char* what;
        QString path;
        std::function<bool(const QString&)> write;
        unsigned mode;
    } writers[] = {
        {"a file written whole (filing, package, error listing)", dir.filePath("F0839.TXT"),
         [](const QString& path) { return !writeFileAtomically(path, "01"); }, 0600},
        {"a copy (to a medium, the database kept)", dir.filePath("copia.B64"),
         [&](const QString& path) { return !copyFileAtomically(source, path); }, 0600},
        {"a PDF", dir.filePath("formulario.pdf"),
         [](const QString& path) {
             // The printer answers true on success, so it is not negated; the chain stops at the
             // first step that fails.
             const std::unique_ptr<PagePrinter> pdf = pdfFilePrinter(path);
             return pdf->begin(QStringLiteral("F. 839"), QSizeF(210, 297), 1) &&
                    pdf->printPage(DrawnPage{}) && pdf->end();
         },
         0600},
        {"a folder for them (staging, automatic copies)", dir.filePath("a/b/windows"),
         [](const QString& path) { return !createPrivateFolder(path); }, 0700},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(w.write(w.path));
        // For the nested folder only the last level, windows, is examined.
        EXPECT_EQ(modeOf(w.path), w.mode);
    }
    // A folder already there is the user's choice and stays as it is.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("suya"))));
    EXPECT_FALSE(createPrivateFolder(dir.filePath(QStringLiteral("suya"))));
    // An ordinary mkpath under this umask gives 0777 without 022, that is 0755, and the call must
    // not tighten it.
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("suya"))), 0755u);
    ::umask(was);
}
