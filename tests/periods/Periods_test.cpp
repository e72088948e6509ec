/*
 * Tests the rules for an informant's yearly period, from the text of its filter to the rows in the
 * database and the period published in the session. The first test fixes which CUIT and year texts
 * may become a filter; later ones feed bad texts to the publish, store and delete functions and
 * expect a refusal with rows and session unchanged. Refusals come back as optional values, empty
 * on success, while a database failure is thrown as DbError. Tests that touch data create their
 * own TestInstallation first, and the case loops reset the rows or the session on each pass.
 */
#include "periods/Periods.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "session/SessionContext.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// Text form, as the period functions take it; the insert helpers take the same number as a double.
const QString Cuit = QStringLiteral("30712345671");

// The refused text is quoted back unchanged, so blanks and quotes in it show up in the message.
QString yearRefusal(const QString& year) {
    return QStringLiteral("El período \"") + year +
           QStringLiteral("\" no es un año de cuatro dígitos.");
}

// Eleven digits overflow a 32-bit int, while a double holds whole numbers up to 2^53 exactly. The
// movements flag is fixed at "N".
void insertHeader(const QString& year, int sequence, const QVariant& generated,
                  double cuit = 30712345671.0) {
    test::InsertoCabecera(cuit, year, sequence, generated, QStringLiteral("N"));
}

// The ORDER BY makes the list comparable as a whole: 30500010912 comes before 30712345671, and
// years ascend within a CUIT.
QStringList headers() {
    return test::FilasDe(QStringLiteral("SELECT CUIT, Periodo, Secuencia, FechaGeneracion, "
                                        "SinMovimientos FROM Cabecera ORDER BY CUIT, Periodo"));
}

} // namespace

// periodFilter and periodFilterRefusal must agree: a pair gives either a filter and an empty
// refusal, or no filter and a message. Only the shape counts, so "0024" passes here although
// checkPeriodFields would refuse such a year. When both texts are bad, as in the last case, the
// CUIT is the one reported.
TEST(periodFilter, OnlyElevenDigitsAndFourDigitsMakeAFilter) {
    enum class Refused { No, Cuit, Year };
    struct Case {
        const char* cuit;
        const char* year;
        Refused refused;
    };
    // The year ends up between quotes in SQL. Pasted in, "' Or '1'='1" would give Periodo = '' Or
    // '1'='1', which holds for every row. Signs, blanks, hyphens and wrong lengths are refused as
    // well.
    const Case cases[] = {
        {"30712345671", "2024", Refused::No},
        {"30712345671", "0024", Refused::No},
        {"30712345671", "'<>'", Refused::Year},
        {"30712345671", "' Or '1'='1", Refused::Year},
        {"30712345671", "2024' --", Refused::Year},
        {"30712345671", "", Refused::Year},
        {"30712345671", "202", Refused::Year},
        {"30712345671", "20245", Refused::Year},
        {"30712345671", " 2024", Refused::Year},
        {"30712345671", "-202", Refused::Year},
        {"30712345671", "２０２４", Refused::Year}, // digits, but not ours
        {"0", "2024", Refused::Cuit},
        {"3071234567", "2024", Refused::Cuit},
        {"307123456712", "2024", Refused::Cuit},
        {"30-71234567-1", "2024", Refused::Cuit},
        {"-3071234567", "2024", Refused::Cuit},
        {"", "'<>'", Refused::Cuit},
    };
    for (const Case& c : cases) {
        const QString cuit = QString::fromUtf8(c.cuit);
        const QString year = QString::fromUtf8(c.year);
        SCOPED_TRACE(cuit.toStdString() + " / " + year.toStdString());
        const std::optional<QString> filter = periodFilter(cuit, year);
        const QString refusal = periodFilterRefusal(cuit, year);
        switch (c.refused) {
        case Refused::No:
            // The CUIT goes in bare, as a number, and the year in quotes, as text.
            EXPECT_EQ(filter, QStringLiteral("CUIT = ") + cuit +
                                  QStringLiteral(" And Periodo = '") + year + u'\'');
            EXPECT_TRUE(refusal.isEmpty());
            break;
        case Refused::Cuit:
            EXPECT_FALSE(filter.has_value());
            EXPECT_EQ(refusal, QStringLiteral("La CUIT del informante \"") + cuit +
                                   QStringLiteral("\" no tiene once dígitos."));
            break;
        case Refused::Year:
            EXPECT_FALSE(filter.has_value());
            EXPECT_EQ(refusal, yearRefusal(year));
            break;
        }
    }
}

