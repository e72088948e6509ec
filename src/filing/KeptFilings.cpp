#include "filing/KeptFilings.h"

#include "filing/FilingFolder.h"
#include "platform/Failure.h"
#include "platform/Files.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace sorteval {

namespace {

constexpr mode_t OwnerOnlyFolder = 0700;
constexpr mode_t OwnerOnlyFile = 0600;

[[noreturn]] void failToKeep(int error) {
    throw FailureException(
        {QStringLiteral("No se puede guardar la copia de la presentación en %1: %2.")
             .arg(QDir::toNativeSeparators(keptFilingsFolder()), systemErrorText(error)),
         error});
}

// Made for its owner alone whatever the umask, and set so again if it was opened to others.
void makeOwnerOnlyFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    if (::mkdir(path.constData(), OwnerOnlyFolder) != 0 && errno != EEXIST)
        failToKeep(errno);
    struct stat made {};
    if (::stat(path.constData(), &made) != 0)
        failToKeep(errno);
    if (!S_ISDIR(made.st_mode))
        failToKeep(ENOTDIR);
    if ((made.st_mode & 07777) != OwnerOnlyFolder &&
        ::chmod(path.constData(), OwnerOnlyFolder) != 0)
        failToKeep(errno);
}

// The latest written of the folder's filings; empty when it has none.
QString latestFilingIn(const QString& folder) {
    QString latest;
    QDateTime written;
    for (const QString& name : filingsIn(folder)) {
        const QDateTime modified = QFileInfo(folder + name).lastModified();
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
    makeOwnerOnlyFolder(keptFilingsFolder());
    makeOwnerOnlyFolder(folder);
    FilingFolder(folder, {}).sweepTemporaries();
    const QString kept = folder + QFileInfo(stagedPath).fileName();
    if (const std::optional<CopyFailure> failure = copyFileAtomically(stagedPath, kept))
        failToKeep(failure->failure.number);
    // Inside a folder of its owner alone it was never open to others.
    if (::chmod(QFile::encodeName(kept).constData(), OwnerOnlyFile) != 0)
        failToKeep(errno);
    return kept;
}

QString lastKeptFiling(const QString& cuitDigits, const QString& year, const QString& sequence) {
    const QString prefix = QStringLiteral("%1-%2-").arg(cuitDigits, year);
    QStringList folders =
        QDir(keptFilingsFolder()).entryList({prefix + QStringLiteral("??")}, QDir::Dirs);
    folders.sort();
    for (auto at = folders.crbegin(); at != folders.crend(); ++at) {
        if (at->mid(prefix.size()) > sequence)
            continue;
        const QString last = latestFilingIn(keptFilingsFolder() + *at + u'/');
        if (!last.isEmpty())
            return last;
    }
    return {};
}

} // namespace sorteval
