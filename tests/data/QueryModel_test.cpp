#include "data/QueryModel.h"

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

    void fill(int rows) {
        Transaction unit(db);
        for (int i = 1; i <= rows; ++i)
            db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"),
                       {double(i), QStringLiteral("fila %1").arg(i)});
        unit.commit();
    }

    QTemporaryDir dir;
    Database db;
};

} // namespace

TEST_F(QueryModelTest, ReadsALargeTableInBatchesOnly) {
    fill(10000);
    QueryModel model(db, QStringLiteral("SELECT n, s FROM t ORDER BY n;"));
    EXPECT_EQ(model.rowCount(), QueryModel::BatchSize);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * QueryModel::BatchSize);
    EXPECT_EQ(model.value(QueryModel::BatchSize, 0).toDouble(), QueryModel::BatchSize + 1);

    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 10000);
    EXPECT_EQ(model.value(9999, QStringLiteral("S")).toString(), QStringLiteral("fila 10000"));
}

TEST_F(QueryModelTest, AnOpenGridDoesNotHoldTheConnection) {
    fill(QueryModel::BatchSize * 2);
    db.execute(QStringLiteral("CREATE TABLE otra (a Double)"));
    QueryModel model(db, QStringLiteral("SELECT * FROM t"));
    ASSERT_TRUE(model.canFetchMore({}));
    EXPECT_NO_THROW(db.execute(QStringLiteral("DROP TABLE otra")));
}

// The grid is open on rows still to read when the table goes; the user scrolls on.
TEST_F(QueryModelTest, ATableGoneWhileRowsRemainIsReportedOnceAndTheGridStaysUsable) {
    const QString gone[] = {QStringLiteral("DROP TABLE t"),
                            QStringLiteral("ALTER TABLE t RENAME TO u")};
    for (const QString& statement : gone) {
        SCOPED_TRACE(statement.toStdString());
        db.execute(QStringLiteral("DROP TABLE IF EXISTS u"));
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t (n Double, s Text(10))"));
        fill(QueryModel::BatchSize * 2);
        QueryModel model(db, QStringLiteral("SELECT n, s FROM t ORDER BY n"));
        test::RecordingInteraction ui;
        ASSERT_TRUE(model.canFetchMore({}));
        const int shown = model.rowCount();
        db.execute(statement);

        // The tester fetches as a view does, and checks the model after the failure.
        std::optional<QAbstractItemModelTester> tester;
        EXPECT_NO_THROW(
            tester.emplace(&model, QAbstractItemModelTester::FailureReportingMode::Fatal));
        EXPECT_NO_THROW(model.fetchMore({}));
        ASSERT_EQ(ui.boxes().size(), 1);
        EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
        EXPECT_EQ(ui.last().text,
                  QStringLiteral("No se encuentra la tabla o consulta de entrada 't'. Compruebe "
                                 "que existe y que su nombre está escrito correctamente. "
                                 "(3,078)"));
        EXPECT_FALSE(model.canFetchMore({}));
        EXPECT_EQ(model.rowCount(), shown);
        EXPECT_EQ(model.value(shown - 1, 0).toDouble(), shown);
    }
}

TEST_F(QueryModelTest, RequeryShowsChangedRowsAndEmptyResultsKeepTheirColumns) {
    QueryModel model(db, QStringLiteral("SELECT n AS Numero, s AS Texto FROM t WHERE n > ?"), {1});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(model.hasRows());
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_FALSE(model.canFetchMore({}));

    fill(3);
    model.requery();
    EXPECT_TRUE(model.hasRows());
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.value(0, QStringLiteral("numero")).toDouble(), 2.0);
    EXPECT_FALSE(model.value(0, QStringLiteral("nada")).isValid());
    EXPECT_FALSE(model.value(5, 0).isValid());

    model.setQuery(QStringLiteral("SELECT s FROM t WHERE s = ?"), {QStringLiteral("fila 1")});
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(QueryModelTest, ShowsHeadersAndColumnAlignment) {
    fill(1);
    QueryModel model(db, QStringLiteral("SELECT n, s FROM t"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("s"));
    model.setHeaders({QStringLiteral("Número"), QStringLiteral("Descripción")});
    model.setAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Número"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("fila 1"));
}
