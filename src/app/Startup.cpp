/*
 * Prepares the session before the first window: runStartup resets it, loads the configuration,
 * takes the lock and readies the local database, then checks the CUIT and fills in the informant's
 * name, number and address from the host database. The steps build on one another through
 * session(): file paths need AppFolder, the host database is found through HostFolder, and the
 * address lookup needs the number stored by the taxpayer lookup. A refusal shows its message and
 * travels up as a StartupResult with proceed false; runStartup turns a DbError into one too.
 */
#include "app/Startup.h"

#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Interaction.h"
#include "rules/mdlRutinas.h"
#include "session/Config.h"
#include "session/Messages.h"
#include "session/ProgramEnd.h"
#include "session/SessionContext.h"

#include <QDir>
#include <QFileInfo>

namespace sorteval {

namespace {

const QString NotFoundText = QStringLiteral("Imposible localizar los datos del contribuyente ");

// The order serves twice: for the columns of the SELECT and for the parts of the address text.
const char* const AddressFields[] = {"calle",      "nro",       "sector",  "torre",
                                     "piso",       "dtoOfLoc",  "manzana", "barrio",
                                     "tipobarrio", "localidad", "partido", "codPostal"};

void showNotFound(const QString& what) {
    interaction().message(MessageIcon::None, QStringLiteral("DALMOR"), NotFoundText + what,
                          MessageButtons::Ok);
}

StartupResult refused(MessageIcon icon, const QString& title, const QString& text) {
    interaction().message(icon, title, text, MessageButtons::Ok);
    return {false, RefusedExitStatus};
}

StartupResult refusedWithError(const QString& text) {
    MensajeError(text);
    return {false, RefusedExitStatus};
}

// Folders are joined to file names by plain concatenation, so they must end in a separator; one
// already there is not doubled.
QString withSeparator(const QString& folder) {
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

// On false no configuration is installed and runStartup shows `error`. The warning about
// permissions does not stop the start.
bool loadConfiguration(QString* error) {
    const QString path = session().AppFolder + QLatin1String(Config::FileName);
    const auto loaded = Config::load(path, error);
    if (!loaded)
        return false;
    installConfig(*loaded);
    if (Config::readableByOthers(path))
        MensajeAdvertencia(QStringLiteral("El archivo de configuración %1 guarda la clave de las "
                                          "bases de datos y otros usuarios de este equipo pueden "
                                          "leerlo. Déjelo legible solo para su usuario (permisos "
                                          "600).")
                               .arg(QDir::toNativeSeparators(path)));
    return true;
}

// Saved queries are built only while the lock is held. Another result is no failure here: startup
// goes on to the informant.
void prepareLocalDatabase(InstanceLock& lock) {
    const auto state =
        lock.acquire(session().AppFolder + LocalDatabaseFile, [] { CreoBaseDeDatos(); });
    if (state == InstanceLock::Result::Held)
        dataServices().ArmoConsultas();
}

StartupResult readInformant(const QString& commandLine) {
    if (commandLine.isEmpty())
        return refused(MessageIcon::Critical, QStringLiteral("ERROR !!!"),
                       QStringLiteral("El ingreso al sistema se debe realizar por medio del "
                                      "módulo Quibel."));
    SessionContext& s = session();
    s.HostFolder = s.AppFolder + QStringLiteral("..") + QDir::separator();
    // Text that does not reduce to digits comes back as a single blank, which the length check
    // below refuses.
    const QString cuit = ObtengoCuit(commandLine);
    // Only a CUIT's 11 digits: a longer run of digits does not fit the number it is kept in.
    if (cuit.size() != 11 || !SoloNumeros(cuit))
        return refused(MessageIcon::Critical, QStringLiteral("ERROR !!!"),
                       QStringLiteral("La C.U.I.T. recibida del módulo Quibel no es válida: ") +
                           commandLine);
    s.InformantCuit = cuit.toDouble();
    // Both lookups on one connection: each open derives the file's key again.
    Database host = AbroBase(s.HostFolder + HostDatabaseFile);
    // The order matters: BuscoDomicilio searches by the number that BuscoContribuyente stores.
    // Whichever finds no row has already shown its box, so no message is added here.
    if (!BuscoContribuyente(host, commandLine) || !BuscoDomicilio(host))
        return {false, RefusedExitStatus};
    return {true, 0};
}

} // namespace

QString ObtengoCuit(const QString& text) {
    QString result = text;
    // In "20-12345678-9" the dashes sit at positions 2 and 11, and the pieces "20", "12345678" and
    // "9" join into "20123456789".
    if (text.mid(2, 1) == QLatin1String("-") && text.mid(11, 1) == QLatin1String("-"))
        result = text.mid(0, 2) + text.mid(3, 8) + text.mid(12, 1);
    return SoloNumeros(result) ? result : QStringLiteral(" ");
}

bool BuscoContribuyente(Database& host, const QString& commandLine) {
    // Matched against the text as received, with its dashes if it has them, not against the
    // reduced digits.
    Query rows = host.query(QStringLiteral("SELECT descrip, ncontrib FROM contribs WHERE cuit = ?"),
                            {commandLine});
    if (!rows.next()) {
        // The query is let go before the connection it reads from is closed.
        rows = Query();
        host.close();
        showNotFound(commandLine);
        return false;
    }
    session().InformantName = rows.value(0).toString();
    session().InformantNumber = rows.value(1).toInt();
    return true;
}

bool BuscoDomicilio(Database& host) {
    QStringList names;
    for (const char* field : AddressFields)
        names << QLatin1String(field);
    Query rows = host.query(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM domicilio WHERE ncontrib = ?"),
                            {session().InformantNumber});
    if (!rows.next()) {
        rows = Query();
        host.close();
        showNotFound(Format(session().InformantCuit, QStringLiteral("##-########-#")));
        return false;
    }
    QStringList parts;
    // An empty column still leaves its separating blank in the joined address.
    for (int i = 0; i < names.size(); ++i)
        parts << rows.value(i).toString();
    session().InformantAddress = parts.join(u' ');
    return true;
}

void assignSeparators() {
    const QLocale locale = regionalLocale();
    QString amount = QStringLiteral("1.00");
    // With dot grouping and a decimal comma, "1.00" loses its dot and reads as 100; with comma
    // grouping and a decimal point it stays 1, so the dot becomes the decimal separator.
    amount.remove(locale.groupSeparator());
    amount.replace(locale.decimalPoint(), QStringLiteral("."));
    bool ok = false;
    const double value = amount.toDouble(&ok);
    const bool dotGroups = ok && value == 100;
    session().DecimalSeparator = dotGroups ? QStringLiteral(",") : QStringLiteral(".");
    session().ThousandsSeparator = dotGroups ? QStringLiteral(".") : QStringLiteral(",");
}

QString configuredWindowsFolder() {
    return withSeparator(config().windowsFolder());
}

StartupResult runStartup(const QString& commandLine, const QString& appFolder, InstanceLock& lock) {
    // Reset first, since the later steps write their results into it.
    session() = SessionContext{};
    session().AppFolder = withSeparator(appFolder);
    QString error;
    if (!loadConfiguration(&error))
        return refusedWithError(error);
    try {
        prepareLocalDatabase(lock);
        const StartupResult informant = readInformant(commandLine);
        if (!informant.proceed) {
            // Closed while the lock is still held, as every ending does.
            LocalDatabase().close();
            return informant;
        }
    } catch (const DbError& failure) {
        LocalDatabase().close();
        return refusedWithError(failure.failure().text());
    }
    assignSeparators();
    // Reads config(), so it has to come after loadConfiguration has installed it.
    session().WindowsFolder = configuredWindowsFolder();
    return {true, 0};
}

} // namespace sorteval
