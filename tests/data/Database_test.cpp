#include "data/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

const QString Connect = QStringLiteral(";PWD=PruebaClaveX");

class DatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("prueba.mdb")); }
};

int errorNumberOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& error) {
        return error.number();
    }
    return 0;
}

} // namespace

TEST_F(DatabaseTest, RefusesWrongOrMissingPassword)
{
    {
        Database db = Database::create(path(), Connect);
        db.execute(QStringLiteral("CREATE TABLE t (a Double)"));
    }
    EXPECT_EQ(errorNumberOf([&] { Database::open(path(), QStringLiteral(";PWD=otraClave")); }),
              DbErrorNumber::WrongPassword);
    EXPECT_EQ(errorNumberOf([&] { Database::open(path(), QString()); }),
              DbErrorNumber::WrongPassword);
    EXPECT_NO_THROW(Database::open(path(), Connect));
}

TEST_F(DatabaseTest, RecognisesTheErrorNumbersCallersTest)
{
    Database db = Database::create(path(), Connect);
    db.execute(QStringLiteral("CREATE TABLE t (k Double PRIMARY KEY, s Text(3))"));
    const std::pair<int, QString> cases[] = {
        {DbErrorNumber::TableExists, QStringLiteral("CREATE TABLE t (a Double)")},
        {DbErrorNumber::TableNotFound, QStringLiteral("SELECT * FROM missing")},
        {DbErrorNumber::OutputTableNotFound, QStringLiteral("INSERT INTO missing VALUES (1)")},
        {DbErrorNumber::DropMissing, QStringLiteral("DROP TABLE missing")},
        {DbErrorNumber::FieldTooSmall, QStringLiteral("INSERT INTO t VALUES (2, 'abcd')")},
    };
    for (const auto& [number, sql] : cases)
        EXPECT_EQ(errorNumberOf([&] { db.execute(sql); }), number) << sql.toStdString();
    db.execute(QStringLiteral("INSERT INTO t VALUES (1, 'abc')"));
    EXPECT_EQ(errorNumberOf([&] { db.execute(QStringLiteral("INSERT INTO t VALUES (1, 'x')")); }),
              DbErrorNumber::DuplicateKey);
}

TEST_F(DatabaseTest, BoundTextKeepsApostrophesAndTransactionsRollBack)
{
    Database db = Database::create(path(), Connect);
    db.execute(QStringLiteral("CREATE TABLE t (s Text(30))"));
    {
        Transaction unit(db);
        db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("O'Brien; --")});
        unit.commit();
    }
    {
        Transaction unit(db);
        db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("lost")});
    }
    Query rows = db.query(QStringLiteral("SELECT s FROM t"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(QStringLiteral("S")).toString(), QStringLiteral("O'Brien; --"));
    EXPECT_FALSE(rows.next());
}
