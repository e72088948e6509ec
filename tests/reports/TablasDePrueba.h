#pragma once

#include "data/Connections.h"
#include "data/Database.h"
#include "platform/Clock.h"
#include "reports/SystemTables.h"

#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

namespace sorteval::test {

// An installation whose tables file gets the tables a test makes, a recording user and a
// fixed day.
class TablasDePrueba : public ::testing::Test {
protected:
    TablasDePrueba() { installClock(&day); }
    ~TablasDePrueba() override { installClock(nullptr); }

    // A reference table of the usual shape with these rows.
    static void creoTabla(const QString& name, const QList<QVariantList>& rows) {
        creoTabla(name, QStringLiteral("Codigo Double PRIMARY KEY, Descripcion Text(250)"), rows);
    }
    static void creoTabla(const QString& name, const QString& columns,
                          const QList<QVariantList>& rows) {
        Database& tables = TablesDatabase();
        tables.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns));
        for (const QVariantList& row : rows) {
            QStringList marks(row.size(), QStringLiteral("?"));
            tables.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(u',')),
                           row);
        }
    }
    // Rows 1 to count, described "FILA n".
    static QList<QVariantList> filas(int count) {
        QList<QVariantList> rows;
        for (int n = 1; n <= count; ++n)
            rows << QVariantList{n, QStringLiteral("Fila %1").arg(n)};
        return rows;
    }
    // The grid of the tables window on a listed table.
    static TableGrid grilla(const QString& tabla) {
        return {tabla,
                {{QStringLiteral("Código"), QStringLiteral("Codigo")},
                 {QStringLiteral("Descripción"), QStringLiteral("Descripcion")}}};
    }

    TestInstallation inst;
    RecordingInteraction ui;
    FixedClock day{QDateTime(QDate(2025, 3, 14), QTime(10, 30))};
};

} // namespace sorteval::test
