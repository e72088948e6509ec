#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sorteval {

// What tells one filing from another: the first 19 characters of its record 01, its type, the
// informant's CUIT, the year and the sequence. Empty when the file cannot be read.
QByteArray filingIdentity(const QString& path);

// The filing files (…F0839.TXT) of a folder, by name.
QStringList filingsIn(const QString& folder);

// A folder the writer puts filings in (the staging folder, the kept filings) and what a crash
// may have left there: temporaries of a run that never finished, and complete files of the
// filing being written again whose period may still read "not generated". Only files of ours
// are touched, and of the complete ones only those of the same filing.
class FilingFolder {
public:
    // `folder` ends with the separator; `record01` is the filing's.
    FilingFolder(QString folder, const QString& record01);

    void sweepTemporaries() const;
    // Once the period records the file `kept`: the other files of the same filing go.
    void removeEarlierFilings(const QString& kept) const;

private:
    QString m_folder;
    QByteArray m_identity;
};

} // namespace sorteval
