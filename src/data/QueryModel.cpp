#include "data/QueryModel.h"

#include "app/session/Mensajes.h"
#include "data/DbError.h"

#include <QScopedValueRollback>

namespace sorteval {

namespace {

QString withoutTrailingSemicolons(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    return sql;
}

} // namespace

QueryModel::QueryModel(Database& db, QString sql, QVariantList params, QObject* parent)
    : QAbstractTableModel(parent)
    , m_db(&db) {
    setQuery(std::move(sql), std::move(params));
}

void QueryModel::setQuery(QString sql, QVariantList params) {
    m_sql = withoutTrailingSemicolons(std::move(sql));
    m_params = std::move(params);
    requery();
}

void QueryModel::requery() {
    // Read first: a failing statement leaves the model as it was.
    QStringList columns = columnsOf();
    bool more = false;
    QList<QVariantList> rows = readBatch(0, &more);
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    m_more = more;
    endResetModel();
}

QStringList QueryModel::columnsOf() const {
    const Query statement = m_db->query(m_sql, m_params);
    QStringList columns;
    for (int i = 0; i < statement.columnCount(); ++i)
        columns << statement.columnName(i);
    return columns;
}

// Each batch is its own short statement: a cursor left open between batches would keep the
// connection from dropping any table while the grid is shown.
QList<QVariantList> QueryModel::readBatch(qlonglong offset, bool* more) const {
    QVariantList params = m_params;
    params << BatchSize + 1 << offset;
    Query batch =
        m_db->query(QStringLiteral("SELECT * FROM (%1) LIMIT ? OFFSET ?").arg(m_sql), params);
    QList<QVariantList> rows;
    *more = false;
    while (batch.next()) {
        if (rows.size() == BatchSize) {
            *more = true;
            break;
        }
        QVariantList row;
        row.reserve(batch.columnCount());
        for (int i = 0; i < batch.columnCount(); ++i)
            row << batch.value(i);
        rows << row;
    }
    return rows;
}

bool QueryModel::hasRows() const {
    return !m_rows.isEmpty();
}

void QueryModel::setHeaders(const QStringList& headers) {
    m_headers = headers;
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

void QueryModel::setAlignment(int column, Qt::Alignment alignment) {
    m_alignments.insert(column, alignment);
    if (!m_rows.isEmpty() && column >= 0 && column < m_columns.size())
        emit dataChanged(index(0, column), index(int(m_rows.size()) - 1, column),
                         {Qt::TextAlignmentRole});
}

QVariant QueryModel::value(int row, int column) const {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[row][column];
}

QVariant QueryModel::value(int row, const QString& column) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return value(row, i);
    }
    return {};
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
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
    if (section < 0 || section >= m_columns.size())
        return {};
    return section < m_headers.size() ? m_headers[section] : m_columns[section];
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_more;
}

void QueryModel::fetchMore(const QModelIndex& parent) {
    // A view may ask again while it is told of the rows just added; one batch at a time.
    if (!canFetchMore(parent) || m_fetching)
        return;
    const QScopedValueRollback guard(m_fetching, true);
    bool more = false;
    QList<QVariantList> rows;
    try {
        rows = readBatch(m_rows.size(), &more);
    } catch (const DbError& error) {
        // The view asks from a scroll or a timer, where nothing may be thrown: the rows read so
        // far stay, and no more are asked for (also while the box is up) until a requery.
        m_more = false;
        MensajeError(errorText(error));
        return;
    }
    if (rows.isEmpty()) {
        m_more = false;
        return;
    }
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows += rows;
    m_more = more;
    endInsertRows();
}

} // namespace sorteval
