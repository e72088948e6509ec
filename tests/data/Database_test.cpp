/*
 * Exercises the database layer, mostly against real files: keys, error numbers and their Spanish
 * texts, transactions, deletion without overwriting, number masks, SQL functions and prepared
 * statements. DatabaseTest gives a test its own temporary folder, where prueba.mdb is created and
 * often closed by scope before it is reopened or copied. StatementTest adds an open database with
 * an empty table t. Failures are caught as DbError or reduced to their number by errorNumberOf. A
 * Transaction keeps its work once commit() is called and undoes it when it leaves scope without
 * that.
 */
#include "data/Database.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "session/Config.h"
#include "support/Archivos.h"
#include "support/DbErrors.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::bytesOf;
using sorteval::test::errorNumberOf;

namespace {

const QString Connect = QStringLiteral(";PWD=PruebaClaveX");

class DatabaseTest : public ::testing::Test {
protected:
    // Removed with its contents when the test ends, so no test finds a file left by another.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("prueba.mdb")); }
};

} // namespace

TEST_F(DatabaseTest, RefusesWrongOrMissingPassword) {
    {
        // The inner block ends this connection's life before the file is opened again below.
        Database db = Database::create(path(), Connect);
        db.execute(QStringLiteral("CREATE TABLE t (a Double)"));
    }
    EXPECT_EQ(errorNumberOf([&] { Database::open(path(), QStringLiteral(";PWD=otraClave")); }),
              DbErrorNumber::WrongPassword);
    // An empty connection text carries no password and must give the same number as a wrong one.
    EXPECT_EQ(errorNumberOf([&] { Database::open(path(), QString()); }),
              DbErrorNumber::WrongPassword);
    // The right key still opens the file after two refused attempts.
    EXPECT_NO_THROW(Database::open(path(), Connect));
}

// SQLCipher 4 writes a file in its own format when not told the program's (this one by its
// shell, given nothing but the key): refused in Spanish, as a wrong key is, and never converted.
TEST_F(DatabaseTest, AFileInSqlcipher4sOwnFormatIsRefusedAndLeftAsItIs) {
    const QString fixtures = QStringLiteral(SORTEVAL_SOURCE_DIR "/tests/data/fixtures/");
    ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("backup-sqlcipher-4-defaults.MDB"), path()));
    // Taken before the attempt, so that the last check can show the refusal changed no byte.
    const QByteArray written = bytesOf(path());
    QString error;
    const std::optional<Config> demo =
        Config::load(QStringLiteral(SORTEVAL_SOURCE_DIR "/data/Dalmor.ini"), &error);
    ASSERT_TRUE(demo) << error.toStdString();
    try {
        Database::open(path(), demo->connectText());
        // Reached when open() does not throw; without it the test would pass silently, since the
        // checks on the error sit in the handler.
        ADD_FAILURE() << "opened";
    } catch (const DbError& refusal) {
        EXPECT_EQ(refusal.number(), DbErrorNumber::WrongPassword);
        EXPECT_TRUE(refusal.description().startsWith(
            QStringLiteral("La contraseña de la base de datos no es válida, o el archivo está "
                           "dañado o no es una base de datos.")))
            << refusal.description().toStdString();
    }
    EXPECT_EQ(bytesOf(path()), written);
}

