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
    for (const QString& made : {keptFilingsFolder(), folder}) {
        if (const std::optional<Failure> failure = createPrivateFolder(made))
            failToKeep(failure->number);
    }
    FilingFolder(folder, {}).sweepTemporaries();
    const QString kept = folder + QFileInfo(stagedPath).fileName();
    if (const std::optional<CopyFailure> failure = copyFileAtomically(stagedPath, kept))
        failToKeep(failure->failure.number);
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