// Calls all four functions that take a year with texts that are no year, and expects the same
// refusal from each with nothing deleted, stored or published.
TEST(Periodos, AStoredYearThatIsNoYearReachesNoOtherPeriod) {
    test::TestInstallation installation;
    // Texts a damaged or hand-edited Cabecera may hold in Periodo; pasted into the filter the
    // first two hold for every year of the informant.
    const char* const hostile[] = {"'<>'", "'<'", "<>", "' '", "20 4", ""};
    for (const char* text : hostile) {
        const QString year = QString::fromUtf8(text);
        SCOPED_TRACE(year.toStdString());
        // Each text starts from empty tables, so rows of the previous one cannot hide a loss.
        for (const char* table : {"Cabecera", "Obligados", "Comisiones"})
            LocalDatabase().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // The bad year gets rows of its own, so even the period stored under that very text must
        // survive.
        for (const QString& y : {QStringLiteral("2023"), QStringLiteral("2024"), year}) {
            insertHeader(y, 0, QStringLiteral("00000000"));
            test::InsertoAgenteConComision(30712345671.0, y);
        }
        // A second informant's period shows whether a filter that is too wide would reach past the
        // CUIT.
        insertHeader(QStringLiteral("2024"), 0, QStringLiteral("00000000"), 30500010912.0);
        test::InsertoAgenteConComision(30500010912.0, QStringLiteral("2024"));
        // Publishes a known period, so that a partly changed session can be told from an untouched
        // one.
        test::EligoPeriodo(QStringLiteral("2023"));
        // A copy, not a reference: it has to keep the old values while the calls below run.
        const SessionContext published = session();
        const QStringList before = test::FilasDePeriodos();

        EXPECT_EQ(deletePeriod(LocalDatabase(), Cuit, year), Failure{yearRefusal(year)});
        EXPECT_EQ(publishStoredPeriod(LocalDatabase(), year), Failure{yearRefusal(year)});
        EXPECT_EQ(publishPeriod(year, 0, QStringLiteral("N")), Failure{yearRefusal(year)});
        const auto grabado = storePeriod(LocalDatabase(), {Cuit, year, 1, false});
        // Stops the test here if nothing was refused, since the next line dereferences the
        // optional.
        ASSERT_TRUE(grabado.has_value());
        EXPECT_EQ(grabado->mensaje, yearRefusal(year));

        EXPECT_EQ(test::FilasDePeriodos(), before);
        EXPECT_EQ(session().PeriodYear, published.PeriodYear);
        EXPECT_EQ(session().PeriodFilter, published.PeriodFilter);
    }
}

TEST(Periodos, AnInformantCuitThatIsNoCuitMakesNoPeriod) {
    test::TestInstallation installation;
    // Rows stored under CUIT 0 give a filter "CUIT = 0" something to match; without them an
    // accepted delete would change nothing and go unseen.
    insertHeader(QStringLiteral("2024"), 0, QStringLiteral("00000000"), 0);
    test::InsertoAgenteConComision(0, QStringLiteral("2024"));
    const QStringList before = test::FilasDePeriodos();
    // A command line that was not a number leaves the informant's CUIT at 0.
    session().InformantCuit = 0;
    const Failure refusal{QStringLiteral("La CUIT del informante \"0\" no tiene once dígitos.")};
    EXPECT_EQ(publishPeriod(QStringLiteral("2024"), 0, QStringLiteral("N")), refusal);
    EXPECT_EQ(publishStoredPeriod(LocalDatabase(), QStringLiteral("2024")), refusal);
    EXPECT_EQ(
        deletePeriod(LocalDatabase(), session().informantCuitDigits(), QStringLiteral("2024")),
        refusal);
    EXPECT_EQ(test::FilasDePeriodos(), before);
    // Nothing was published earlier in this test, so a refused publish must leave the filter
    // empty.
    EXPECT_TRUE(session().PeriodFilter.isEmpty());
}

