/*
 * Checks which folder a file dialog opens in and which path it proposes. Choices are kept in the
 * settings file picked by useUserSettingsFile, which stays in force for later calls, so each test
 * selects it at the start. A purpose with no usable choice falls back to the home folder unless
 * the caller passes another.
 */
#include "session/UserFolders.h"

#include "session/SessionContext.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// Each purpose opens where its own last choice was, while that folder is there; the choices
// are the user's, in the user's configuration folder.
TEST(UserFolders, EachPurposeOpensWhereItsLastChoiceWas) {
    const QTemporaryDir places;
    const QString imports = places.filePath(QStringLiteral("importar"));
    const QString backups = places.filePath(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(imports) && QDir().mkpath(backups));
    useUserSettingsFile({});
    const QString home = QDir::homePath();

    EXPECT_EQ(lastFolder(DialogPurpose::Import), home);
    // The folder passed as second argument serves for want of a choice but is not remembered:
    // below, Media without it gives home.
    EXPECT_EQ(lastFolder(DialogPurpose::Media, imports), imports);
    // Of a file only its folder is kept, a closing slash is dropped, and the empty path on the
    // third call leaves the import choice as it was.
    rememberFileFolder(DialogPurpose::Import, imports + QStringLiteral("/sujetos.txt"));
    rememberFolder(DialogPurpose::Backup, backups + u'/');
    rememberFolder(DialogPurpose::Import, QString());
    const std::pair<DialogPurpose, QString> expected[] = {
        {DialogPurpose::Import, imports},   {DialogPurpose::Backup, backups},
        {DialogPurpose::Pdf, home},         {DialogPurpose::ErrorExport, home},
        {DialogPurpose::TableExport, home}, {DialogPurpose::Media, home},
    };
    for (const auto& [purpose, folder] : expected)
        EXPECT_EQ(lastFolder(purpose), folder) << int(purpose);
    EXPECT_TRUE(QFileInfo::exists(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                  QStringLiteral("/Sorteval/sorteval.conf")));

    // A folder removed since is not offered; a settings file of another user knows nothing.
    ASSERT_TRUE(QDir(backups).removeRecursively());
    EXPECT_EQ(lastFolder(DialogPurpose::Backup), home);
    useUserSettingsFile(places.filePath(QStringLiteral("otro/sorteval.conf")));
    EXPECT_EQ(lastFolder(DialogPurpose::Import), home);
    useUserSettingsFile({});
}

// The test above remembers no folder for the two purposes used here, so home is expected.
// withPeriod adds a space and the year only when the session has one: Detalle stays bare, then the
// errors title ends in 2024. Blanks at the end of a title are dropped before the extension.
TEST(UserFolders, ASaveDialogProposesTheListingsTitleAndPeriod) {
    useUserSettingsFile({});
    session() = SessionContext{};
    const QString home = QDir::homePath() + u'/';
    EXPECT_EQ(proposedPath(DialogPurpose::Pdf, withPeriod(QStringLiteral("Detalle")),
                           QStringLiteral(".pdf")),
              home + QStringLiteral("Detalle.pdf"));
    session().PeriodYear = QStringLiteral("2024");
    EXPECT_EQ(proposedPath(DialogPurpose::ErrorExport,
                           withPeriod(QStringLiteral("Listado de errores de importación")),
                           QStringLiteral(".csv")),
              home + QStringLiteral("Listado de errores de importación 2024.csv"));
    // What a file name cannot hold becomes a dash.
    EXPECT_EQ(proposedPath(DialogPurpose::Pdf, QStringLiteral("Tablas: A/B \"C\"  "),
                           QStringLiteral(".pdf")),
              home + QStringLiteral("Tablas- A-B -C-.pdf"));
    session() = SessionContext{};
}

} // namespace
