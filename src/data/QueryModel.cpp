#include "data/QueryModel.h"

#include "data/DbError.h"
#include "platform/Format.h"
#include "session/Guard.h"
#include "session/Messages.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace sorteval {

namespace {

// How a cell is packed: its kind, then 8 bytes of number, or a length and the bytes of a text
// (UTF-8) or a blob. A row is its cells in column order.
enum class Kind : char { Null, Integer, Real, Text, Blob };

template <class T> void appendBytes(QByteArray& cells, const T& value) {
    cells.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> T readBytes(const char*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

void appendSized(QByteArray& cells, Kind kind, const QByteArray& bytes) {
    cells.append(char(kind));
    appendBytes(cells, qsizetype(bytes.size()));
    cells.append(bytes);
}

void pack(QByteArray& cells, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
        cells.append(char(Kind::Integer));
        appendBytes(cells, value.toLongLong());
        return;
    case QMetaType::Double:
        cells.append(char(Kind::Real));
        appendBytes(cells, value.toDouble());
        return;
    case QMetaType::QString:
        appendSized(cells, Kind::Text, value.toString().toUtf8());
        return;
    case QMetaType::QByteArray:
        appendSized(cells, Kind::Blob, value.toByteArray());
        return;
    default:
        cells.append(char(Kind::Null));
        return;
    }
}

// Steps over one packed cell; gives it when wanted.
QVariant unpack(const char*& at, bool wanted) {
    const auto kind = Kind(*at++);
    switch (kind) {
    case Kind::Integer:
        return QVariant(readBytes<qlonglong>(at));
    case Kind::Real:
        return QVariant(readBytes<double>(at));
    case Kind::Text:
    case Kind::Blob: {
        const auto size = readBytes<qsizetype>(at);
        const char* bytes = at;
        at += size;
        if (!wanted)
            return {};
        if (kind == Kind::Text)
            return QVariant(QString::fromUtf8(bytes, size));
        return QVariant(QByteArray(bytes, size));
    }
    case Kind::Null:
        break;
    }
    return {};
}

// A value of a sort column, ranked as the engine orders values of different kinds: null, then
// numbers by value, then texts by their UTF-8 bytes (the engine's binary collation), then blobs.
struct SortValue {
    int rank = 0;
    double number = 0;
    QByteArray bytes;

    explicit SortValue(const QVariant& value) {
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Double:
            rank = 1;
            number = value.toDouble();
            break;
        case QMetaType::QString:
            rank = 2;
            bytes = value.toString().toUtf8();
            break;
        case QMetaType::QByteArray:
            rank = 3;
            bytes = value.toByteArray();
            break;
        default:
            break;
        }
    }

    // Negative, zero or positive as this sorts before, with or after other.
    int compare(const SortValue& other) const {
        if (rank != other.rank)
            return rank < other.rank ? -1 : 1;
        if (rank == 1)
            return number < other.number ? -1 : (number > other.number ? 1 : 0);
        return bytes.compare(other.bytes);
    }
};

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
    std::vector<qint64> ids = readIds();
    Rows rows = readBatch(ids, 0);
    beginResetModel();
    m_ids = std::move(ids);
    m_rows = std::move(rows);
    m_stopped = false;
    endResetModel();
}

