#pragma once

#include "data/Database.h"
#include "data/PackedRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

namespace sorteval {

// One column of a grid: a column of the table, the name its rows are read by (the column's own
// when empty) and the mask its values are shown with (platform's Format; none when empty).
struct GridColumn {
    QString name;
    QString alias = {};
    QString mask = {};
    // The text shown for a stored value, where a mask cannot say it; takes the mask's place.
    std::function<QString(const QVariant&)> display = {};
};

// The rows of one table a grid shows: which columns, which rows (a condition made only of our
// own names and checked digits, user values bound through params) and in what order (columns
// of the table, each ascending, compared as the engine's ORDER BY compares them).
struct GridQuery {
    QString table;
    QList<GridColumn> columns;
    QString where = {};
    QVariantList params = {};
    QStringList orderBy = {};
};

// What a search of a grid's rows looks at: the table's columns it reads, and whether a row's
// values of them (in that order) are a match.
struct GridSearch {
    QStringList columns;
    std::function<bool(const QVariantList& values)> matches;
};

// Read-only rows of a table for the grids. Each reload runs the query once for the positions
// of its rows (their row ids in order); the rows themselves are read in batches by position as
// the view scrolls and kept packed, and a value is formatted by its column's mask only when it
// is shown. A batch that cannot be read is shown in the error box and ends the fetching; the
// rows already read stay. The rows may be sorted by a column the user chooses, ties kept in the
// query's own order. Construction, reload(), sortBy() and findRow() throw DbError.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read at construction and at each fetchMore().
    static constexpr int BatchSize = 256;

    QueryModel(Database& db, GridQuery query, QObject* parent = nullptr);

    void setQuery(GridQuery query);
    // Runs the query again (the rows may have changed).
    void reload();
    bool hasRows() const;
    void setHeaders(const QStringList& headers);
    void setAlignment(int column, Qt::Alignment alignment);
    // What the grid shows: the masked text, or the stored value of a column without mask.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;

    // The row id behind a row; -1 for no row.
    qint64 rowIdAt(int row) const;
    // The ids of every row of the last reload, read or not, in the order shown.
    const std::vector<qint64>& rowIds() const { return m_ids; }
    // Where the row with this id is now, its batch read when it was not yet; -1 when the query
    // no longer yields it or its batch cannot be read.
    int rowOfId(qint64 id);
    // Reads the rows up to this one (in one go), or as many as there are; the last row read up
    // to it (-1 when there is none).
    int fetchUpTo(int row);

    // Sorts the rows by the column (texts alphabetically), those with equal values in the
    // query's order; column -1 goes back to the query's order alone. The rows are read again.
    void sortBy(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // The column the query's order begins with; -1 when it is none of the grid's columns.
    int queryOrderColumn() const;

    // The first row after `after` that the search matches, going on from the first row after
    // the last; the rows up to it are read. -1 when no row matches.
    int findRow(int after, const GridSearch& search);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    std::vector<qint64> readIds(int sortColumn, Qt::SortOrder sortOrder) const;
    QString columnList() const;
    // The rows at positions first to first + count of ids (as many as there are).
    PackedRows readBatch(const std::vector<qint64>& ids, int first, int count) const;
    PackedRows readInOnePass(const std::vector<qint64>& ids, std::size_t begin,
                             std::size_t end) const;
    // Reads the next count rows (as many as there are) after those read; a failure is shown and
    // ends the fetching until the next reload.
    void appendRows(int count);
    int rowsRead() const { return int(m_rows.count()); }

    Database* m_db;
    GridQuery m_query;
    QStringList m_headers;
    QHash<int, Qt::Alignment> m_alignments;
    std::vector<qint64> m_ids;
    PackedRows m_rows;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_stopped = false;
    bool m_fetching = false;
};

} // namespace sorteval
