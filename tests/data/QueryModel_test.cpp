/*
 * Tests the table model behind the grids on a real database in a temporary folder. A model runs
 * its GridQuery when built, reload or setQuery run it again, and rows then arrive in batches
 * through fetchMore, fetchUpTo or a search. The tests check that the rows and their order stay
 * those of the last run while the table changes underneath, and that sorting and column masks
 * agree with the engine's. Failures must leave the model as it was. QAbstractItemModelTester often
 * runs alongside and fetches rows itself, so where it is attached affects the row counts.
 */
#include "data/QueryModel.h"

#include "data/DbError.h"

#include "support/RecordingInteraction.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace sorteval;

namespace {

class QueryModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::create(dir.filePath(QStringLiteral("grilla.mdb")),
                              QStringLiteral(";PWD=ClaveDeGrilla"));
        db.execute(QStringLiteral("CREATE TABLE t (n Double, s Text(10))"));
    }

    // Adds rows numbered from 1 on each call, in one transaction so that thousands of inserts need
    // a single commit. The largest text used, "fila 10000", is exactly the ten characters that
    // column s allows.
    void fill(int rows) {
        Transaction unit(db);
        for (int i = 1; i <= rows; ++i)
            db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"),
                       {double(i), QStringLiteral("fila %1").arg(i)});
        unit.commit();
    }

    // The two empty members are the filter and its parameters. Passing {} as the order leaves the
    // query unordered.
    static GridQuery ofT(QStringList orderBy = {QStringLiteral("n")}) {
        return {QStringLiteral("t"),
                {{QStringLiteral("n")}, {QStringLiteral("s")}},
                {},
                {},
                std::move(orderBy)};
    }

    // Declared before db, so it is destroyed after it: the database closes before its folder is
    // deleted.
    QTemporaryDir dir;
    Database db;
};

} // namespace

TEST_F(QueryModelTest, ReadsALargeTableInBatchesOnly) {
    fill(10000);
    QueryModel model(db, ofT());
    EXPECT_EQ(model.rowCount(), QueryModel::BatchSize);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * QueryModel::BatchSize);
    // Rows count from 0 and n from 1, so the first row of the second batch holds BatchSize + 1; a
    // repeated or skipped row at the seam would show here.
    EXPECT_EQ(model.value(QueryModel::BatchSize, 0).toDouble(), QueryModel::BatchSize + 1);

    // Attached only after the exact counts above, because the tester fetches a batch of its own.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 10000);
    // Columns can also be asked for by name, whatever the case: "S" finds s.
    EXPECT_EQ(model.value(9999, QStringLiteral("S")).toString(), QStringLiteral("fila 10000"));
}

TEST_F(QueryModelTest, AnOpenGridDoesNotHoldTheConnection) {
    fill(QueryModel::BatchSize * 2);
    db.execute(QStringLiteral("CREATE TABLE otra (a Double)"));
    QueryModel model(db, ofT({}));
    ASSERT_TRUE(model.canFetchMore({}));
    // The drop is the probe: a select left unfinished by the model would block it, even though the
    // grid still has rows to read.
    EXPECT_NO_THROW(db.execute(QStringLiteral("DROP TABLE otra")));
    model.fetchMore({});
    EXPECT_NO_THROW(db.execute(QStringLiteral("CREATE TABLE otra (a Double)")));
    EXPECT_NO_THROW(db.execute(QStringLiteral("DROP TABLE otra")));
}

