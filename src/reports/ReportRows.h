#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

namespace sorteval {

// The rows of a report's source table handed to the report engine by whoever is making that
// table, before it is made: their count and their values in the table's order, the first
// ones at once and the others once the table is whole. A report that lists the table in the
// order it is stored in reads them; any other use of the table has it made whole first.
class ReportRows {
public:
    virtual ~ReportRows() = default;

    // The table they stand for.
    virtual QString table() const = 0;
    virtual qint64 count() const = 0;
    // Where the table's columns of these names are among a row's values. Throws DbError for a
    // name the table does not have, as a reading of the table would.
    virtual std::vector<int> columnsOf(const QStringList& names) const = 0;
    // Rows first to first + count (fewer at the end), each its values of these columns in
    // turn. Throws DbError.
    virtual void read(qint64 first, qint64 count, const std::vector<int>& columns,
                      const std::function<void(const QVariantList& values)>& sink) = 0;
    // The table made whole. Throws DbError.
    virtual void complete() = 0;
};

} // namespace sorteval