// The sequence is published as two digits, so 0 becomes "00" and 7 becomes "07". The values -1 and
// 100 lie just outside the range; for them year, sequence, movements and filter must all keep
// their earlier values.
TEST(publishPeriod, PublishesTheFourFieldsOrNone) {
    test::TestInstallation installation;
    struct Case {
        const char* year;
        int sequence;
        const char* noMovements;
        const char* refusal; // empty: published as year, "sequence", movements
        const char* sequenceText;
    };
    const Case cases[] = {
        {"2024", 0, "N", "", "00"},
        {"2025", 7, "S", "", "07"},
        {"2026", 99, "N", "", "99"},
        {"2026", 100, "N", "La secuencia 100 del período 2026 no está entre 00 y 99.", ""},
        {"2026", -1, "N", "La secuencia -1 del período 2026 no está entre 00 y 99.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        // Publishes 2023 again before each case, a year no case uses, so a leftover value cannot
        // pass for a new one.
        test::EligoPeriodo(QStringLiteral("2023"));
        const SessionContext before = session();
        const std::optional<Failure> refusal =
            publishPeriod(QString::fromUtf8(c.year), c.sequence, QString::fromUtf8(c.noMovements));
        const SessionContext& s = session();
        // A non-empty text means a refusal is expected.
        if (*c.refusal) {
            EXPECT_EQ(refusal, Failure{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(s.PeriodYear, before.PeriodYear);
            EXPECT_EQ(s.PeriodSequence, before.PeriodSequence);
            EXPECT_EQ(s.PeriodNoMovements, before.PeriodNoMovements);
            EXPECT_EQ(s.PeriodFilter, before.PeriodFilter);
            continue;
        }
        EXPECT_FALSE(refusal.has_value());
        EXPECT_EQ(s.PeriodYear, QString::fromUtf8(c.year));
        EXPECT_EQ(s.PeriodSequence, QString::fromUtf8(c.sequenceText));
        EXPECT_EQ(s.PeriodNoMovements, QString::fromUtf8(c.noMovements));
        EXPECT_EQ(s.PeriodFilter, QStringLiteral("CUIT = 30712345671 And Periodo = '") +
                                      QString::fromUtf8(c.year) + u'\'');
    }
}

// The caller gives only the year; sequence 3 and movements "S" must come from the header of the
// session's informant, with the sequence padded to "03".
TEST(publishStoredPeriod, TakesTheSequenceAndMovementsOfTheYearsHeader) {
    test::TestInstallation installation;
    LocalDatabase().execute(QStringLiteral(
        "INSERT INTO Cabecera (CUIT, Periodo, Secuencia, FechaGeneracion, SinMovimientos) "
        "VALUES (30712345671, '2024', 3, '20250101', 'S'), "
        "(30500010912, '2025', 0, '00000000', 'N')"));
    EXPECT_FALSE(publishStoredPeriod(LocalDatabase(), QStringLiteral("2024")).has_value());
    // A reference to the live session, so the last check of the test sees the state after the
    // refused call.
    const SessionContext& s = session();
    EXPECT_EQ(s.PeriodYear, QStringLiteral("2024"));
    EXPECT_EQ(s.PeriodSequence, QStringLiteral("03"));
    EXPECT_EQ(s.PeriodNoMovements, QStringLiteral("S"));
    EXPECT_EQ(s.PeriodFilter, QStringLiteral("CUIT = 30712345671 And Periodo = '2024'"));
    // Another informant's year is not the informant's.
    EXPECT_EQ(publishStoredPeriod(LocalDatabase(), QStringLiteral("2025")),
              Failure{QStringLiteral("No existe el período 2025 del informante.")});
    // The refused 2025 must not replace the period published before it.
    EXPECT_EQ(s.PeriodYear, QStringLiteral("2024"));
}

// Only the first broken rule is reported. The order is: blank, not a number from 1980 to 2030,
// before 2009, after the current year, and last the missing sequence.
TEST(checkPeriodFields, YearRulesInTheirOrder) {
    // A fixed date keeps the current-year rule repeatable: 2026 is accepted and 2027 refused
    // whenever the test runs.
    const QDate today(2026, 6, 15);
    struct Case {
        const char* year;
        // -1 stands for no sequence given. Next to a bad year it shows that the year is reported
        // first.
        int sequence;
        const char* message; // empty: accepted
        // Compared only for refusals; in accepted cases the value is a filler.
        PeriodField focus;
    };
    // The limits are tried from both sides: 1979 is invalid but 1980 only too early, 2008 is too
    // early but 2009 accepted, 2030 is too late but 2031 invalid. Blanks around a year are
    // ignored, so " 2024 " passes.
    const Case cases[] = {
        {"", 0, "El Año debe ser ingresado.", PeriodField::Anio},
        {"   ", -1, "El Año debe ser ingresado.", PeriodField::Anio},
        {"1979", 0, "El Año ingresado es inválido.", PeriodField::Anio},
        {"2031", 0, "El Año ingresado es inválido.", PeriodField::Anio},
        {"2035", -1, "El Año ingresado es inválido.", PeriodField::Anio},
        {"20a4", 0, "El Año ingresado es inválido.", PeriodField::Anio},
        {"1980", 0, "El Año no puede ser anterior a 2009.", PeriodField::Anio},
        {"1990", 0, "El Año no puede ser anterior a 2009.", PeriodField::Anio},
        {"2008", -1, "El Año no puede ser anterior a 2009.", PeriodField::Anio},
        {"2027", 0, "El Año no puede ser mayor al año actual.", PeriodField::Anio},
        {"2030", -1, "El Año no puede ser mayor al año actual.", PeriodField::Anio},
        {"2026", -1, "Debe informar la secuencia de la presentación", PeriodField::Secuencia},
        {"2009", 0, "", PeriodField::Anio},
        {"2026", 99, "", PeriodField::Anio},
        {" 2024 ", 1, "", PeriodField::Anio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " / " + std::to_string(c.sequence));
        const std::optional<PeriodRefusal> refused =
            checkPeriodFields(QString::fromUtf8(c.year), c.sequence, today);
        if (!*c.message) {
            // The message is streamed only when the expectation fails, that is when the optional
            // holds a value, so the dereference is valid.
            EXPECT_FALSE(refused.has_value()) << refused->mensaje.toStdString();
            continue;
        }
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->mensaje, QString::fromUtf8(c.message));
        EXPECT_EQ(refused->foco, c.focus);
    }
}

// Without a header only sequence 0 can be stored. Over a generated header the next sequence is
// accepted, and so is the same one again unless it is 0. Each case compares the whole Cabecera
// table, so a refusal must leave it as it was.
TEST(storePeriod, SequenceRulesAgainstTheYearsHeader) {
    test::TestInstallation installation;
    Database& db = LocalDatabase();
    struct Stored {
        int sequence;
        const char* generated;
    };
    struct Case {
        // No value means that the year has no header yet.
        std::optional<Stored> stored;
        int sequence;
        bool noMovements;
        const char* message; // empty: stored as `header`
        PeriodField focus;
        const char* header;
    };
    // With sequence 1 stored and generated, asking for 0 is refused because a rectification
    // exists, 1 and 2 are accepted, and 3 is refused because it skips 2. Only that gap puts the
    // focus on the sequence; the other refusals put it on the year.
    const Case cases[] = {
        {std::nullopt, 0, false, "", PeriodField::Anio, "2024 0 00000000 N"},
        {std::nullopt, 0, true, "", PeriodField::Anio, "2024 0 00000000 S"},
        {std::nullopt, 1, false,
         "No puede generar una presentación RECTIFICATIVA porque no existe una ORIGINAL.",
         PeriodField::Anio, ""},
        {Stored{0, "00000000"}, 1, false,
         "No puede generar una presentación RECTIFICATIVA, ya que aún no generó la presentación "
         "anterior.",
         PeriodField::Anio, "2024 0 00000000 N"},
        {Stored{1, "20240110"}, 0, false,
         "No puede generar una presentación ORIGINAL, ya que existe RECTIFICATIVA.",
         PeriodField::Anio, "2024 1 20240110 N"},
        {Stored{0, "00000000"}, 0, false, "El período ya ha sido generado.", PeriodField::Anio,
         "2024 0 00000000 N"},
        {Stored{0, "20250101"}, 0, false, "El período ya ha sido generado.", PeriodField::Anio,
         "2024 0 20250101 N"},
        {Stored{1, "20240110"}, 3, false, "La secuencia no es correlativa con la DJ anterior.",
         PeriodField::Secuencia, "2024 1 20240110 N"},
        // A generated sequence is rewritten by the next one, or by itself again, not yet
        // generated and with the movements asked for.
        {Stored{0, "20250101"}, 1, false, "", PeriodField::Anio, "2024 1 00000000 N"},
        {Stored{1, "20240110"}, 2, false, "", PeriodField::Anio, "2024 2 00000000 N"},
        {Stored{1, "20240110"}, 1, false, "", PeriodField::Anio, "2024 1 00000000 N"},
        {Stored{2, "20260401"}, 2, true, "", PeriodField::Anio, "2024 2 00000000 S"},
    };
    for (const Case& c : cases) {
        // The trace shows -1 where no header was stored, so "-1 -> 1" is a rectification without
        // an original.
        SCOPED_TRACE(std::to_string(c.stored ? c.stored->sequence : -1) + " -> " +
                     std::to_string(c.sequence));
        db.execute(QStringLiteral("DELETE FROM Cabecera"));
        // Another informant's header of the same year and another year of the informant.
        insertHeader(QStringLiteral("2024"), 5, QStringLiteral("20250101"), 30500010912.0);
        // Together with the other informant's row, this one must come out unchanged; an update
        // that misses the CUIT or the year in its condition would alter one of them.
        insertHeader(QStringLiteral("2023"), 0, QStringLiteral("00000000"));
        if (c.stored)
            insertHeader(QStringLiteral("2024"), c.stored->sequence,
                         QString::fromUtf8(c.stored->generated));

        const std::optional<PeriodRefusal> refused =
            storePeriod(db, {Cuit, QStringLiteral("2024"), c.sequence, c.noMovements});
        if (*c.message) {
            ASSERT_TRUE(refused.has_value());
            EXPECT_EQ(refused->mensaje, QString::fromUtf8(c.message));
            EXPECT_EQ(refused->foco, c.focus);
        } else {
            EXPECT_FALSE(refused.has_value()) << refused->mensaje.toStdString();
        }
        // Follows the sort order of headers(): the other informant first, then 2023, and the 2024
        // row of the case at the end.
        QStringList expected{QStringLiteral("30500010912 2024 5 20250101 N"),
                             QStringLiteral("30712345671 2023 0 00000000 N")};
        // Empty only for the refused rectification without an original, where no 2024 row may
        // appear.
        if (*c.header)
            expected << QStringLiteral("30712345671 ") + QString::fromUtf8(c.header);
        EXPECT_EQ(headers(), expected);
    }
}

// Deleting a period spans three tables and must be undone as a whole when one of the deletes
// fails.
TEST(deletePeriod, AFailureLeavesAllThreeTables) {
    test::TestInstallation installation;
    Database& db = LocalDatabase();
    db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, FechaGeneracion, "
                              "SinMovimientos) VALUES (30712345671, '2024', 0, '00000000', 'N')"));
    db.execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento) VALUES "
                              "(30712345671, '2024', 20123456786)"));
    // Without the commissions table the third delete fails after the first two ran.
    db.execute(QStringLiteral("DROP TABLE Comisiones"));

    // The cast drops the returned optional on purpose; here the failure must arrive as an
    // exception, not as a refusal.
    EXPECT_THROW(static_cast<void>(deletePeriod(db, Cuit, QStringLiteral("2024"))), DbError);
    // The row is back although its delete had already run, and the same holds for Obligados below.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Cabecera")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Obligados")).toInt(), 1);
}