// The grid is open on rows still to read when the table goes; the user scrolls on.
TEST_F(QueryModelTest, ATableGoneWhileRowsRemainIsReportedOnceAndTheGridStaysUsable) {
    const QString gone[] = {QStringLiteral("DROP TABLE t"),
                            QStringLiteral("ALTER TABLE t RENAME TO u")};
    for (const QString& statement : gone) {
        SCOPED_TRACE(statement.toStdString());
        // Each round needs a table t of its own: the previous one dropped it or left it renamed as
        // u.
        db.execute(QStringLiteral("DROP TABLE IF EXISTS u"));
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t (n Double, s Text(10))"));
        fill(QueryModel::BatchSize * 2);
        QueryModel model(db, ofT());
        // Records the message boxes, so it has to exist before the first fetch that fails.
        test::RecordingInteraction ui;
        ASSERT_TRUE(model.canFetchMore({}));
        const int shown = model.rowCount();
        db.execute(statement);

        // The tester fetches as a view does, and checks the model after the failure.
        std::optional<QAbstractItemModelTester> tester;
        EXPECT_NO_THROW(
            tester.emplace(&model, QAbstractItemModelTester::FailureReportingMode::Fatal));
        EXPECT_NO_THROW(model.fetchMore({}));
        // Both the tester and the explicit call ask for rows after the table has gone, yet only
        // the first failure may raise a box.
        ASSERT_EQ(ui.boxes().size(), 1);
        EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
        EXPECT_EQ(ui.last().text,
                  QStringLiteral("No se encuentra la tabla o consulta de entrada 't'. Compruebe "
                                 "que existe y que su nombre está escrito correctamente. "
                                 "(3,078)"));
        // Having no more rows to offer is what stops a view from asking again and again; the rows
        // already read stay, so the last one shown still holds its own number.
        EXPECT_FALSE(model.canFetchMore({}));
        EXPECT_EQ(model.rowCount(), shown);
        EXPECT_EQ(model.value(shown - 1, 0).toDouble(), shown);
    }
}

TEST_F(QueryModelTest, RequeryShowsChangedRowsAndEmptyResultsKeepTheirColumns) {
    QueryModel model(db, {QStringLiteral("t"),
                          {{QStringLiteral("n"), QStringLiteral("Numero")},
                           {QStringLiteral("s"), QStringLiteral("Texto")}},
                          QStringLiteral("n > ?"),
                          {1}});
    // The tester can stay attached through the resets here because the rows fit in one batch and
    // it finds nothing to fetch during them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(model.hasRows());
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_FALSE(model.canFetchMore({}));

    fill(3);
    model.reload();
    EXPECT_TRUE(model.hasRows());
    // Of the rows 1, 2 and 3 the filter n > 1 leaves two, and the first of them holds 2.
    EXPECT_EQ(model.rowCount(), 2);
    // A column given a heading is found by that heading, again whatever the case.
    EXPECT_EQ(model.value(0, QStringLiteral("numero")).toDouble(), 2.0);
    // An unknown column or a row past the end gives an invalid value instead of an error.
    EXPECT_FALSE(model.value(0, QStringLiteral("nada")).isValid());
    EXPECT_FALSE(model.value(5, 0).isValid());

    model.setQuery({QStringLiteral("t"),
                    {{QStringLiteral("s")}},
                    QStringLiteral("s = ?"),
                    {QStringLiteral("fila 1")}});
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.rowCount(), 1);

    // A query that cannot run leaves the model on the one it had.
    EXPECT_THROW(model.setQuery({QStringLiteral("nada"), {{QStringLiteral("s")}}}), DbError);
    EXPECT_EQ(model.value(0, 0).toString(), QStringLiteral("fila 1"));
    // Running again shows that the earlier query itself was kept, with its parameter, and not just
    // its rows.
    model.reload();
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(QueryModelTest, ShowsHeadersAndColumnAlignment) {
    fill(1);
    QueryModel model(db, ofT());
    // Without a heading of its own a column shows its field name.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("s"));
    model.setHeaders({QStringLiteral("Número"), QStringLiteral("Descripción")});
    model.setAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Número"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    // A column with no alignment set returns no value, which leaves the choice to the view.
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("fila 1"));
}