TEST_F(DatabaseTest, RecognisesTheErrorNumbersCallersTest) {
    Database db = Database::create(path(), Connect);
    db.execute(QStringLiteral("CREATE TABLE t (k Double PRIMARY KEY, s Text(3))"));
    // A missing table has three numbers, depending on whether it is read, written to or dropped.
    // The last case puts four characters into Text(3). Since these statements are all refused, t
    // is still empty afterwards.
    const std::pair<int, QString> cases[] = {
        {DbErrorNumber::TableExists, QStringLiteral("CREATE TABLE t (a Double)")},
        {DbErrorNumber::TableNotFound, QStringLiteral("SELECT * FROM missing")},
        {DbErrorNumber::OutputTableNotFound, QStringLiteral("INSERT INTO missing VALUES (1)")},
        {DbErrorNumber::DropMissing, QStringLiteral("DROP TABLE missing")},
        {DbErrorNumber::FieldTooSmall, QStringLiteral("INSERT INTO t VALUES (2, 'abcd')")},
    };
    for (const auto& [number, sql] : cases)
        EXPECT_EQ(errorNumberOf([&] { db.execute(sql); }), number) << sql.toStdString();
    // The duplicate needs a stored row to collide with, so it stays outside the table of cases:
    // key 1 goes in here and is refused the second time.
    db.execute(QStringLiteral("INSERT INTO t VALUES (1, 'abc')"));
    EXPECT_EQ(errorNumberOf([&] { db.execute(QStringLiteral("INSERT INTO t VALUES (1, 'x')")); }),
              DbErrorNumber::DuplicateKey);
}

// Each failure the user may meet reaches them in Spanish, with its own number and, where the
// disk is the cause, the system's reason; never the engine's English words.
TEST_F(DatabaseTest, EngineFailuresReadInSpanishWithTheirNumbers) {
    {
        // NOT NULL on k serves the "required value" case below.
        Database db = Database::create(path(), Connect);
        db.execute(QStringLiteral("CREATE TABLE t (k Double NOT NULL, s Text(200))"));
        Transaction unit(db);
        // 200 rows of 150 characters are at least 30,000 bytes, so the file reaches well past the
        // offset damaged below.
        for (int i = 0; i < 200; ++i)
            db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {i, QString(150, u'x')});
        unit.commit();
    }
    const QString damaged = dir.filePath(QStringLiteral("dañada.mdb"));
    // The damage goes into a copy, because later cases need the file at path() intact.
    ASSERT_TRUE(QFile::copy(path(), damaged));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Offset 12,388 lies past the start of the file, so opening can succeed and the failure
        // comes when the rows are read.
        file.seek(3 * 4096 + 100);
        file.write(QByteArray(64, 'Z'));
    }
    const QString garbage = dir.filePath(QStringLiteral("basura.mdb"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A file of plain filler cannot be told from one with another key, so its case expects the
        // number of a wrong password and a text that names both causes.
        file.write(QByteArray(8192, 'Z'));
    }
    // One failure to provoke: action must throw a DbError with this number, and text is a fragment
    // its description must contain. It is decoded as UTF-8 because of the accents.
    struct Case {
        const char* name;
        std::function<void()> action;
        int number;
        const char* text;
    };
    const Case cases[] = {
        {"damaged page",
         [&] {
             Database db = Database::open(damaged, Connect);
             // The condition on s makes the count read the stored text, and so the damaged page,
             // instead of just counting entries.
             Query rows = db.query(QStringLiteral("SELECT count(*) FROM t WHERE s <> ''"));
             rows.next();
         },
         DbErrorNumber::Damaged, "El archivo de base de datos está dañado."},
        {"not a database", [&] { Database::open(garbage, Connect); }, DbErrorNumber::WrongPassword,
         "o el archivo está dañado o no es una base de datos."},
        {"disk full",
         [&] {
             Database db = Database::open(path(), Connect);
             // SQLite does not lower this limit below the file's present size, so the file simply
             // cannot grow. Copying its 200 rows into itself needs new pages and fails as a full
             // disk would.
             db.execute(QStringLiteral("PRAGMA max_page_count = 20"));
             db.execute(QStringLiteral("INSERT INTO t SELECT k, s FROM t"));
         },
         DbErrorNumber::DiskFull, "No hay espacio suficiente en el disco."},
        {"read-only",
         [&] {
             Database db = Database::open(path(), Connect);
             // Makes this connection refuse writes without touching the file's permissions. The
             // setting belongs to the connection, so the cases after it are not affected.
             db.execute(QStringLiteral("PRAGMA query_only = 1"));
             db.execute(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
         },
         DbErrorNumber::ReadOnly, "la base de datos es de solo lectura"},
        {"folder missing",
         [&] { Database::create(dir.filePath(QStringLiteral("no/hay.mdb")), Connect); },
         DbErrorNumber::CannotOpen, "no existe la carpeta o el archivo"},
        {"required value",
         [&] {
             Database::open(path(), Connect)
                 .execute(QStringLiteral("INSERT INTO t VALUES (NULL, 'a')"));
         },
         DbErrorNumber::RequiredValue, "debe tener valor"},
        {"statement of ours the engine refuses",
         [&] { Database::open(path(), Connect).execute(QStringLiteral("SELEC 1")); },
         DbErrorNumber::InvalidStatement, "La instrucción de base de datos no es válida"},
    };
    for (const Case& c : cases) {
        try {
            c.action();
            // Reports a case whose action returned normally; the checks below run just for a
            // thrown DbError.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const DbError& error) {
            EXPECT_EQ(error.number(), c.number) << c.name;
            EXPECT_TRUE(error.description().contains(QString::fromUtf8(c.text)))
                << c.name << ": " << error.description().toStdString();
            for (const char* english : {"malformed", "disk is full", "readonly", "unable to open",
                                        "file is not a database", "constraint failed"})
                EXPECT_FALSE(error.description().contains(QLatin1String(english)))
                    << c.name << ": " << error.description().toStdString();
        }
    }
}

TEST_F(DatabaseTest, BoundTextKeepsApostrophesAndTransactionsRollBack) {
    Database db = Database::create(path(), Connect);
    db.execute(QStringLiteral("CREATE TABLE t (s Text(30))"));
    {
        Transaction unit(db);
        // The apostrophe, semicolon and dashes would end the literal and start a comment if pasted
        // into the SQL; bound as a value they are stored as plain text.
        db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("O'Brien; --")});
        unit.commit();
    }
    {
        // Leaves scope without commit(), so "lost" must not appear in the query below.
        Transaction unit(db);
        db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("lost")});
    }
    Query rows = db.query(QStringLiteral("SELECT s FROM t"));
    ASSERT_TRUE(rows.next());
    // Column names are matched without regard to case: the query says s and the lookup says S.
    EXPECT_EQ(rows.value(QStringLiteral("S")).toString(), QStringLiteral("O'Brien; --"));
    EXPECT_FALSE(rows.next());
}