// Asks for sequence 1 over a stored 0 that differs only in its generation date; a real date such
// as 20250310 is the one that lets it through.
TEST(storePeriod, RectificationNeedsTheStoredSequenceGenerated) {
    test::TestInstallation installation;
    Database& db = LocalDatabase();
    // A header never generated may carry an empty or missing date as well as "00000000".
    struct Case {
        // Bound as a parameter below, so the missing date and the empty text reach the database as
        // two different values.
        QVariant date;
        bool refused;
    };
    const Case cases[] = {{QVariant(), true},
                          {QStringLiteral(""), true},
                          {QStringLiteral("00000000"), true},
                          {QStringLiteral("20250310"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        // The SELECT below has no condition and needs this case's header to be the only row.
        db.execute(QStringLiteral("DELETE FROM Cabecera"));
        db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, "
                                  "FechaGeneracion, SinMovimientos) VALUES (30712345671, '2024', "
                                  "0, ?, 'N')"),
                   {c.date});
        const auto refused =
            storePeriod(db, {QStringLiteral("30712345671"), QStringLiteral("2024"), 1, false});
        EXPECT_EQ(refused.has_value(), c.refused);
        // The stored sequence must agree with the returned value: still 0 after a refusal, 1 after
        // a store.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Secuencia FROM Cabecera")).toInt(),
                  c.refused ? 0 : 1);
    }
}