// The one run of the query: the row ids with their sort columns only, so neither the masks
// nor the other columns cost anything for rows that are never shown. The rows are sorted here:
// the engine's sorter took four times as long as the scan itself on 100,000 agents. Rows with
// equal keys keep the table's order.
std::vector<qint64> QueryModel::readIds() const {
    QString sql = QStringLiteral("SELECT rowid");
    for (const QString& column : m_query.orderBy)
        sql += QStringLiteral(", ") + column;
    sql += QStringLiteral(" FROM ") + m_query.table;
    if (!m_query.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_query.where;
    Query run = m_db->query(sql, m_query.params);
    const auto keys = std::size_t(m_query.orderBy.size());
    std::vector<qint64> ids;
    std::vector<SortValue> values;
    while (run.next()) {
        ids.push_back(run.value(0).toLongLong());
        for (std::size_t k = 0; k < keys; ++k)
            values.emplace_back(run.value(int(k) + 1));
    }
    std::vector<std::size_t> order(ids.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < keys; ++k) {
            const int c = values[a * keys + k].compare(values[b * keys + k]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    std::vector<qint64> sorted;
    sorted.reserve(ids.size());
    for (const std::size_t i : order)
        sorted.push_back(ids[i]);
    return sorted;
}

// Each batch compiles its own statement and leaves it at rest: a statement kept between batches
// would keep the connection open after its database is closed.
QueryModel::Rows QueryModel::readBatch(const std::vector<qint64>& ids, int first) const {
    QStringList columns;
    for (const GridColumn& column : m_query.columns)
        columns << column.name;
    Statement byId = m_db->prepare(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                   QStringLiteral(" FROM ") + m_query.table +
                                   QStringLiteral(" WHERE rowid = ?"));
    const std::size_t end = std::min(ids.size(), std::size_t(first) + BatchSize);
    // One read for the whole batch: each lookup on its own would take and drop the file's lock.
    const Transaction reading(*m_db);
    Rows batch;
    for (std::size_t position = std::size_t(first); position < end; ++position) {
        byId.bind({ids[position]});
        const bool found = byId.next();
        batch.starts.push_back(batch.cells.size());
        // A row gone since the query ran shows empty until the next reload.
        for (int c = 0; c < columns.size(); ++c)
            pack(batch.cells, found ? byId.value(c) : QVariant());
    }
    return batch;
}

void QueryModel::Rows::append(const Rows& batch) {
    const qsizetype base = cells.size();
    for (const qsizetype start : batch.starts)
        starts.push_back(base + start);
    cells.append(batch.cells);
}

QVariant QueryModel::stored(int row, int column) const {
    const char* at = m_rows.cells.constData() + m_rows.starts[std::size_t(row)];
    for (int c = 0; c < column; ++c)
        unpack(at, false);
    return unpack(at, true);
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
    if (m_rows.count() > 0 && column >= 0 && column < columnCount())
        emit dataChanged(index(0, column), index(m_rows.count() - 1, column),
                         {Qt::TextAlignmentRole});
}

QVariant QueryModel::value(int row, int column) const {
    if (row < 0 || row >= m_rows.count() || column < 0 || column >= columnCount())
        return {};
    const QVariant value = stored(row, column);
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
    return row >= 0 && row < m_rows.count() ? m_ids[std::size_t(row)] : -1;
}

int QueryModel::rowOfId(qint64 id) {
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    if (found == m_ids.end())
        return -1;
    const int row = int(found - m_ids.begin());
    return fetchUpTo(row) == row ? row : -1;
}

int QueryModel::fetchUpTo(int row) {
    while (row >= m_rows.count() && canFetchMore({}))
        fetchMore({});
    return std::min(row, m_rows.count() - 1);
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.count();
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
    return !parent.isValid() && !m_stopped && std::size_t(m_rows.count()) < m_ids.size();
}

void QueryModel::fetchMore(const QModelIndex& parent) {
    // A view may ask again while it is told of the rows just added; one batch at a time.
    if (!canFetchMore(parent) || m_fetching)
        return;
    const QScopedValueRollback guard(m_fetching, true);
    Rows batch;
    if (const std::optional<Failure> failure =
            caught([&] { batch = readBatch(m_ids, m_rows.count()); })) {
        // The view asks from a scroll or a timer, where nothing may be thrown: the rows read so
        // far stay, and no more are asked for (also while the box is up) until a reload.
        m_stopped = true;
        showFailure(*failure);
        return;
    }
    const int first = m_rows.count();
    beginInsertRows({}, first, first + batch.count() - 1);
    m_rows.append(batch);
    endInsertRows();
}

} // namespace sorteval
