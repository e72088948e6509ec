#pragma once

#include "data/PackedRows.h"
#include "reports/Listings.h"
#include "reports/ReportRows.h"

namespace sorteval {

class Database;
class Statement;

// A listing's working table ("tmp" + its table), with its first page and its count before it
// is made. One pass over the period's keys gives the count and the ids of the first rows in the
// listing's order, compared as the engine's ORDER BY compares them; those rows are read by
// id. The table itself is the engine's ordered copy of the period's rows, as it always was,
// made by complete(): the listing's viewer asks for it once its first page is on the screen.
// The copy it replaces is dropped without having its pages overwritten first.
class ListingTable : public ReportRows {
public:
    // Rows of a first page, and more, that come before the table.
    static constexpr int KeptRows = 256;

    // Counts the period's rows (filter: the session's period condition) and reads the first
    // ones. Throws DbError.
    ListingTable(Database& db, ListingSettings listado, QString filter);

    QString table() const override;
    qint64 count() const override { return m_count; }
    std::vector<int> columnsOf(const QStringList& names) const override;
    void read(qint64 first, qint64 count, const std::vector<int>& columns,
              const std::function<void(const QVariantList& values)>& sink) override;
    // Drops the old table and makes the new one, in one unit of work: a failure leaves the
    // old one. Once made, the rows are read from it.
    void complete() override;
    bool isComplete() const { return m_complete; }

private:
    // The table's row of one id, its columns in the order a row's values are kept.
    Statement byId() const;

    Database& m_db;
    ListingSettings m_listado;
    QString m_filter;
    qint64 m_count = 0;
    PackedRows m_first;
    bool m_complete = false;
};

} // namespace sorteval
