#pragma once

#include "platform/Failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <functional>
#include <optional>
#include <vector>

namespace sorteval {

struct FilingFault {
    int line = 0; // 0: the file as a whole
    QString text;
};

// Checks a filing file as its receiver would: line ends, record types and their order, each
// record's length and numeric fields, the counts of the header, record 01 and record 04
// against the records present, the file name, and the verification number computed again
// from the file's own CUIT, year, time, counts and amounts.
//
// The file is fed in pieces of any size (a file read a block at a time, a package as it is
// inflated), and what is kept does not grow with it: one line, the agents' CUITs (eight bytes
// each, as many as the largest filing holds) and the first MaxFaults faults. Reading stops at a
// line longer than any record and at a file larger than the largest filing the format allows.
class FilingChecker {
public:
    // Faults kept; the rest are counted, and one last fault says how many there were.
    static constexpr int MaxFaults = 1000;
    // Receives each line after the header, without its line end, as it is checked.
    using RecordReader = std::function<void(const QString& line)>;

    // `fileName`: the name the file is checked under.
    explicit FilingChecker(QString fileName, RecordReader records = {});

    // The next bytes of the file; false once the check has stopped reading.
    bool feed(QByteArrayView bytes);
    // The file could not be read past what was fed (`reason`, in words for the user).
    void readFailed(const QString& reason);
    // After the last bytes: the faults, empty when the file is correct.
    QList<FilingFault> finish();

private:
    void fault(int line, const QString& text);
    void stop(int line, const QString& text);
    void takeLine(const QByteArray& raw);
    QString lineText(int number, QByteArray raw);
    void checkHeader(const QString& line);
    bool checkFields(int number, const QString& line, const QString& type);
    void checkRecord(int number, const QString& line);
    void checkCommission(int number, const QString& line, bool fieldsOk);
    void checkRecord04(int number, const QString& line);
    bool isAgent(QStringView cuit);
    void checkTotals();

    QString m_fileName;
    RecordReader m_records;
    QList<FilingFault> m_faults;
    qint64 m_untold = 0;
    bool m_stopped = false;
    qint64 m_bytes = 0;
    QByteArray m_pending;
    int m_lines = 0;
    QStringDecoder m_decoder{"windows-1252"};
    int m_rank = 1;
    qint64 m_headerCount = -1;
    QString m_record01;
    QString m_record04;
    int m_record04Line = 0;
    qint64 m_subjects = 0;
    qint64 m_commissions = 0;
    qint64 m_cents = 0;
    bool m_amountsRead = true;
    QString m_lastSubject;
    QString m_lastCommission;
    // The agents' CUITs as numbers, sorted when the commissions begin.
    std::vector<qint64> m_agents;
    bool m_agentsSorted = false;
};

// The file at `path`, read a block at a time.
QList<FilingFault> checkFiling(const QString& path);
// The same on a device open for reading; `fileName` is the name the file is checked under.
QList<FilingFault> checkFiling(QIODevice& file, const QString& fileName);

// A filing file or its package, checked as `dalmor-lote verificar` checks it.
struct CheckedFiling {
    // Why the file cannot be opened; then nothing else is told.
    std::optional<Failure> unreadable;
    // Why the package is refused; empty for a sound package and for a text file.
    QString packageFault;
    // The faults of the filing, when the package is sound.
    QList<FilingFault> faults;
    bool correct() const { return !unreadable && packageFault.isEmpty() && faults.isEmpty(); }
};
// A name ending in ".B64" is a package: its header, its name (the package's own, see
// package::nameFault) and all it holds are checked while the filing inside is checked under
// the header's name, both read once as a stream; any other name is a filing file. `records`
// gets the filing's lines as the check reads them (worthless unless the result is correct).
CheckedFiling checkFilingOrPackage(const QString& path,
                                   const FilingChecker::RecordReader& records = {});

// "línea 3: ..." or "archivo: ...".
QString faultText(const FilingFault& fault);

} // namespace sorteval