// Pages of the file whose bytes differ between two states of it.
int changedPages(const QByteArray& before, const QByteArray& after) {
    const int pageSize = 1024;
    int changed = 0;
    // Compares whole pages up to the shorter length; a partial last page and growth are not
    // counted. With 5000 and 4000 bytes it compares the pages at 0, 1024 and 2048, and stops at
    // 3072 because 4096 exceeds 4000.
    for (qsizetype at = 0; at + pageSize <= std::min(before.size(), after.size()); at += pageSize)
        changed += before.mid(at, pageSize) != after.mid(at, pageSize);
    return changed;
}

TEST_F(DatabaseTest, ADeletionWithoutOverwritingLeavesTheFreedPagesAsTheyWere) {
    // Fills a new file, runs the given deletion and returns how many pages it changed. Both ways
    // of deleting start from the same 400 rows, so the two counts can be compared.
    const auto deleteAll = [&](const std::function<void(Database&)>& deletion) {
        QFile::remove(path());
        Database db = Database::create(path(), Connect);
        db.execute(QStringLiteral("CREATE TABLE t (s Text(255))"));
        {
            Transaction unit(db);
            for (int i = 0; i < 400; ++i)
                db.execute(QStringLiteral("INSERT INTO t VALUES (?)"),
                           {QString(200, QChar(u'a' + i % 26))});
            unit.commit();
        }
        const QByteArray before = bytesOf(path());
        deletion(db);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
        // Either way of deleting must leave overwriting switched on for the statements that
        // follow.
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA secure_delete")).toInt(), 1);
        // Closed first, so the second reading sees the file in its final state.
        db.close();
        return changedPages(before, bytesOf(path()));
    };
    const int overwritten =
        deleteAll([](Database& db) { db.execute(QStringLiteral("DELETE FROM t")); });
    const int leftAlone = deleteAll(
        [](Database& db) { db.executeWithoutOverwriting(QStringLiteral("DELETE FROM t")); });
    // 400 rows of 200 characters are 80,000 bytes, over 78 pages of 1024 before any overhead.
    // Overwriting has to touch nearly all of them, while leaving them alone changes just a few
    // pages of bookkeeping.
    EXPECT_GT(overwritten, 80);
    EXPECT_LT(leftAlone, 10);

    // A statement that fails still gives the setting back.
    Database db = Database::open(path(), Connect);
    EXPECT_THROW(db.executeWithoutOverwriting(QStringLiteral("DELETE FROM nada")), DbError);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA secure_delete")).toInt(), 1);
}

