/*
 * Compares a filing already written with the period's present rows and stores the outcome in
 * tmpDiferencias. The check reads the file and hands its lines to Comparison, which keeps a cursor
 * on the database rows in the same CUIT order and advances whichever side is behind. Agents come
 * first, then commissions grouped by agent, and DifferenceTable inserts what differs. Rows go in
 * while the check is still reading, before its verdict is known, so it all runs in one
 * transaction, committed after the file is accepted and finish() has drained both sides.
 */
#include "filing/FilingComparison.h"

#include "data/Database.h"
#include "data/DatabaseHelpers.h"
#include "filing/FilingCheck.h"
#include "filing/FilingRecords.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "session/SessionContext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

namespace sorteval {

namespace {

using FilingLayout::RecordField;

// The faults of a refused file that its refusal names; the rest are counted.
constexpr int FaultsTold = 10;

// Added means present in the period and absent from the filing, removed the reverse. The labels go
// into Cambio, Text(20), where the longest, "Comisión modificada", takes 19 characters.
const QString SubjectAdded = QStringLiteral("Sujeto agregado");
const QString SubjectRemoved = QStringLiteral("Sujeto eliminado");
const QString SubjectChanged = QStringLiteral("Sujeto modificado");
const QString CommissionAdded = QStringLiteral("Comisión agregada");
const QString CommissionRemoved = QStringLiteral("Comisión eliminada");
const QString CommissionChanged = QStringLiteral("Comisión modificada");
const QString Total = QStringLiteral("Total");

// Record positions count from 1 and QString counts from 0: a field from 3 of width 30 is
// characters 2 to 31.
QString fieldOf(const QString& record, const RecordField& field) {
    return record.mid(field.from - 1, field.width);
}

// A field as the listing shows it: without the blanks that fill it.
QString shownField(const QString& record, const RecordField& field) {
    QString text = fieldOf(record, field);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString cuitText(const QString& digits) {
    return digits.left(2) + u'-' + digits.mid(2, 8) + u'-' + digits.right(1);
}

QString countText(qint64 count) {
    return Format(double(count), QStringLiteral("#,##0"));
}

// Cents as an amount with the regional separators, exactly, whatever their size.
QString centsText(qint64 cents) {
    // The sign is taken off first and put back as text, since dividing -5 by 100 gives 0 and would
    // lose it: -5 cents becomes whole 0, rest 05 and a leading minus.
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    const int rest = int((cents < 0 ? -cents : cents) % 100);
    return (cents < 0 ? QStringLiteral("-") : QString()) + countText(whole) +
           regionalLocale().decimalPoint() + QStringLiteral("%1").arg(rest, 2, 10, QChar(u'0'));
}

QString signedCount(qint64 count) {
    return (count > 0 ? QStringLiteral("+") : QString()) + countText(count);
}

QString signedCents(qint64 cents) {
    return (cents > 0 ? QStringLiteral("+") : QString()) + centsText(cents);
}

// One row of the table, already as text. The members follow the order of differences::Columns and
// are filled by position below, so both orders have to change together; what does not apply stays
// empty.
struct Difference {
    QString change;
    QString cuit;
    QString month;
    QString game;
    QString field;
    QString filed;
    QString current;
    QString difference;
};

class DifferenceTable {
public:
    // The insert is prepared here, so the table must already exist. Its nine placeholders are
    // Orden and the eight names of differences::Columns, and execute() binds in that same order.
    explicit DifferenceTable(Database& db)
        : m_insert(db.prepare(QStringLiteral("INSERT INTO ") + QLatin1String(differences::Table) +
                              QStringLiteral(" (Orden, ") + QLatin1String(differences::Columns) +
                              QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {}

    void add(const Difference& d) {
        m_insert.execute({++m_order, d.change, d.cuit, d.month, d.game, d.field, d.filed, d.current,
                          d.difference});
        // Totals are written even when both sides agree, so counting them would report changes
        // where there are none.
        if (d.change != Total)
            ++m_changes;
    }
    qint64 changes() const { return m_changes; }

private:
    Statement m_insert;
    qint64 m_order = 0;
    qint64 m_changes = 0;
};

// A commission row as record 03 holds it.
struct Commission {
    QString cuit;
    QString month;
    QString game;
    qint64 cents = 0;
};

// Offsets within record 03: type 0, year 2, month 6, CUIT 8, game 19, cents 22 to 32. Filed lines
// and the writer's own output both pass through here, so the two sides meet in one form;
// 00000012345 becomes 12345 cents.
Commission commissionIn(const QString& record) {
    return {record.mid(8, 11), record.mid(6, 2), record.mid(19, 3),
            record.mid(22, 11).toLongLong()};
}

// Months and games are zero-filled to a fixed width, so comparing them as text gives numeric
// order. The amount comes last to leave equal months and games sorted by amount, which
// set_difference needs.
bool byKeyAndAmount(const Commission& a, const Commission& b) {
    return std::tie(a.month, a.game, a.cents) < std::tie(b.month, b.game, b.cents);
}

// What each side holds in all.
struct Totals {
    qint64 subjects = 0;
    qint64 commissions = 0;
    qint64 cents = 0;
};

// The period's rows, built as the writer builds records 02 and 03, read one ahead: the agents,
// then their commissions, one query at a time as the writer reads them, so the engine holds one
// sort at a time.
class CurrentRecords {
public:
    CurrentRecords(Database& db, const SessionContext& s)
        : m_db(db)
        , m_filter(s.PeriodFilter)
        , m_withMovements(s.PeriodNoMovements == QLatin1String("N"))
        , m_year(s.PeriodYear.toLatin1()) {
        // A period not marked "N" runs no query and yields nothing, so whatever was filed is then
        // reported as removed.
        if (!m_withMovements)
            return;
        m_subjects = periodSubjects(db, m_filter);
        nextSubject();
    }

    // Once the agents are all read.
    void startCommissions() {
        m_subjects = Statement();
        if (!m_withMovements)
            return;
        m_commissions = periodCommissions(m_db, m_filter);
        nextCommission();
    }

    const std::optional<QString>& subject() const { return m_subject; }
    void nextSubject() {
        // Cleared first, so the cursor is empty once the rows run out, which is how the merge
        // knows this side has ended.
        m_subject.reset();
        if (!m_withMovements || !m_subjects.next())
            return;
        // The row goes through the writer's own function, so its cleaning and fitting do not show
        // up as differences. A row that function refuses ends the comparison with its exception.
        QByteArray record;
        appendRecord02(subjectOf(m_subjects), record);
        m_subject = QString::fromLatin1(record);
        ++totals.subjects;
    }

    const std::optional<Commission>& commission() const { return m_commission; }
    void nextCommission() {
        m_commission.reset();
        if (!m_withMovements || !m_commissions.next())
            return;
        QByteArray record;
        qint64 cents = 0;
        appendRecord03(m_year, commissionOf(m_commissions), &cents, record);
        m_commission = commissionIn(QString::fromLatin1(record));
        ++totals.commissions;
        totals.cents += cents;
    }

    // The rows of the agent at the cursor: consecutive, the query is in CUIT order.
    std::vector<Commission> takeAgent(const QString& cuit) {
        std::vector<Commission> rows;
        for (; m_commission && m_commission->cuit == cuit; nextCommission())
            rows.push_back(*m_commission);
        return rows;
    }

    Totals totals;

private:
    Database& m_db;
    QString m_filter;
    bool m_withMovements;
    QByteArray m_year;
    Statement m_subjects;
    Statement m_commissions;
    std::optional<QString> m_subject;
    std::optional<Commission> m_commission;
};

// Merges the filing's records, as the check reads them, with the period's rows.
class Comparison {
public:
    Comparison(Database& db, const SessionContext& s, DifferenceTable& out)
        : m_session(s)
        , m_current(db, s)
        , m_out(out) {}

    void record(const QString& line) {
        if (!m_refusal.isEmpty())
            return;
        // Lines arrive before the whole file has been judged, so the length is tested before fixed
        // offsets are read. Record 01 needs 19 characters: type 2, CUIT 11, year 4, sequence 2.
        const QStringView type = QStringView(line).left(2);
        if (type == u"01" && line.size() >= 19)
            filedInformant(line);
        else if (type == u"02" && line.size() == FilingLayout::Record02Length)
            filedSubject(line);
        else if (type == u"03" && line.size() == FilingLayout::Record03Length)
            filedCommission(commissionIn(line));
    }

    // After the last record of a filing the check accepted.
    void finish() {
        if (!m_refusal.isEmpty())
            return;
        // A filing without commissions does not reach filedCommission(), so the agents may still
        // be open here; the last agent's rows also wait for this call, as no later CUIT comes to
        // close them.
        endSubjects();
        closeAgent();
        while (m_current.commission())
            compareAgent(m_current.commission()->cuit, {},
                         m_current.takeAgent(m_current.commission()->cuit));
        // Last, since the period's totals grow as its rows are read and are complete once both
        // queries have run out.
        writeTotals();
    }

    const QString& refusal() const { return m_refusal; }
    const QString& sequence() const { return m_sequence; }

private:
    void filedInformant(const QString& line) {
        const QString cuit = line.mid(2, 11);
        const QString year = line.mid(13, 4);
        // Kept for the result and not compared, so any sequence of the same informant and year is
        // accepted.
        m_sequence = line.mid(17, 2);
        if (cuit != m_session.informantCuitDigits() || year != m_session.PeriodYear)
            m_refusal = QStringLiteral("es la presentación de la CUIT %1 del período %2, no la "
                                       "del período elegido (CUIT %3, período %4).")
                            .arg(cuitText(cuit), year, cuitText(m_session.informantCuitDigits()),
                                 m_session.PeriodYear);
    }

    // One step of the merge. Both sides rise by CUIT, and eleven digits compare as text as they do
    // as numbers. With 20111111112 and 20333333334 in the period and 20222222223 filed, the first
    // is written as added, the filed one as removed, and 20333333334 waits at the cursor.
    void filedSubject(const QString& filed) {
        ++m_filed.subjects;
        const QString cuit = fieldOf(filed, FilingLayout::Record02Cuit);
        while (m_current.subject() &&
               fieldOf(*m_current.subject(), FilingLayout::Record02Cuit) < cuit)
            subjectAdded();
        if (m_current.subject() &&
            fieldOf(*m_current.subject(), FilingLayout::Record02Cuit) == cuit) {
            compareSubject(filed, *m_current.subject());
            m_current.nextSubject();
        } else {
            m_out.add({SubjectRemoved,
                       cuitText(cuit),
                       {},
                       {},
                       {},
                       shownField(filed, FilingLayout::Record02Texts[0]),
                       {},
                       {}});
        }
    }

    void subjectAdded() {
        // A reference into the cursor: the row has to be written before nextSubject() replaces it.
        const QString& current = *m_current.subject();
        m_out.add({SubjectAdded,
                   cuitText(fieldOf(current, FilingLayout::Record02Cuit)),
                   {},
                   {},
                   {},
                   {},
                   shownField(current, FilingLayout::Record02Texts[0]),
                   {}});
        m_current.nextSubject();
    }

    void compareSubject(const QString& filed, const QString& current) {
        const QString cuit = cuitText(fieldOf(filed, FilingLayout::Record02Cuit));
        const auto compare = [&](const RecordField& field) {
            if (fieldOf(filed, field) == fieldOf(current, field))
                return;
            QString name = QString::fromUtf8(field.name);
            name[0] = name[0].toUpper();
            m_out.add({SubjectChanged,
                       cuit,
                       {},
                       {},
                       name,
                       shownField(filed, field),
                       shownField(current, field),
                       {}});
        };
        // The CUIT needs no comparison, as it is what paired the two records.
        for (const RecordField& field : FilingLayout::Record02Texts)
            compare(field);
        compare(FilingLayout::Record02Province);
    }

    void endSubjects() {
        // Reached from commissions and again from finish(), it acts the first time only. Agents
        // still at the cursor lie beyond the last one filed, so they are additions, and they must
        // be read out before startCommissions() drops their query.
        if (std::exchange(m_subjectsEnded, true))
            return;
        while (m_current.subject())
            subjectAdded();
        m_current.startCommissions();
    }

    // Rows are held until the CUIT changes, because pairing needs an agent's amounts together. On
    // the first row m_agent is empty, so closeAgent() does nothing.
    void filedCommission(const Commission& filed) {
        endSubjects();
        ++m_filed.commissions;
        m_filed.cents += filed.cents;
        if (filed.cuit != m_agent)
            closeAgent();
        m_agent = filed.cuit;
        m_filedRows.push_back(filed);
    }

    void closeAgent() {
        if (m_agent.isEmpty())
            return;
        while (m_current.commission() && m_current.commission()->cuit < m_agent)
            compareAgent(m_current.commission()->cuit, {},
                         m_current.takeAgent(m_current.commission()->cuit));
        // The exchange hands the filed rows over and leaves the list empty for the next agent. If
        // the period has no rows for this CUIT, takeAgent() returns none and all that was filed
        // counts as removed.
        compareAgent(m_agent, std::exchange(m_filedRows, {}), m_current.takeAgent(m_agent));
        m_agent.clear();
    }

    // One agent's rows of both sides, by month and game: equal amounts match first, the rest of
    // a month and game pair up as changed, and what is left over was added or removed.
    void compareAgent(const QString& cuit, std::vector<Commission> filed,
                      std::vector<Commission> current) {
        // The query orders by CUIT and month, not by game or amount, so both sides are sorted
        // before they are walked in step.
        std::sort(filed.begin(), filed.end(), byKeyAndAmount);
        std::sort(current.begin(), current.end(), byKeyAndAmount);
        auto f = filed.begin();
        auto c = current.begin();
        while (f != filed.end() || c != current.end()) {
            // The smaller front row sets the month and game to handle. With month 03 next in the
            // filing and 02 in the period, 02 is taken and the filed amounts stay empty this
            // round. The side that gave the key advances, so the walk ends.
            const Commission& key =
                f != filed.end() && (c == current.end() || byKeyAndAmount(*f, *c)) ? *f : *c;
            std::vector<qint64> filedAmounts;
            std::vector<qint64> currentAmounts;
            for (; f != filed.end() && f->month == key.month && f->game == key.game; ++f)
                filedAmounts.push_back(f->cents);
            for (; c != current.end() && c->month == key.month && c->game == key.game; ++c)
                currentAmounts.push_back(c->cents);
            compareAmounts(cuit, key, filedAmounts, currentAmounts);
        }
    }

    void compareAmounts(const QString& cuit, const Commission& key,
                        const std::vector<qint64>& filed, const std::vector<qint64>& current) {
        // Repeated amounts count one by one: filed 100, 100, 250 against current 100, 300 leaves
        // gone 100, 250 and come 300. The first pair is written as changed from 1.00 to 3.00,
        // +2.00, and 250 as removed. Both inputs must be in ascending order.
        std::vector<qint64> gone;
        std::vector<qint64> come;
        std::set_difference(filed.begin(), filed.end(), current.begin(), current.end(),
                            std::back_inserter(gone));
        std::set_difference(current.begin(), current.end(), filed.begin(), filed.end(),
                            std::back_inserter(come));
        const Difference base{
            {}, cuitText(cuit), key.month, key.game, QStringLiteral("Importe"), {}, {}, {}};
        const size_t paired = std::min(gone.size(), come.size());
        for (size_t i = 0; i < std::max(gone.size(), come.size()); ++i) {
            Difference d = base;
            if (i < paired) {
                d.change = CommissionChanged;
                d.filed = centsText(gone[i]);
                d.current = centsText(come[i]);
                d.difference = signedCents(come[i] - gone[i]);
            } else if (i < gone.size()) {
                d.change = CommissionRemoved;
                d.filed = centsText(gone[i]);
            } else {
                d.change = CommissionAdded;
                d.current = centsText(come[i]);
            }
            m_out.add(d);
        }
    }

    // The difference is current less filed, so a negative number means the period now holds less.
    void writeTotals() {
        const Totals& now = m_current.totals;
        const auto total = [&](const char* what, QString filed, QString current, QString change) {
            m_out.add({Total,
                       {},
                       {},
                       {},
                       QString::fromUtf8(what),
                       std::move(filed),
                       std::move(current),
                       std::move(change)});
        };
        total("Sujetos informados", countText(m_filed.subjects), countText(now.subjects),
              signedCount(now.subjects - m_filed.subjects));
        total("Registros de comisiones", countText(m_filed.commissions), countText(now.commissions),
              signedCount(now.commissions - m_filed.commissions));
        total("Importe total", centsText(m_filed.cents), centsText(now.cents),
              signedCents(now.cents - m_filed.cents));
    }

    const SessionContext& m_session;
    CurrentRecords m_current;
    DifferenceTable& m_out;
    QString m_refusal;
    QString m_sequence;
    Totals m_filed;
    bool m_subjectsEnded = false;
    // The agent whose filed rows are gathered in m_filedRows; empty while none is open.
    QString m_agent;
    std::vector<Commission> m_filedRows;
};

// What follows "El archivo <path> " when the check refuses it.
QString faultsText(const CheckedFiling& checked) {
    if (checked.unreadable)
        return QStringLiteral("no se puede leer: ") + checked.unreadable->text();
    if (!checked.packageFault.isEmpty())
        return QStringLiteral("no es un paquete correcto: ") + checked.packageFault;
    QStringList lines{QStringLiteral("no es una presentación correcta:")};
    for (qsizetype i = 0; i < checked.faults.size() && i < FaultsTold; ++i)
        lines << faultText(checked.faults[i]);
    // With 25 faults, ten are named and the last line tells of 15 more.
    if (checked.faults.size() > FaultsTold)
        lines << QStringLiteral("(y %1 faltas más)").arg(checked.faults.size() - FaultsTold);
    return lines.join(u'\n');
}

} // namespace

FilingComparison buildDifferencesTable(Database& db, const QString& path) {
    const QString table = QLatin1String(differences::Table);
    FilingComparison result;
    result.fileName = QFileInfo(path).fileName();
    // Opened before the old table is replaced, so leaving without commit() keeps that table. Being
    // declared first, it is also destroyed last, after the statements prepared below.
    Transaction work(db);
    recreateTable(db, table,
                  QStringLiteral("CREATE TABLE ") + table +
                      QStringLiteral(" (Orden Integer, Cambio Text(20), CUIT Text(13), Mes "
                                     "Text(2), Juego Text(3), Campo Text(30), Presentado "
                                     "Text(60), Actual Text(60), Diferencia Text(30))"));
    DifferenceTable out(db);
    Comparison comparison(db, session(), out);
    const CheckedFiling checked =
        checkFilingOrPackage(path, [&comparison](const QString& line) { comparison.record(line); });
    const QString refusal = !checked.correct() ? faultsText(checked) : comparison.refusal();
    if (!refusal.isEmpty()) {
        result.refusal =
            QStringLiteral("El archivo %1 %2").arg(QDir::toNativeSeparators(path), refusal);
        return result;
    }
    // Rows of the period that lie past the end of the filing are added here, so it must come
    // before commit() and before changes() is read.
    comparison.finish();
    work.commit();
    result.sequence = comparison.sequence();
    result.changes = out.changes();
    return result;
}

} // namespace sorteval
