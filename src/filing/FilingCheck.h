#pragma once

#include <QIODevice>
#include <QList>
#include <QString>

namespace sorteval {

struct FilingFault {
    int line = 0; // 0: the file as a whole
    QString text;
};

// Checks a filing file as its receiver would: line ends, record types and their order, each
// record's length and numeric fields, the counts of the header, record 01 and record 04
// against the records present, the file name, and the verification number computed again
// from the file's own CUIT, year, time, counts and amounts. Empty when the file is correct.
QList<FilingFault> checkFiling(const QString& path);
// The same on a device open for reading; `fileName` is the name the file is checked under.
QList<FilingFault> checkFiling(QIODevice& file, const QString& fileName);

// "línea 3: ..." or "archivo: ...".
QString faultText(const FilingFault& fault);

} // namespace sorteval