TEST(FormatMask, WritesNumbersWithTheRegionalSeparators) {
    const QLocale dot(QLocale::English, QLocale::UnitedStates);
    const QLocale comma(QLocale::Spanish, QLocale::Argentina);
    struct Case {
        QVariant value;
        const char* mask;
        const char* withDot;
        const char* withComma;
    };
    // A 0 in the mask pads with zeros and a # does not: 5 gives "05" under "00" but "5" under
    // "#,###". Literal hyphens split the digits counted from the right, so 30712345671 becomes
    // 30-71234567-1. Numeric text is formatted as a number, other text passes through unchanged,
    // and null gives an empty string.
    const Case cases[] = {
        {5, "00", "05", "05"},
        {7.0, "000", "007", "007"},
        {2024, "0000", "2024", "2024"},
        {123, "00000000000", "00000000123", "00000000123"},
        {20123456786.0, "00000000000", "20123456786", "20123456786"},
        {1234.5, "#0.00", "1234.50", "1234,50"},
        {0.5, "#0.00", "0.50", "0,50"},
        {0.005, "#0.00", "0.01", "0,01"},
        {-12.5, "#0.00", "-12.50", "-12,50"},
        {3163, "#,###", "3,163", "3.163"},
        {1234567.0, "#,###", "1,234,567", "1.234.567"},
        {5, "#,###", "5", "5"},
        {30712345671.0, "##-########-#", "30-71234567-1", "30-71234567-1"},
        {QStringLiteral("07"), "000", "007", "007"},
        {QStringLiteral("abc"), "00", "abc", "abc"},
        {QVariant(), "00", "", ""},
    };
    for (const Case& c : cases) {
        const QString mask = QString::fromLatin1(c.mask);
        EXPECT_EQ(Format(c.value, mask, dot), QString::fromLatin1(c.withDot))
            << c.value.toString().toStdString() << " " << c.mask;
        EXPECT_EQ(Format(c.value, mask, comma), QString::fromLatin1(c.withComma))
            << c.value.toString().toStdString() << " " << c.mask;
    }
}

TEST_F(DatabaseTest, SqlFunctionsFollowTheRegionalSettings) {
    Database db = Database::create(path(), Connect);
    db.execute(QStringLiteral("CREATE TABLE a (k Double, m Text(6))"));
    db.execute(QStringLiteral("CREATE TABLE b (k Double)"));
    // The month is kept as text, year first, so Right(m, 2) gives 03 and LEFT (m, 4) gives 2024,
    // also with a space before the parenthesis.
    db.execute(QStringLiteral("INSERT INTO a VALUES (1234.5, '202403')"));
    installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Format(k, '#0.00') || '|' || Ucase('josé') || '|' "
                                       "|| Right(m, 2) || '/' || LEFT (m, 4) FROM a"))
                  .toString(),
              QStringLiteral("1234,50|JOSÉ|03/2024"));
    // The locale changes while db stays open, and the same stored 1234.5 must now come out with a
    // dot.
    installRegionalLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Format(k, '#0.00') FROM a")).toString(),
              QStringLiteral("1234.50"));
    // The locale is installed apart from any Database, so it would outlast this one and reach
    // later tests.
    resetRegionalLocale();
    // The join words keep their meaning, and so does text that only looks like a call.
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT count(*) FROM a LEFT JOIN b ON (a.k = b.k)")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT 'Left(m, 1) y ''Right(m)'''")).toString(),
              QStringLiteral("Left(m, 1) y 'Right(m)'"));
}

