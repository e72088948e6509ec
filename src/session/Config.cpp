/*
 * Reads the ini file into a Config and keeps one process-wide copy for the rest of the program.
 * load() checks in order that the file can be read, that it parses and that it gives a password;
 * the first check to fail writes its reason to *error and ends without a value. The other keys may
 * be absent and come out as empty texts, except the staging folder, which gets a default. A loaded
 * Config does not become the current one by itself: config() shows empty settings until
 * installConfig() is called.
 */
#include "session/Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace sorteval {

namespace {

namespace Key {
const char* const Password = "BaseDeDatos/Clave";
const char* const AgencyCuit = "Organismo/CUIT";
const char* const HelpDeskPhone = "MesaDeAyuda/Telefono";
const char* const HelpDeskEmail = "MesaDeAyuda/Correo";
const char* const MakerName = "Desarrollo/Nombre";
const char* const MakerUnit1 = "Desarrollo/Unidad1";
const char* const MakerUnit2 = "Desarrollo/Unidad2";
const char* const MakerUnit3 = "Desarrollo/Unidad3";
const char* const WindowsFolder = "Carpetas/Windows";
} // namespace Key

Config& stored() {
    static Config value;
    return value;
}

// The program and the batch command must stage in the same folder whatever name their process
// carries, so the path does not follow the application name.
QString defaultWindowsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Sorteval/sorteval/windows");
}

// A relative folder counts from the ini file's folder, not from the working directory: with the
// ini in /opt/app, "../win" becomes /opt/win. An absolute one is only cleaned, and a blank one
// gives the default.
QString resolvedFolder(const QString& configured, const QString& iniPath) {
    if (configured.trimmed().isEmpty())
        return defaultWindowsFolder();
    QDir base = QFileInfo(iniPath).absoluteDir();
    return QDir::cleanPath(base.absoluteFilePath(configured.trimmed()));
}

} // namespace

std::optional<Config> Config::load(const QString& iniPath, QString* error) {
    QFileInfo info(iniPath);
    if (!info.exists() || !info.isReadable()) {
        *error =
            QStringLiteral("No se encuentra o no se puede leer el archivo de configuración %1.")
                .arg(QDir::toNativeSeparators(iniPath));
        return std::nullopt;
    }
    // QSettings takes a missing file for an empty one without an error, so the existence test
    // above has to come first.
    QSettings ini(iniPath, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        *error = QStringLiteral("El archivo de configuración %1 está dañado.")
                     .arg(QDir::toNativeSeparators(iniPath));
        return std::nullopt;
    }
    Config result;
    result.m_password = ini.value(Key::Password).toString();
    if (result.m_password.isEmpty()) {
        *error = QStringLiteral("El archivo de configuración %1 no indica la clave de la base de "
                                "datos.")
                     .arg(QDir::toNativeSeparators(iniPath));
        return std::nullopt;
    }
    result.m_agencyCuit = ini.value(Key::AgencyCuit).toString();
    result.m_helpDeskPhone = ini.value(Key::HelpDeskPhone).toString();
    result.m_helpDeskEmail = ini.value(Key::HelpDeskEmail).toString();
    result.m_makerName = ini.value(Key::MakerName).toString();
    result.m_makerUnits = {ini.value(Key::MakerUnit1).toString(),
                           ini.value(Key::MakerUnit2).toString(),
                           ini.value(Key::MakerUnit3).toString()};
    result.m_windowsFolder = resolvedFolder(ini.value(Key::WindowsFolder).toString(), iniPath);
    return result;
}

// For example, a file with mode 0640 in a folder of the same group gives true when the folder is
// 0755, since the group cannot write there, and false when it is 0775.
bool Config::readableByOthers(const QString& iniPath) {
    const QFileInfo ini(iniPath);
    if (ini.permissions() & QFileDevice::ReadOther)
        return true;
    // The group that may write the program's folder may read the file: its members could change
    // the program itself, and they are its users where the folder is shared (the package's).
    const QFileInfo folder(ini.absolutePath());
    const bool folderOfTheGroup =
        folder.groupId() == ini.groupId() && (folder.permissions() & QFileDevice::WriteGroup);
    return (ini.permissions() & QFileDevice::ReadGroup) && !folderOfTheGroup;
}

// The folder is stored as given, neither resolved nor defaulted, so the caller passes an absolute
// one.
Config Config::fromValues(QString password, QString agencyCuit, QString windowsFolder) {
    Config result;
    result.m_password = std::move(password);
    result.m_agencyCuit = std::move(agencyCuit);
    result.m_windowsFolder = std::move(windowsFolder);
    // Three empty entries keep the list at the length load() gives it.
    result.m_makerUnits = {QString(), QString(), QString()};
    return result;
}

Config Config::withWindowsFolder(QString folder) const {
    Config result = *this;
    result.m_windowsFolder = std::move(folder);
    return result;
}

// The reference is to the stored object itself, so a later installConfig() changes what its holder
// reads.
const Config& config() {
    return stored();
}

void installConfig(const Config& value) {
    stored() = value;
}

} // namespace sorteval
