/*
 * Remembers the folder last used for each dialog purpose, under one settings key per purpose.
 * rememberFileFolder() reduces a file to its folder and passes it to rememberFolder();
 * lastFolder() reads the key back, and proposedPath() builds on that. The settings are opened anew
 * at each call, so a path given to useUserSettingsFile() counts from the next call on.
 */
#include "session/UserFolders.h"

#include "session/SessionContext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace sorteval {

namespace {

QString& settingsFile() {
    static QString path;
    return path;
}

// The program and the batch command share it whatever name their process carries.
QString userSettingsPath() {
    if (!settingsFile().isEmpty())
        return settingsFile();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Sorteval/sorteval.conf");
}

// These texts are keys in files users already have: changing one loses the folder remembered under
// it.
QString keyOf(DialogPurpose purpose) {
    switch (purpose) {
    case DialogPurpose::Import:
        return QStringLiteral("Carpetas/Importacion");
    case DialogPurpose::Pdf:
        return QStringLiteral("Carpetas/Pdf");
    case DialogPurpose::ErrorExport:
        return QStringLiteral("Carpetas/Errores");
    case DialogPurpose::TableExport:
        return QStringLiteral("Carpetas/Tablas");
    case DialogPurpose::Backup:
        return QStringLiteral("Carpetas/Copias");
    case DialogPurpose::Media:
        return QStringLiteral("Carpetas/Destino");
    }
    return QStringLiteral("Carpetas/Otras");
}

} // namespace

QString lastFolder(DialogPurpose purpose, const QString& fallback) {
    const QSettings settings(userSettingsPath(), QSettings::IniFormat);
    const QString kept = settings.value(keyOf(purpose)).toString();
    // A folder that is gone is passed over but not erased from the settings, so it is offered
    // again if it comes back.
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    return fallback.isEmpty() ? QDir::homePath() : fallback;
}

void rememberFolder(DialogPurpose purpose, const QString& folder) {
    if (folder.trimmed().isEmpty())
        return;
    QSettings settings(userSettingsPath(), QSettings::IniFormat);
    settings.setValue(keyOf(purpose), QDir::cleanPath(folder));
}

void rememberFileFolder(DialogPurpose purpose, const QString& file) {
    if (!file.trimmed().isEmpty())
        rememberFolder(purpose, QFileInfo(file).absolutePath());
}

// The extension brings its own dot: "Altas  01/02" with ".pdf" becomes "Altas 01-02.pdf", the
// double blank having been reduced by simplified().
QString proposedPath(DialogPurpose purpose, const QString& title, const QString& extension) {
    static const QRegularExpression notInAName(QStringLiteral("[/\\\\:*?\"<>|]"));
    QString name = title.simplified();
    name.replace(notInAName, QStringLiteral("-"));
    return QDir(lastFolder(purpose)).filePath(name + extension);
}

QString withPeriod(const QString& title) {
    const QString year = session().PeriodYear;
    return year.isEmpty() ? title : title + u' ' + year;
}

void useUserSettingsFile(const QString& path) {
    settingsFile() = path;
}

} // namespace sorteval
