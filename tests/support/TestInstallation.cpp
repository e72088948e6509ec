/*
 * Builds a temporary installation out of the demo's files and points the program's global state at
 * it: configuration, locale, user settings, session and both databases. The constructor goes from
 * files to settings to databases, because each step uses the paths or state set up before it. The
 * destructor closes the databases and resets the globals. As that state is shared by the whole
 * process, only one installation should exist at a time.
 */
#include "support/TestInstallation.h"

#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/Schema.h"
#include "platform/Clock.h"
#include "session/Config.h"
#include "session/SessionContext.h"
#include "session/UserFolders.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace sorteval::test {

namespace {

void copyDemoFile(const QString& from, const QString& to) {
    // QFile::copy does not overwrite, so an earlier copy has to go first. A missing one is no
    // error, and a failed removal shows up as a failed copy.
    QFile::remove(to);
    // A copy takes over the permissions of its source, so the owner is given write access even
    // when the demo file is read-only.
    if (!QFile::copy(from, to) || !QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner))
        throw std::runtime_error(
            QStringLiteral("cannot copy %1 (is the demo built?)").arg(from).toStdString());
}

Config demoConfig(const QString& windowsFolder) {
    QString error;
    const std::optional<Config> loaded =
        Config::load(TestInstallation::demoAppFolder() + QLatin1String(Config::FileName), &error);
    if (!loaded)
        throw std::runtime_error(error.toStdString());
    return loaded->withWindowsFolder(windowsFolder);
}

} // namespace

QString TestInstallation::demoAppFolder() {
    return QStringLiteral(SORTEVAL_BINARY_DIR "/demo/Quibel/Sorteval/");
}

QString TestInstallation::root() const {
    return m_dir.path() + u'/';
}

QString TestInstallation::appFolder() const {
    return root() + QStringLiteral("Sorteval/");
}

QString TestInstallation::windowsFolder() const {
    return root() + QStringLiteral("windows/");
}

TestInstallation::TestInstallation() {
    // isValid() is tested first: without a temporary folder the path is empty, and mkpath would
    // work from the root of the disk.
    if (!m_dir.isValid() || !QDir().mkpath(appFolder()) || !QDir().mkpath(windowsFolder()))
        throw std::runtime_error("cannot make the test installation folders");
    copyDemoFile(demoAppFolder() + QStringLiteral("QB010000.MDB"),
                 appFolder() + QStringLiteral("QB010000.MDB"));
    copyDemoFile(demoAppFolder() + QLatin1String(Config::FileName),
                 appFolder() + QLatin1String(Config::FileName));
    // One level above the application folder, in the demo as here, which is where HostFolder
    // points.
    copyDemoFile(demoAppFolder() + QStringLiteral("../corvana.mdb"),
                 root() + QStringLiteral("corvana.mdb"));
    const QStringList reports =
        QDir(demoAppFolder()).entryList({QStringLiteral("*.rpt"), QStringLiteral("*.Rpt")});
    for (const QString& report : reports)
        copyDemoFile(demoAppFolder() + report, appFolder() + report);
    // cleanPath drops the final slash, so "/tmp/x/windows/" is configured as "/tmp/x/windows",
    // while the session below keeps the slash.
    installConfig(demoConfig(QDir::cleanPath(windowsFolder())));
    installRegionalLocale(QLocale::c());
    // Where the dialogs opened last: a user of its own, who has opened none yet.
    useUserSettingsFile(root() + QStringLiteral("usuario/sorteval.conf"));

    SessionContext& s = session();
    // Starts from a blank session, so fields not set below keep nothing from an earlier test.
    s = SessionContext();
    s.InformantCuit = 30712345671.0;
    s.InformantName = QStringLiteral("LOTERIAS Y APUESTAS DEL PLATA SOCIEDAD ANONIMA");
    s.InformantAddress = QStringLiteral("Avenida Córdoba 1234 A 2 5 B 12 San Nicolás Barrio "
                                        "Ciudad Autónoma de Buenos Aires Comuna 1 C1055AAB");
    s.InformantNumber = 1001;
    s.DecimalSeparator = QStringLiteral(".");
    s.ThousandsSeparator = QStringLiteral(",");
    s.AppFolder = appFolder();
    s.HostFolder = appFolder() + QStringLiteral("../");
    s.WindowsFolder = windowsFolder();

    // DALMOR.MDB is not among the copied files, so it has to be made before it is opened below.
    CreoBaseDeDatos();
    dataServices().ArmoConsultas();
    TablesDatabase() = AbroBase(appFolder() + QStringLiteral("QB010000.MDB"));
    LocalDatabase() = AbroBase(appFolder() + QStringLiteral("DALMOR.MDB"));
}

TestInstallation::~TestInstallation() {
    // Closed while their files still exist: m_dir, a member, removes the folder only after this
    // body has run.
    LocalDatabase().close();
    TablesDatabase().close();
    session() = SessionContext();
    installConfig(Config());
    resetRegionalLocale();
    useUserSettingsFile({});
}

} // namespace sorteval::test
