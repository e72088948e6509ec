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
        if (e.number() != DbErrorNumber::TableExists)
            throw;
        db.execute(QStringLiteral("DROP TABLE ") + table);
        db.execute(create);
    }
    unit.commit();
}

void CopioEstructura(const QString& source, const QString& target) {
    Database& db = LocalDatabase();
    try {
        // Each field with its type and its default, so that the copy takes rows as the source
        // does and the engine can move them between the two as they are.
        QStringList fields;
        Query columns = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(source));
        while (columns.next()) {
            QString field = columns.value(QStringLiteral("name")).toString() + u' ' +
                            columns.value(QStringLiteral("type")).toString();
            const QVariant byDefault = columns.value(QStringLiteral("dflt_value"));
            if (!byDefault.isNull())
                field += QStringLiteral(" DEFAULT ") + byDefault.toString();
            fields << field;
        }
        if (fields.isEmpty())
            return;
        const QString create =
            QStringLiteral("CREATE TABLE %1 (%2)").arg(target, fields.join(QStringLiteral(", ")));
        recreateTable(db, target, create);
    } catch (const DbError&) {
        // Callers find the table missing when they use it.
    }
}

} // namespace sorteval
