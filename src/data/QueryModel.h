#pragma once

#include "data/Database.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>

namespace sorteval {

// Read-only rows of a SELECT for the grids. Fetches rows in batches as the view scrolls, so a
// large table is never loaded whole.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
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
};

} // namespace sorteval