// Batches are read by position from the run of the last reload: rows written since then wait
// for the next one, which finds each row where the new order puts it.
TEST_F(QueryModelTest, BatchesFollowTheLastRunAndARequeryFindsARowAgain) {
    fill(3 * QueryModel::BatchSize);
    QueryModel model(db, ofT());
    // Sorts before all the others. Were the second batch read by offset from the live table, the
    // rows would shift by one and row BatchSize would repeat the number BatchSize instead of
    // showing the next.
    db.execute(QStringLiteral("INSERT INTO t VALUES (0, 'primera')"));
    model.fetchMore({});
    ASSERT_EQ(model.rowCount(), 2 * QueryModel::BatchSize);
    EXPECT_EQ(model.value(QueryModel::BatchSize, 0).toDouble(), QueryModel::BatchSize + 1);
    // The tester fetches from inside the reset signal, which it then counts as a change made
    // during the reset: it checks the model between requeries.
    std::optional<QAbstractItemModelTester> tester;
    tester.emplace(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    const int last = 3 * QueryModel::BatchSize - 1;
    // Fetches as far as the last row and remembers its identity, which outlives the reload while
    // its position does not.
    const qint64 id = model.rowIdAt(model.fetchUpTo(last));
    EXPECT_EQ(model.value(last, 1).toString(), QStringLiteral("fila %1").arg(last + 1));
    tester.reset();
    model.reload();
    EXPECT_EQ(model.rowCount(), QueryModel::BatchSize);
    tester.emplace(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.value(0, 1).toString(), QStringLiteral("primera"));
    // The new first row pushes this one down by one place. Only the first batch was read by the
    // reload, so the row found must have been fetched before its text can be read below.
    EXPECT_EQ(model.rowOfId(id), last + 1);
    EXPECT_EQ(model.value(last + 1, 1).toString(), QStringLiteral("fila %1").arg(last + 1));

    db.execute(QStringLiteral("DELETE FROM t WHERE rowid = ?"), {id});
    tester.reset();
    model.reload();
    EXPECT_EQ(model.rowOfId(id), -1);
    // A target beyond the end stops at the last row: one row was added and one deleted, so the
    // last position is the same as at the start.
    EXPECT_EQ(model.fetchUpTo(10 * QueryModel::BatchSize), last);
    EXPECT_EQ(model.rowIdAt(last + 1), -1);
}

// The grids once had the engine format their columns; the model shows the same texts.
TEST_F(QueryModelTest, MaskedColumnsShowWhatTheEngineFormatShowed) {
    // Without a declared type the column keeps numbers and texts as they were bound, so each mask
    // meets both kinds.
    db.execute(QStringLiteral("CREATE TABLE v (x)"));
    const QVariant stored[] = {QVariant(20123456786.0),
                               QVariant(3345678901.0),
                               QVariant(7.0),
                               QVariant(qlonglong(12)),
                               QVariant(2024.0),
                               QVariant(1234.5),
                               QVariant(0.005),
                               QVariant(-3.456),
                               QVariant(QStringLiteral("07")),
                               QVariant(QStringLiteral("2024")),
                               QVariant(QStringLiteral("x1")),
                               QVariant(QString()),
                               QVariant()};
    for (const QVariant& value : stored)
        db.execute(QStringLiteral("INSERT INTO v VALUES (?)"), {value});
    for (const QString& mask :
         {QStringLiteral("00000000000"), QStringLiteral("00"), QStringLiteral("000"),
          QStringLiteral("0000"), QStringLiteral("#0.00")}) {
        SCOPED_TRACE(mask.toStdString());
        const QueryModel model(db, {QStringLiteral("v"),
                                    {{QStringLiteral("x"), QStringLiteral("Valor"), mask}},
                                    {},
                                    {},
                                    {QStringLiteral("rowid")}});
        ASSERT_EQ(model.rowCount(), int(std::size(stored)));
        for (int r = 0; r < model.rowCount(); ++r) {
            // The engine's own Format supplies the expected text, so none is spelled out here.
            // Rows were inserted in order into a new table, hence row r of the model is rowid r +
            // 1.
            const QVariant engine = db.scalar(
                QStringLiteral("SELECT Format(x, ?) FROM v WHERE rowid = ?"), {mask, r + 1});
            EXPECT_EQ(model.data(model.index(r, 0)), engine) << r;
            EXPECT_EQ(model.value(r, QStringLiteral("valor")), engine) << r;
        }
    }
}

// The rows are sorted by the model, not the engine; both put them in the same order, ties in
// the table's order.
TEST_F(QueryModelTest, RowsComeInTheOrderTheEngineSortsThem) {
    db.execute(QStringLiteral("CREATE TABLE v (x, y)"));
    // Mixes nulls, integers, reals, texts and bytes, as the order between types matters too. The
    // repeated 2.5, the two nulls and the two zeros are ties, and the text with a zero character
    // inside shows whether a comparison stops there.
    const QVariant xs[] = {QVariant(2.5),
                           QVariant(QStringLiteral("b")),
                           QVariant(),
                           QVariant(qlonglong(2)),
                           QVariant(QStringLiteral("B")),
                           QVariant(QStringLiteral("á")),
                           QVariant(QStringLiteral("a")),
                           QVariant(-1.0),
                           QVariant(QByteArray("\x01", 1)),
                           QVariant(2.5),
                           QVariant(QStringLiteral("10")),
                           QVariant(QStringLiteral("9")),
                           QVariant(qlonglong(3)),
                           QVariant(QString::fromUtf8("a\0b", 3)),
                           QVariant(QStringLiteral("a\u0001")),
                           QVariant(-0.0),
                           QVariant(0.0),
                           QVariant()};
    int y = 0;
    // The expression yields 0, 1, 2 and round again, so each y is shared by six of the eighteen
    // rows and sorting by y alone leaves long ties.
    for (const QVariant& x : xs)
        db.execute(QStringLiteral("INSERT INTO v VALUES (?, ?)"), {x, (y++ * 7) % 3});
    const QStringList orders[] = {
        {QStringLiteral("x")}, {QStringLiteral("y"), QStringLiteral("x")}, {QStringLiteral("y")}};
    for (const QStringList& order : orders) {
        SCOPED_TRACE(order.join(u',').toStdString());
        const QueryModel model(db, {QStringLiteral("v"), {{QStringLiteral("x")}}, {}, {}, order});
        QList<qint64> engine;
        // The trailing rowid makes the engine settle ties in the table's order, which the model
        // must do unasked.
        Query rows = db.query(QStringLiteral("SELECT rowid FROM v ORDER BY ") +
                              order.join(QStringLiteral(", ")) + QStringLiteral(", rowid"));
        while (rows.next())
            engine << rows.value(0).toLongLong();
        // Identities are compared rather than values, since tied rows look alike and a wrong order
        // among them would go unseen.
        QList<qint64> shown;
        for (int r = 0; r < model.rowCount(); ++r)
            shown << model.rowIdAt(r);
        EXPECT_EQ(shown, engine);
    }
}

namespace {

// The rows' n values, top down.
QList<double> shownNumbers(const QueryModel& model) {
    // Covers only the rows fetched so far, which is the whole result for a table smaller than a
    // batch.
    QList<double> numbers;
    for (int r = 0; r < model.rowCount(); ++r)
        numbers << model.value(r, 0).toDouble();
    return numbers;
}

} // namespace

// A user's sort: texts as a reader alphabetises them (accents aside, Ñ after N), equal values
// in the query's own order, nulls first going up and last going down; then back to the query's.
TEST_F(QueryModelTest, SortsByAChosenColumnAlphabeticallyKeepingTiesInTheQueryOrder) {
    const std::pair<double, QVariant> rows[] = {
        {1, QStringLiteral("OLIVA")},  {2, QStringLiteral("ÑANDÚ")},
        {3, QStringLiteral("NUÑEZ")},  {4, QStringLiteral("ÁLVAREZ")},
        {5, QStringLiteral("ZAPATA")}, {6, QStringLiteral("ALVAREZ")},
        {7, QStringLiteral("NUÑEZ")},  {8, QVariant()},
    };
    for (const auto& [n, s] : rows)
        db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {n, s});
    QueryModel model(db, ofT());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.queryOrderColumn(), 0);

    model.sortBy(1, Qt::AscendingOrder);
    // ALVAREZ (6) precedes ÁLVAREZ (4) although the query has 4 first: the accent does count once
    // the letters are equal. The two NUÑEZ are true ties and keep the query's 3, 7.
    EXPECT_EQ(shownNumbers(model), (QList<double>{8, 6, 4, 3, 7, 2, 1, 5}));
    model.sortBy(1, Qt::DescendingOrder);
    // Not the reverse of the list above: 4 and 6 change places, but the tied 3 and 7 do not.
    // Reversing the ascending result would break that.
    EXPECT_EQ(shownNumbers(model), (QList<double>{5, 1, 2, 3, 7, 4, 6, 8}));
    EXPECT_EQ(model.sortColumn(), 1);
    EXPECT_EQ(model.sortOrder(), Qt::DescendingOrder);
    model.sortBy(0, Qt::DescendingOrder);
    EXPECT_EQ(shownNumbers(model), (QList<double>{8, 7, 6, 5, 4, 3, 2, 1}));

    // The order chosen holds through a reload; a sort that cannot run keeps the one there was.
    db.execute(QStringLiteral("INSERT INTO t VALUES (9, 'MEDIO')"));
    model.reload();
    // Descending by n still applies after the reload, so the new highest number comes out on top.
    EXPECT_EQ(model.value(0, 0).toDouble(), 9);
    db.execute(QStringLiteral("ALTER TABLE t RENAME TO u"));
    EXPECT_THROW(model.sortBy(1, Qt::AscendingOrder), DbError);
    EXPECT_EQ(model.sortColumn(), 0);
    db.execute(QStringLiteral("ALTER TABLE u RENAME TO t"));

    // Column -1 drops the chosen sort and returns to the query's own order, now with row 9
    // included.
    model.sortBy(-1, Qt::AscendingOrder);
    EXPECT_EQ(shownNumbers(model), (QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A search goes on from the row after the current one, round to the first, in the order shown,
// reading the rows up to the one it finds.
TEST_F(QueryModelTest, FindsTheNextMatchingRowInTheOrderShown) {
    fill(3 * QueryModel::BatchSize);
    QueryModel model(db, ofT());
    // The predicate receives the values of the columns listed in the search, in that order, so
    // value(0) is s here although s is column 1 of the model.
    const GridSearch endsInSeven{{QStringLiteral("s")}, [](const QVariantList& values) {
                                     return values.value(0).toString().endsWith(u'7');
                                 }};
    // Starting from -1 includes the first row. "fila 7" is at row 6, and the next match, "fila
    // 17", at row 16.
    EXPECT_EQ(model.findRow(-1, endsInSeven), 6);
    EXPECT_EQ(model.findRow(6, endsInSeven), 16);
    const int last = 3 * QueryModel::BatchSize - 2; // "fila 767"
    EXPECT_EQ(model.findRow(last - 10, endsInSeven), last);
    // The match lies in the third batch, which nothing had asked for yet; finding it must have
    // read that far.
    EXPECT_GT(model.rowCount(), last);
    EXPECT_EQ(model.value(last, 1).toString(), QStringLiteral("fila 767"));
    // Only "fila 768" follows and it does not match, so the search wraps round to "fila 7".
    EXPECT_EQ(model.findRow(last, endsInSeven), 6);

    model.sortBy(0, Qt::DescendingOrder);
    // Going down, row 0 is "fila 768" and row 1 is "fila 767".
    EXPECT_EQ(model.findRow(-1, endsInSeven), 1);
    const GridSearch nothing{{QStringLiteral("n")},
                             [](const QVariantList& values) { return values.value(0) == 0; }};
    // Numbers start at 1, so no row matches and the search must end after one round instead of
    // circling.
    EXPECT_EQ(model.findRow(-1, nothing), -1);
}

// Many rows at once (Ctrl+End, a search far down) are read in one pass over the table; they
// come out as batch after batch gives them, a row gone since the reload empty in both.
TEST_F(QueryModelTest, ManyRowsReadAtOnceAreThoseTheBatchesRead) {
    fill(4 * QueryModel::BatchSize);
    // Ordering by text scatters neighbouring rows across the table, so a single pass in table
    // order has to put each one back in its place.
    QueryModel byBatches(db, ofT({QStringLiteral("s")}));
    QueryModel atOnce(db, ofT({QStringLiteral("s")}));
    // Deleted after both models fixed their order. As text, "fila 700" comes at row 693, beyond
    // the first batch, so neither model has read it yet.
    db.execute(QStringLiteral("DELETE FROM t WHERE n = 700"));
    while (byBatches.canFetchMore({}))
        byBatches.fetchMore({});
    const int last = 4 * QueryModel::BatchSize - 1;
    // The deleted row still counts: it keeps its position with empty values, and the total stays
    // that of the last run.
    EXPECT_EQ(atOnce.fetchUpTo(last), last);
    ASSERT_EQ(atOnce.rowCount(), byBatches.rowCount());
    int gone = 0;
    for (int r = 0; r <= last; ++r) {
        EXPECT_EQ(atOnce.value(r, 0), byBatches.value(r, 0)) << r;
        EXPECT_EQ(atOnce.value(r, 1), byBatches.value(r, 1)) << r;
        gone += atOnce.value(r, 1).isNull() ? 1 : 0;
    }
    // Exactly one empty row is allowed, so the comparison above cannot pass with both models
    // having lost others.
    EXPECT_EQ(gone, 1);
    // Text order runs "fila 1", "fila 10", "fila 100", which puts the hundredth row at position 2.
    EXPECT_EQ(atOnce.value(2, 1).toString(), QStringLiteral("fila 100"));
}
