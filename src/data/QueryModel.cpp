#include "data/QueryModel.h"

#include "data/DbError.h"
#include "data/RowOrder.h"
#include "platform/Format.h"
#include "session/Guard.h"
#include "session/Messages.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <unordered_set>

namespace sorteval {

namespace {

QString aliasOf(const GridColumn& column) {
    return column.alias.isEmpty() ? column.name : column.alias;
}

} // namespace

QueryModel::QueryModel(Database& db, GridQuery query, QObject* parent)
    : QAbstractTableModel(parent)
    , m_db(&db) {
    setQuery(std::move(query));
}

void QueryModel::setQuery(GridQuery query) {
    const GridQuery previous = std::exchange(m_query, std::move(query));
    try {
        reload();
    } catch (const DbError&) {
        m_query = previous;
        throw;
    }
}

void QueryModel::reload() {
    // Read first: a failing statement leaves the model as it was.
    std::vector<qint64> ids = readIds(m_sortColumn, m_sortOrder);
    PackedRows rows = readBatch(ids, 0, BatchSize);
    beginResetModel();
    m_ids = std::move(ids);
    m_rows = std::move(rows);
    m_stopped = false;
    endResetModel();
}

void QueryModel::sortBy(int column, Qt::SortOrder order) {
    const int previousColumn = std::exchange(m_sortColumn, column);
    const Qt::SortOrder previousOrder = std::exchange(m_sortOrder, order);
    try {
        reload();
    } catch (const DbError&) {
        m_sortColumn = previousColumn;
        m_sortOrder = previousOrder;
        throw;
    }
}

int QueryModel::queryOrderColumn() const {
    if (m_query.orderBy.isEmpty())
        return -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (m_query.columns[c].name.compare(m_query.orderBy.first(), Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// The one run of the query: the row ids with their sort columns only, so neither the masks
// nor the other columns cost anything for rows that are never shown. The rows are sorted here:
// the engine's sorter took four times as long as the scan itself on 100,000 agents.
std::vector<qint64> QueryModel::readIds(int sortColumn, Qt::SortOrder sortOrder) const {
    QStringList keys = m_query.orderBy;
    std::vector<SortKey> how(std::size_t(keys.size()));
    if (sortColumn >= 0 && sortColumn < columnCount()) {
        keys.prepend(m_query.columns[sortColumn].name);
        how.insert(how.begin(), SortKey{sortOrder == Qt::DescendingOrder, true});
    }
    QString sql = QStringLiteral("SELECT rowid");
    for (const QString& column : keys)
        sql += QStringLiteral(", ") + column;
    sql += QStringLiteral(" FROM ") + m_query.table;
    if (!m_query.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_query.where;
    Query run = m_db->query(sql, m_query.params);
    std::vector<qint64> ids;
    RowOrder order(std::move(how));
    while (run.next()) {
        ids.push_back(run.integer(0));
        order.add(run, 1);
    }
    std::vector<qint64> sorted;
    sorted.reserve(ids.size());
    for (const std::size_t position : order.sorted())
        sorted.push_back(ids[position]);
    return sorted;
}

QString QueryModel::columnList() const {
    QStringList columns;
    for (const GridColumn& column : m_query.columns)
        columns << column.name;
    return columns.join(QStringLiteral(", "));
}

// Each read compiles its own statement and leaves it at rest: a statement kept between reads
// would keep the connection open after its database is closed. A few rows are looked up by id;
// for many, one pass over the table costs a fraction of a lookup each (Ctrl+End, a search that
// finds the last agent).
PackedRows QueryModel::readBatch(const std::vector<qint64>& ids, int first, int count) const {
    const std::size_t begin = std::min(ids.size(), std::size_t(first));
    const std::size_t end = std::min(ids.size(), begin + std::size_t(std::max(count, 0)));
    // One read for the whole batch: each lookup on its own would take and drop the file's lock.
    const Transaction reading(*m_db);
    if (end - begin > std::max<std::size_t>(BatchSize, ids.size() / 4))
        return readInOnePass(ids, begin, end);
    Statement byId =
        m_db->prepare(QStringLiteral("SELECT ") + columnList() + QStringLiteral(" FROM ") +
                      m_query.table + QStringLiteral(" WHERE rowid = ?"));
    PackedRows batch;
    for (std::size_t position = begin; position < end; ++position) {
        byId.bind({ids[position]});
        // A row gone since the query ran shows empty until the next reload.
        if (byId.next())
            batch.append(byId);
        else
            batch.appendNulls(int(m_query.columns.size()));
    }
    return batch;
}

PackedRows QueryModel::readInOnePass(const std::vector<qint64>& ids, std::size_t begin,
                                     std::size_t end) const {
    // The wanted ids in the order the pass meets them, each with its place in the read.
    std::vector<std::pair<qint64, std::size_t>> wanted;
    wanted.reserve(end - begin);
    for (std::size_t position = begin; position < end; ++position)
        wanted.emplace_back(ids[position], position - begin);
    std::sort(wanted.begin(), wanted.end());
    QString sql =
        QStringLiteral("SELECT rowid, ") + columnList() + QStringLiteral(" FROM ") + m_query.table;
    if (!m_query.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_query.where;
    Query run = m_db->query(sql + QStringLiteral(" ORDER BY rowid"), m_query.params);
    PackedRows found;
    // For each place of the read, the row of `found` that holds it; -1 while none does.
    std::vector<qsizetype> at(end - begin, -1);
    auto next = wanted.cbegin();
    while (next != wanted.cend() && run.next()) {
        const qint64 id = run.integer(0);
        while (next != wanted.cend() && next->first < id)
            ++next;
        if (next == wanted.cend() || next->first != id)
            continue;
        at[next->second] = found.count();
        found.append(run, 1);
    }
    PackedRows batch;
    batch.reserve(qsizetype(at.size()), found.bytes() + qsizetype(at.size()) * columnCount());
    for (const qsizetype row : at) {
        if (row >= 0)
            batch.appendRow(found, row);
        else
            batch.appendNulls(int(m_query.columns.size()));
    }
    return batch;
}

bool QueryModel::hasRows() const {
    return !m_ids.empty();
}

void QueryModel::setHeaders(const QStringList& headers) {
    m_headers = headers;
    if (!m_query.columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void QueryModel::setAlignment(int column, Qt::Alignment alignment) {
    m_alignments.insert(column, alignment);
    if (rowsRead() > 0 && column >= 0 && column < columnCount())
        emit dataChanged(index(0, column), index(rowsRead() - 1, column), {Qt::TextAlignmentRole});
}

QVariant QueryModel::value(int row, int column) const {
    if (row < 0 || row >= rowsRead() || column < 0 || column >= columnCount())
        return {};
    const QVariant value = m_rows.value(row, column);
    if (const auto& display = m_query.columns[column].display)
        return display(value);
    const QString& mask = m_query.columns[column].mask;
    // As the SQL function did: a null stays null, anything else becomes its text.
    if (mask.isEmpty() || value.isNull())
        return value;
    return Format(value, mask);
}

QVariant QueryModel::value(int row, const QString& column) const {
    for (int i = 0; i < columnCount(); ++i) {
        if (aliasOf(m_query.columns[i]).compare(column, Qt::CaseInsensitive) == 0)
            return value(row, i);
    }
    return {};
}

qint64 QueryModel::rowIdAt(int row) const {
    return row >= 0 && row < rowsRead() ? m_ids[std::size_t(row)] : -1;
}

int QueryModel::rowOfId(qint64 id) {
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    if (found == m_ids.end())
        return -1;
    const int row = int(found - m_ids.begin());
    return fetchUpTo(row) == row ? row : -1;
}

int QueryModel::fetchUpTo(int row) {
    if (row >= rowsRead() && canFetchMore({}))
        appendRows(row + 1 - rowsRead());
    return std::min(row, rowsRead() - 1);
}

int QueryModel::findRow(int after, const GridSearch& search) {
    QString sql = QStringLiteral("SELECT rowid, ") + search.columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + m_query.table;
    if (!m_query.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_query.where;
    Query run = m_db->query(sql, m_query.params);
    std::unordered_set<qint64> matching;
    QVariantList values;
    while (run.next()) {
        values.clear();
        for (int c = 1; c < run.columnCount(); ++c)
            values.append(run.value(c));
        if (search.matches(values))
            matching.insert(run.value(0).toLongLong());
    }
    const int count = int(m_ids.size());
    for (int step = 1; step <= count; ++step) {
        const int row = (std::max(after, -1) + step) % count;
        if (matching.contains(m_ids[std::size_t(row)]))
            return fetchUpTo(row) == row ? row : -1;
    }
    return -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowsRead();
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_query.columns.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return value(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && m_alignments.contains(index.column()))
        return QVariant::fromValue(m_alignments.value(index.column()));
    return {};
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    return section < m_headers.size() ? m_headers[section] : aliasOf(m_query.columns[section]);
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_stopped && std::size_t(rowsRead()) < m_ids.size();
}

void QueryModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        appendRows(BatchSize);
}

void QueryModel::appendRows(int count) {
    // A view may ask again while it is told of the rows just added; one read at a time.
    if (m_fetching)
        return;
    const QScopedValueRollback guard(m_fetching, true);
    PackedRows batch;
    if (const std::optional<Failure> failure =
            caught([&] { batch = readBatch(m_ids, rowsRead(), count); })) {
        // The view asks from a scroll or a timer, where nothing may be thrown: the rows read so
        // far stay, and no more are asked for (also while the box is up) until a reload.
        m_stopped = true;
        showFailure(*failure);
        return;
    }
    if (batch.isEmpty())
        return;
    const int first = rowsRead();
    beginInsertRows({}, first, first + int(batch.count()) - 1);
    m_rows.append(batch);
    endInsertRows();
}

} // namespace sorteval
