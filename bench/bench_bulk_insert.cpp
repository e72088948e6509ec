// Times commission rows stored in one transaction through the adapter's reusable statement
// against the sqlcipher shell's .import of the same rows into the same kind of encrypted file:
// bench_bulk_insert [rows] [rounds]. Each round runs both sides once, in alternating order, each
// on a fresh DALMOR.MDB made by the program's own creation. The shell comes from the Debian
// package sqlcipher and is looked up on PATH when the bench runs; without it only the adapter is
// timed.

#include "data/Schema.h"
#include "session/Config.h"
#include "session/SessionContext.h"

#include "Medicion.h"
#include "PeriodoGrande.h"
#include "SqlcipherShell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace sorteval {
namespace {

const QString Password = QStringLiteral("BenchPassword");
constexpr double Informant = 30712345671.0;
constexpr qint64 Subjects = 100'000;

using bench::median;
using bench::out;

struct CommissionRow {
    int month;
    double document;
    int game;
    double amount;
};

// A period of 100,000 agents paid in every month, over 50 games.
std::vector<CommissionRow> commissionRows(qint64 count) {
    std::vector<CommissionRow> rows;
    rows.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i)
        rows.push_back({int(1 + (i / Subjects) % 12), 20000000000.0 + double(i % Subjects) * 7,
                        int(1 + i % 50), 1 + double(i % 100000) / 100.0});
    return rows;
}

QString monthText(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
}

void append(QByteArray& line, double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, end - digits);
}

// The rows as the shell's csv mode reads them, in the table's column order.
void writeCsv(const QString& path, const std::vector<CommissionRow>& rows) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray line;
    for (const CommissionRow& row : rows) {
        line.clear();
        append(line, Informant);
        line.append(",2024,");
        line.append(monthText(row.month).toLatin1());
        line.append(',');
        append(line, row.document);
        line.append(',');
        append(line, row.game);
        line.append(',');
        append(line, row.amount);
        line.append('\n');
        file.write(line);
    }
}

// Opening (with its key derivation) and the commit are timed too, as the shell's run has them.
double adapterSeconds(const QString& path, const std::vector<CommissionRow>& rows) {
    QString months[13];
    for (int m = 1; m <= 12; ++m)
        months[m] = monthText(m);
    const QString period = QStringLiteral("2024");
    QElapsedTimer timer;
    timer.start();
    Database db = AbroBase(path);
    Transaction unit(db);
    Statement insert = db.prepare(
        QStringLiteral("Insert Into Comisiones (CUIT, Periodo, MesPago, NumeroDocumento, "
                       "CodigoJuego, Importe) Values (?, ?, ?, ?, ?, ?)"));
    for (const CommissionRow& row : rows)
        insert.execute({Informant, period, months[row.month], row.document, row.game, row.amount});
    unit.commit();
    insert = Statement();
    db.close();
    return timer.nsecsElapsed() / 1e9;
}

// What both files must agree on for the two timings to be of the same work.
QString contentsOf(const QString& path) {
    Database db = AbroBase(path);
    return db
        .scalar(QStringLiteral(
            "SELECT count(*) || ' rows, ' || total(Importe) || ' ' || total(NumeroDocumento) || "
            "' ' || total(CodigoJuego) || ' ' || group_concat(DISTINCT MesPago || Periodo || "
            "CUIT) || ' ' || sum(typeof(Importe) = 'real' AND typeof(MesPago) = 'text') "
            "FROM Comisiones"))
        .toString();
}

QString rate(qint64 rows, double seconds) {
    return QStringLiteral("%1 s (%2 rows/s)")
        .arg(seconds, 0, 'f', 3)
        .arg(qint64(double(rows) / seconds));
}

int run(qint64 count, int rounds) {
    QTemporaryDir dir;
    installConfig(Config::fromValues(Password, QString(), dir.path() + QStringLiteral("/w/")));
    session().InformantCuit = Informant;
    const std::vector<CommissionRow> rows = commissionRows(count);
    const QString csv = dir.filePath(QStringLiteral("comisiones.csv"));
    writeCsv(csv, rows);
    const QString shell = bench::sqlcipherShell();
    out() << count << " commission rows, " << rounds << " rounds; library SQLite "
          << sqlite3_libversion() << Qt::endl;
    if (shell.isEmpty())
        out() << "the sqlcipher shell is not on PATH (Debian package sqlcipher): only the "
                 "adapter runs"
              << Qt::endl;

    std::vector<double> adapter;
    std::vector<double> imported;
    const QString ours = dir.filePath(QStringLiteral("adapter"));
    const QString theirs = dir.filePath(QStringLiteral("shell"));
    for (int round = 0; round < rounds; ++round) {
        const auto runAdapter = [&] {
            adapter.push_back(adapterSeconds(BaseNueva(ours), rows));
            out() << "round " << round + 1 << " adapter: " << rate(count, adapter.back())
                  << Qt::endl;
        };
        const auto runShell = [&] {
            imported.push_back(bench::shellImportSeconds(shell, BaseNueva(theirs), Password, csv,
                                                         QStringLiteral("Comisiones")));
            out() << "round " << round + 1 << " shell:   " << rate(count, imported.back())
                  << Qt::endl;
        };
        if (shell.isEmpty()) {
            runAdapter();
        } else if (round % 2 == 0) {
            runAdapter();
            runShell();
        } else {
            runShell();
            runAdapter();
        }
    }
    const QString stored = contentsOf(ours + QStringLiteral("/DALMOR.MDB"));
    out() << "adapter median: " << rate(count, median(adapter)) << "; stored " << stored
          << Qt::endl;
    if (shell.isEmpty())
        return 0;
    const QString shellStored = contentsOf(theirs + QStringLiteral("/DALMOR.MDB"));
    out() << "shell median:   " << rate(count, median(imported)) << "; stored " << shellStored
          << Qt::endl;
    out() << "adapter / shell: " << QString::number(median(adapter) / median(imported), 'f', 2)
          << "x (goal: at most 1.2x)" << Qt::endl;
    if (stored != shellStored) {
        out() << "the two files hold different rows" << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    using sorteval::bench::numberArgument;
    QCoreApplication app(argc, argv);
    return sorteval::run(numberArgument(1, 1'000'000),
                         int(std::max<qint64>(numberArgument(2, 5), 1)));
}
