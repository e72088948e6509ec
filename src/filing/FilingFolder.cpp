/*
 * Lists a folder's filings by name suffix and tells them apart by the opening characters of record
 * 01, so that clearing up removes temporaries and the earlier files of one filing and leaves other
 * filings in place.
 */
#include "filing/FilingFolder.h"

#include "filing/FilingRecords.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>

namespace sorteval {

namespace {

constexpr qsizetype IdentityLength = 19;

QStringList namesIn(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

} // namespace

QByteArray filingIdentity(const QString& path) {
    // Record 01 follows the 19 characters of the header and its line end.
    constexpr qsizetype Record01At = FilingLayout::HeaderLength + 2;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray start = file.read(Record01At + IdentityLength);
    // A file too short to hold them gives an empty identity, which a full one cannot equal, so
    // removeEarlierFilings() leaves it alone.
    return start.size() == Record01At + IdentityLength ? start.mid(Record01At) : QByteArray();
}

QStringList filingsIn(const QString& folder) {
    return namesIn(folder, QStringLiteral("*") + FilingLayout::FileSuffix);
}

FilingFolder::FilingFolder(QString folder, const QString& record01)
    : m_folder(std::move(folder))
    , m_identity(record01.left(IdentityLength).toLatin1()) {}

void FilingFolder::sweepTemporaries() const {
    for (const QString& name : namesIn(m_folder, QStringLiteral("*") + FilingLayout::FileSuffix +
                                                     QLatin1String(AtomicFile::TemporarySuffix)))
        QFile::remove(m_folder + name);
}

void FilingFolder::removeEarlierFilings(const QString& kept) const {
    for (const QString& name : filingsIn(m_folder)) {
        // The kept file has the same identity, so its name is what spares it.
        if (name != kept && filingIdentity(m_folder + name) == m_identity)
            QFile::remove(m_folder + name);
    }
}

} // namespace sorteval
