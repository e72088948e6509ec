/*
 * Small helpers over the query layer: tests for no rows and for blank values, the texts of a list,
 * and the remaking of a table.
 */
#include "data/DatabaseHelpers.h"

#include "data/Connections.h"

namespace sorteval {

bool SinRegistros(Query& rows) {
    return !rows.hasRows();
}

bool EstaVacio(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    const QString text = value.toString();
    // An empty text never enters the loop and counts as blank; a tab does not, since only the
    // space is skipped.
    for (QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

QStringList comboItems(const QString& select) {
    QStringList items;
    Query rows = TablesDatabase().query(select);
    while (rows.next()) {
        if (rows.columnCount() < 2)
            items << rows.value(0).toString();
        else
            items << rows.value(0).toString() + u'-' + rows.value(1).toString();
    }
    return items;
}

void recreateTable(Database& db, const QString& table, const QString& create) {
    Transaction unit(db);
    try {
        db.execute(create);
    } catch (const DbError& e) {
        // Only a name already taken leads to the drop and the second run; any other failure leaves
        // before commit().
        if (e.number() != DbErrorNumber::TableExists)
            throw;
        db.execute(QStringLiteral("DROP TABLE ") + table);
        db.execute(create);
    }
    unit.commit();
}

} // namespace sorteval
