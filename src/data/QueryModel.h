#pragma once

#include "data/Database.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace sorteval {

// Read-only rows of a SELECT for the grids. Fetches rows in batches as the view scrolls, so a
// large table is never loaded whole. A batch that cannot be read is shown in the error box and
// ends the fetching; the rows already read stay. Construction and requery() throw DbError.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read at construction and at each fetchMore().
    static constexpr int BatchSize = 256;

    QueryModel(Database& db, QString sql, QVariantList params = {}, QObject* parent = nullptr);

    void setQuery(QString sql, QVariantList params = {});
    // Runs the statement again (the rows may have changed).
    void requery();
    bool hasRows() const;
    void setHeaders(const QStringList& headers);
    void setAlignment(int column, Qt::Alignment alignment);
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QStringList columnsOf() const;
    QList<QVariantList> readBatch(qlonglong offset, bool* more) const;

    Database* m_db;
    QString m_sql;
    QVariantList m_params;
    QStringList m_columns;
    QStringList m_headers;
    QHash<int, Qt::Alignment> m_alignments;
    QList<QVariantList> m_rows;
    bool m_more = false;
    bool m_fetching = false;
};

} // namespace sorteval