namespace {

class StatementTest : public DatabaseTest {
protected:
    void SetUp() override {
        db = Database::create(path(), Connect);
        db.execute(QStringLiteral("CREATE TABLE t (k Double PRIMARY KEY, s Text(3))"));
    }
    int rows() { return db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(); }

    // Declared in the derived class, so it is destroyed before the inherited dir and the folder is
    // removed last.
    Database db;
};

} // namespace

TEST_F(StatementTest, RunsOnceCompiledForEveryBinding) {
    {
        Transaction unit(db);
        Statement insert = db.prepare(QStringLiteral("INSERT INTO t (k, s) VALUES (?, ?)"));
        // The remainder keeps the text within Text(3): key 1999 stores "999" and key 2000 stores
        // "0".
        for (int k = 1; k <= 2000; ++k)
            insert.execute({k, QString::number(k % 1000)});
        unit.commit();
    }
    EXPECT_EQ(rows(), 2000);
    // The sum of 1 to 2000 is 2000 * 2001 / 2 = 2,001,000, which shows that each run stored its
    // own key and not an earlier one.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT sum(k) FROM t")).toLongLong(), 2001000);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT s FROM t WHERE k = 1999")).toString(),
              QStringLiteral("999"));
}

TEST_F(StatementTest, FailureMidBatchKeepsItsNumberAndTheUnitRollsBack) {
    struct Case {
        const char* what;
        QVariantList bad;
        int number;
    };
    // Key 2 is already among the three good rows. Key 9 is free, so there the four-character text
    // is the sole cause of refusal.
    const Case cases[] = {
        {"duplicate key", {QVariant(2), QStringLiteral("b")}, DbErrorNumber::DuplicateKey},
        {"text too long", {QVariant(9), QStringLiteral("abcd")}, DbErrorNumber::FieldTooSmall},
    };
    for (const Case& c : cases) {
        int thrown = 0;
        int storedBefore = 0;
        try {
            // Declared inside the try, so the rethrown error destroys it uncommitted before the
            // outer handler runs. That undoes rows 1 to 4, and the next case can insert the same
            // keys again.
            Transaction unit(db);
            Statement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
            for (int k = 1; k <= 3; ++k)
                insert.execute({k, QStringLiteral("a")});
            storedBefore = rows();
            try {
                insert.execute(c.bad);
            } catch (const DbError&) {
                // The statement goes on after a failed row: the caller decides.
                insert.execute({4, QStringLiteral("d")});
                EXPECT_EQ(rows(), 4) << c.what;
                // Passes the original error on, so the outer handler sees its number even though
                // another insert succeeded in between.
                throw;
            }
            unit.commit();
        } catch (const DbError& error) {
            thrown = error.number();
        }
        EXPECT_EQ(storedBefore, 3) << c.what;
        EXPECT_EQ(thrown, c.number) << c.what;
        EXPECT_EQ(rows(), 0) << c.what;
    }
}

