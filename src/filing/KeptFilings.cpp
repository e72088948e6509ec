/*
 * Keeps a second copy of each staged filing below the program folder and finds it again later.
 * Storing makes a folder named by CUIT, year and sequence and links or copies the file into it.
 * Searching relies on the same naming, going from the highest allowed sequence down. A failure to
 * store throws with a text for the user, while a search without a match returns an empty path.
 */
#include "filing/KeptFilings.h"

#include "filing/FilingFolder.h"
#include "platform/Failure.h"
#include "platform/Files.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace sorteval {

namespace {

[[noreturn]] void failToKeep(int error) {
    throw FailureException(
        {QStringLiteral("No se puede guardar la copia de la presentación en %1: %2.")
             .arg(QDir::toNativeSeparators(keptFilingsFolder()), systemErrorText(error)),
         error});
}

[[noreturn]] void failToRead(const QString& staged, int error) {
    throw FailureException(
        {QStringLiteral("No se puede leer el archivo %1 para guardar su copia en %2: %3.")
             .arg(QDir::toNativeSeparators(staged), QDir::toNativeSeparators(keptFilingsFolder()),
                  systemErrorText(error)),
         error});
}

// The latest written of the folder's filings; empty when it has none.
QString latestFilingIn(const QString& folder) {
    QString latest;
    QDateTime written;
    for (const QString& name : filingsIn(folder)) {
        const QDateTime modified = QFileInfo(folder + name).lastModified();
        // The first filing is taken whatever its date, as there is nothing to compare with yet. On
        // equal dates the one listed first stays.
        if (latest.isEmpty() || modified > written) {
            latest = folder + name;
            written = modified;
        }
    }
    return latest;
}

} // namespace

QString keptFilingsFolder() {
    return session().AppFolder + KeptFilingsFolder + u'/';
}

QString keptFilingFolder(const QString& cuitDigits, const QString& year, const QString& sequence) {
    return keptFilingsFolder() + QStringLiteral("%1-%2-%3/").arg(cuitDigits, year, sequence);
}

QString keepFiling(const QString& stagedPath, const QString& cuitDigits, const QString& year,
                   const QString& sequence) {
    const QString folder = keptFilingFolder(cuitDigits, year, sequence);
    // The common folder comes first, since the filing's own folder lies inside it.
    for (const QString& made : {keptFilingsFolder(), folder}) {
        if (const std::optional<Failure> failure = createPrivateFolder(made))
            failToKeep(failure->number);
    }
    FilingFolder(folder, {}).sweepTemporaries();
    const QString kept = folder + QFileInfo(stagedPath).fileName();
    // The staged file is only ever replaced, never written again, so a second name of it is a
    // copy that costs no read inside the generation's transaction; it is the staged file's
    // own, 0600. Where the drive has no such names, the file is copied.
    if (!linkFileAtomically(stagedPath, kept))
        return kept;
    if (const std::optional<CopyFailure> failure = copyFileAtomically(stagedPath, kept)) {
        // Tells a staged file that can't be read from a copy that can't be written, so the message
        // names the right place.
        if (failure->reading)
            failToRead(stagedPath, failure->failure.number);
        failToKeep(failure->failure.number);
    }
    return kept;
}

QString lastKeptFiling(const QString& cuitDigits, const QString& year, const QString& sequence) {
    const QString prefix = QStringLiteral("%1-%2-").arg(cuitDigits, year);
    // The two wildcards match sequences of exactly two characters, so sorting by text also puts
    // digits in numeric order.
    QStringList folders =
        QDir(keptFilingsFolder()).entryList({prefix + QStringLiteral("??")}, QDir::Dirs);
    folders.sort();
    for (auto at = folders.crbegin(); at != folders.crend(); ++at) {
        // With folders 00, 01 and 03 and sequence 02, 03 is skipped and 01 is tried. If 01 holds
        // no filing, the search goes on to 00.
        if (at->mid(prefix.size()) > sequence)
            continue;
        const QString last = latestFilingIn(keptFilingsFolder() + *at + u'/');
        if (!last.isEmpty())
            return last;
    }
    return {};
}

} // namespace sorteval
