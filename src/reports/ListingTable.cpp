/*
 * Serves a listing's rows by number from two places: the first ones kept in memory by the
 * constructor, and the ordered copy of the period made by complete(). read() uses the kept rows
 * while the range fits them and the copy is not made; otherwise it makes the copy first, so a read
 * can write to the database. Both places must hold the same order, or rows would change their
 * numbers between two reads.
 */
#include "reports/ListingTable.h"

#include "data/Database.h"
#include "data/RowOrder.h"

#include <algorithm>

namespace sorteval {

ListingTable::ListingTable(Database& db, ListingSettings listado, QString filter)
    : m_db(db)
    , m_listado(std::move(listado))
    , m_filter(std::move(filter)) {
    // rowid is column 0, so the sort keys start at column 1, as first.add() is told below. The
    // order needs at least one key, since the text puts a comma after rowid.
    Query keys =
        db.query(QStringLiteral("SELECT rowid, ") + m_listado.orden.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM ") + m_listado.tabla + QStringLiteral(" WHERE ") + m_filter);
    FirstRows first(std::vector<SortKey>(std::size_t(m_listado.orden.size())), KeptRows);
    while (keys.next())
        first.add(keys, 1, keys.integer(0));
    m_count = first.seen();
    Statement row = byId();
    const Transaction reading(db);
    for (const qint64 id : first.ids()) {
        row.bind({id});
        if (row.next())
            m_first.append(row);
    }
}

Statement ListingTable::byId() const {
    return m_db.prepare(QStringLiteral("SELECT * FROM ") + m_listado.tabla +
                        QStringLiteral(" WHERE rowid = ?"));
}

QString ListingTable::table() const {
    return QStringLiteral("tmp") + m_listado.tabla;
}

// The indexes serve both the kept rows and the copy, because the copy is made with SELECT * and so
// has the source table's column order.
std::vector<int> ListingTable::columnsOf(const QStringList& names) const {
    // The rows' columns as the first page was read, by id.
    const Statement shape = byId();
    std::vector<int> columns;
    for (const QString& name : names) {
        const int column = shape.indexOf(name);
        if (column < 0)
            throw itemNotFound(name);
        columns.push_back(column);
    }
    return columns;
}

void ListingTable::read(qint64 first, qint64 count, const std::vector<int>& columns,
                        const std::function<void(const QVariantList& values)>& sink) {
    // Clips the range to the rows there are. With 280 rows, first 200 and count 50 end at 250,
    // within the 256 kept; first 250 and count 50 end at 280 and need the copy.
    const qint64 end = std::min(m_count, first + count);
    QVariantList values;
    if (!m_complete && end <= m_first.count()) {
        for (qint64 row = first; row < end; ++row) {
            values.clear();
            for (const int column : columns)
                values.append(m_first.value(row, column));
            sink(values);
        }
        return;
    }
    complete();
    // The copy numbers its rows from 1 in the listing's order.
    Query rows = m_db.query(QStringLiteral("SELECT * FROM ") + table() +
                                QStringLiteral(" WHERE rowid > ? AND rowid <= ? ORDER BY rowid"),
                            {first, end});
    while (rows.next()) {
        values.clear();
        for (const int column : columns)
            values.append(rows.value(column));
        sink(values);
    }
}

void ListingTable::complete() {
    if (m_complete)
        return;
    Transaction unit(m_db);
    // The old copy only held rows of the period, which the new one takes back at once; its
    // overwrite took a third of a repeat listing of 900,000 commissions.
    m_db.executeWithoutOverwriting(QStringLiteral("DROP TABLE IF EXISTS ") + table());
    m_db.execute(QStringLiteral("CREATE TABLE ") + table() + QStringLiteral(" AS SELECT * FROM ") +
                 m_listado.tabla + QStringLiteral(" WHERE ") + m_filter +
                 QStringLiteral(" ORDER BY ") + m_listado.orden.join(QStringLiteral(", ")));
    // The flag is set only after the commit, so after a failure reads within the kept rows still
    // work and a later call tries again.
    unit.commit();
    m_complete = true;
}

} // namespace sorteval
