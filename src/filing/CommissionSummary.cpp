/*
 * Rebuilds tmpResumen from the commissions the filter selects, inside one transaction. The rows
 * come sorted by month, game and agent, and the writer adds each one to its running tallies,
 * writing a line whenever the game or the month changes; the totals per game and of the period
 * follow at the end. The result rests on that sort order: with unsorted rows the same month and
 * game would get several lines. An amount that cannot be read as cents ends the work with its
 * explanation, before the commit.
 */
#include "filing/CommissionSummary.h"

#include "data/Database.h"
#include "data/DatabaseHelpers.h"
#include "filing/FilingRecords.h"
#include "platform/Failure.h"
#include "platform/Format.h"

#include <QSet>

#include <cmath>
#include <map>

namespace sorteval {

namespace {

// The agents and the cents of one line of the summary.
struct SummaryTally {
    // A set, so an agent with several commissions counts once in each tally. The agent counts of
    // the detail lines therefore need not add up to the count of a total.
    QSet<qint64> agents;
    qint64 cents = 0;

    void add(qint64 agent, qint64 amount) {
        agents.insert(agent);
        cents += amount;
    }
};

// The summary's lines, numbered in the order the report lists them.
class SummaryWriter {
public:
    explicit SummaryWriter(Database& db)
        : m_insert(db.prepare(QStringLiteral("INSERT INTO tmpResumen (Orden, Mes, Juego, "
                                             "Agentes, Importe, Detalle) VALUES (?, ?, ?, ?, ?, "
                                             "?)"))) {}

    void row(qint64 month, qint64 game, qint64 agent, qint64 cents) {
        // Finished lines are written before the new row is added, the game first because closing
        // the month resets m_game. Rows of month 1 game 5, month 1 game 7 and month 2 game 5 write
        // 01/005 at the second row, then 01/007 and the total of 01 at the third.
        if (month != m_month || game != m_game)
            closeGame();
        if (month != m_month)
            closeMonth();
        m_month = month;
        m_game = game;
        m_detail.add(agent, cents);
        m_monthSum.add(agent, cents);
        m_games[game].add(agent, cents);
        m_total.add(agent, cents);
    }

    // The last game and month have no following row to close them, so this must be called after
    // the last row. Without rows only the period's total is written, with zero agents and amount.
    void finish() {
        closeGame();
        closeMonth();
        for (const auto& [game, sum] : m_games)
            write(QStringLiteral("Todo el año"), Format(game, QStringLiteral("000")), sum, false);
        write(QStringLiteral("Total del período"), QString(), m_total, false);
    }

private:
    void closeGame() {
        if (m_game >= 0)
            write(Format(m_month, QStringLiteral("00")), Format(m_game, QStringLiteral("000")),
                  m_detail, true);
        m_detail = {};
    }

    void closeMonth() {
        if (m_month >= 0)
            write(Format(m_month, QStringLiteral("00")), QStringLiteral("Total del mes"),
                  m_monthSum, false);
        m_monthSum = {};
        m_game = -1;
    }

    // Cents become the amount again only here: the sums stay whole numbers. A detail row is
    // one month and one game: what the chart draws, the totals left out.
    void write(const QString& month, const QString& game, const SummaryTally& sum, bool detail) {
        m_insert.execute({++m_order, month, game, qint64(sum.agents.size()),
                          double(sum.cents) / 100, detail ? 1 : 0});
    }

    Statement m_insert;
    qint64 m_order = 0;
    qint64 m_month = -1;
    qint64 m_game = -1;
    SummaryTally m_detail;
    SummaryTally m_monthSum;
    std::map<qint64, SummaryTally> m_games;
    SummaryTally m_total;
};

} // namespace

QString buildSummaryTable(Database& db, const QString& filter) {
    Transaction work(db);
    recreateTable(db, QStringLiteral("tmpResumen"),
                  QStringLiteral("CREATE TABLE tmpResumen (Orden Integer, Mes Text(20), "
                                 "Juego Text(20), Agentes Integer, Importe Double, Detalle "
                                 "Integer)"));
    // The writer prepares its insert on construction, so it comes after the table is made.
    SummaryWriter resumen(db);
    Query rows = db.query(
        QStringLiteral("SELECT CAST(MesPago AS INTEGER) AS Mes, CAST(CodigoJuego AS INTEGER) AS "
                       "Juego, NumeroDocumento, Importe FROM Comisiones WHERE ") +
        filter + QStringLiteral(" ORDER BY Mes, Juego, NumeroDocumento"));
    while (rows.next()) {
        qint64 cents = 0;
        try {
            cents = amountInCents(rows.value(3));
        } catch (const FailureException& e) {
            return e.description() +
                   QStringLiteral(" (comisión de la CUIT %1, mes %2).")
                       .arg(Format(rows.value(2), QStringLiteral("##-########-#")),
                            Format(rows.value(0), QStringLiteral("00")));
        }
        resumen.row(rows.value(0).toLongLong(), rows.value(1).toLongLong(),
                    std::llround(rows.value(2).toDouble()), cents);
    }
    resumen.finish();
    work.commit();
    return {};
}

} // namespace sorteval