TEST_F(StatementTest, RefusesAnyOtherNumberOfValuesThanItsParameters) {
    Statement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
    insert.execute({1, QStringLiteral("a")});
    // Zero, one and three values for two parameters. The reused statement still has the first
    // row's values behind it, so {2} could be stored as (2, 'a') if old bindings filled the gap.
    const QVariantList cases[] = {
        {},
        {2},
        {2, QStringLiteral("b"), 3},
    };
    for (const QVariantList& values : cases) {
        const int reused = errorNumberOf([&] { insert.execute(values); });
        const int once = errorNumberOf(
            [&] { db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), values); });
        // Checked apart from the equality below, which two runs without any error would also
        // satisfy.
        EXPECT_NE(reused, 0) << values.size();
        EXPECT_EQ(reused, once) << values.size();
        EXPECT_NE(errorNumberOf([&] {
                      db.query(QStringLiteral("SELECT s FROM t WHERE k = ? OR s = ?"), values);
                  }),
                  0)
            << values.size();
    }
    // Nothing of the first row's values was stored again under another key.
    EXPECT_EQ(rows(), 1);
}

TEST_F(StatementTest, OutlivesTheTransactionItRanIn) {
    // Both statements are prepared outside any transaction and reused through a rollback, a commit
    // and a run with no transaction open.
    Statement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
    Statement count = db.prepare(QStringLiteral("SELECT count(*) FROM t WHERE k >= ?"));
    {
        Transaction lost(db);
        insert.execute({1, QStringLiteral("a")});
        count.bind({0});
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.value(0).toInt(), 1);
    }
    {
        Transaction kept(db);
        insert.execute({2, QStringLiteral("b")});
        count.bind({0});
        ASSERT_TRUE(count.next());
        // Key 1 went with the rollback, so just key 2 is counted.
        EXPECT_EQ(count.value(0).toInt(), 1);
        // A read left on its row does not stop the unit from committing.
        kept.commit();
    }
    insert.execute({3, QStringLiteral("c")});
    count.bind({0});
    ASSERT_TRUE(count.next());
    // Keys 2 and 3 remain, which gives two rows here and a sum of 5 below.
    EXPECT_EQ(count.value(0).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT sum(k) FROM t")).toInt(), 5);
}

TEST_F(StatementTest, ReadsEveryBindingFromItsFirstRow) {
    Statement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
    for (int k = 1; k <= 6; ++k)
        insert.execute({k, QString::number(k * 11)});
    Statement above =
        db.prepare(QStringLiteral("SELECT k AS Clave, s FROM t WHERE k > ? ORDER BY k"));
    struct Case {
        int from;
        QStringList texts;
    };
    // The order matters: the binding with no rows follows one read to its end, and the full list
    // follows the empty one, so leftovers of an earlier run would show.
    const Case cases[] = {
        {4, {QStringLiteral("55"), QStringLiteral("66")}},
        {6, {}},
        {0,
         {QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("33"), QStringLiteral("44"),
          QStringLiteral("55"), QStringLiteral("66")}},
    };
    for (const Case& c : cases) {
        above.bind({c.from});
        // Asked before the first next(), and it must not use up a row: the loop below still
        // expects them all.
        EXPECT_EQ(above.hasRows(), !c.texts.isEmpty()) << c.from;
        QStringList texts;
        int key = c.from;
        while (above.next()) {
            // Keys must follow from without gaps: from 4, the loop expects 5 and then 6. The
            // column named Clave is found as "clave".
            EXPECT_EQ(above.value(QStringLiteral("clave")).toInt(), ++key);
            texts << above.value(1).toString();
        }
        EXPECT_EQ(texts, c.texts) << c.from;
        // Asking again past the end must still say no, and not run the query anew.
        EXPECT_FALSE(above.next());
    }
    // Bound again in the middle of its rows, it starts over.
    above.bind({0});
    ASSERT_TRUE(above.next());
    // The first row is now key 4; carrying on with the earlier binding would give key 2.
    above.bind({3});
    ASSERT_TRUE(above.next());
    EXPECT_EQ(above.value(0).toInt(), 4);
    EXPECT_EQ(errorNumberOf([&] { above.value(QStringLiteral("missing")); }),
              DbErrorNumber::ItemNotFound);
}
