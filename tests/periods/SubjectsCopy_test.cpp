/*
 * Tests of the copy of an informant's agents from one year to another, on the local database. A
 * test fills Obligados with insertAgent, runs copySubjects or storePeriodWithSubjects, and reads
 * the tables back as rows of text to compare. The fixture stores the headers of 2024 and 2025
 * first, because a copy to a year without a header is refused. A run can end in three ways:
 * refused before the agents are checked, stopped with the errors listed in tblErrores, or copied
 * whole. The tests check what each way leaves behind.
 */
#include "periods/SubjectsCopy.h"

#include "data/Connections.h"
#include "rules/tblErrores.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace sorteval;
using namespace sorteval::test;

namespace {

// The informant of the fixture's headers and agents. agentsOf repeats the number inside its query,
// so the two have to change together.
const QString Cuit = QStringLiteral("30712345671");
// The order matters to the comparison of years: Periodo stands between two other columns, so in a
// row of text the year has a space on each side.
const QString EveryColumn =
    QStringLiteral("CUIT, Periodo, Denominacion, NumeroDocumento, Calle, NroPuerta, Piso, Dpto, "
                   "Sector, Torre, Manzana, CodigoPostal, Localidad, Partido, Provincia");

// Stored values by column name; the others are those of a valid agent of Santa Fe.
using Changes = std::initializer_list<std::pair<const char*, QVariant>>;

// Stores one agent of the informant, with `changes` laid over the defaults. With {{"Provincia",
// 0.0}} the 12.0 gives way to 0.0 and the rest stays. Sector, Torre and Manzana are not in the
// list, so they are left to the table's default.
void insertAgent(const QString& year, Changes changes = {}) {
    QList<std::pair<QString, QVariant>> values{
        {QStringLiteral("CUIT"), Cuit.toDouble()},
        {QStringLiteral("Periodo"), year},
        {QStringLiteral("Denominacion"), QStringLiteral("AGENCIA UNO")},
        {QStringLiteral("NumeroDocumento"), 20500000059.0},
        {QStringLiteral("Calle"), QStringLiteral("SAN MARTIN")},
        {QStringLiteral("NroPuerta"), QStringLiteral("123")},
        {QStringLiteral("Piso"), QStringLiteral("2")},
        {QStringLiteral("Dpto"), QStringLiteral("B")},
        {QStringLiteral("CodigoPostal"), QStringLiteral("S2000ABC")},
        {QStringLiteral("Localidad"), QStringLiteral("ROSARIO")},
        {QStringLiteral("Partido"), QStringLiteral("ROSARIO")},
        {QStringLiteral("Provincia"), 12.0},
    };
    // Only a column already in the list can be changed: a name that matches none is passed over
    // without a failure.
    for (const auto& [column, value] : changes) {
        for (auto& stored : values) {
            if (stored.first == QLatin1String(column))
                stored.second = value;
        }
    }
    QStringList columns;
    QStringList marks;
    QVariantList params;
    // The three lists grow together, so the nth mark stands for the nth column and takes the nth
    // parameter.
    for (const auto& [column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
        params << value;
    }
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (") + columns.join(u',') +
                                QStringLiteral(") VALUES (") + marks.join(u',') + u')',
                            params);
}

// The order by document number gives the agents of two years the same sequence, so that their rows
// can be compared one by one.
QStringList agentsOf(const QString& year) {
    return FilasDe(QStringLiteral("SELECT ") + EveryColumn +
                   QStringLiteral(" FROM Obligados WHERE CUIT = 30712345671 AND Periodo = '") +
                   year + QStringLiteral("' ORDER BY NumeroDocumento"));
}

// The cast makes the record number read as a whole number: the agent's CUIT for a broken rule, 0
// for a duplicate.
QStringList errorRows() {
    return FilasDe(QStringLiteral("SELECT CAST(NREG_ERR AS INTEGER), DESC_ERR FROM tblErrores"));
}

class SubjectsCopyTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the installation is there when the headers
    // are stored. Both years are originals with movements; 2024 has a generation date and 2025 has
    // none.
    SubjectsCopyTest() {
        InsertoCabecera(Cuit.toDouble(), QStringLiteral("2024"), 0, QStringLiteral("20250310"),
                        QStringLiteral("N"));
        InsertoCabecera(Cuit.toDouble(), QStringLiteral("2025"), 0, QStringLiteral("00000000"),
                        QStringLiteral("N"));
    }

    // The last value is the progress callback, left empty here: the copy has to work with nobody
    // listening.
    SubjectsCopyResult copy(const QString& desde = QStringLiteral("2024"),
                            const QString& periodo = QStringLiteral("2025")) {
        return copySubjects(LocalDatabase(), {Cuit, desde, periodo, {}});
    }

    TestInstallation installation;
    RecordingInteraction boxes;
};

} // namespace

TEST_F(SubjectsCopyTest, CleanAgentsAreCopiedWholeAndTheirCommissionsStay) {
    insertAgent(QStringLiteral("2024"));
    // An agent of province 0, which must have no locality: the opposite of the Santa Fe agent,
    // whose locality is stored. The Ñ checks that text outside ASCII comes through the copy
    // unchanged.
    insertAgent(QStringLiteral("2024"), {{"NumeroDocumento", 20123456786.0},
                                         {"Denominacion", QStringLiteral("MUÑOZ E HIJOS")},
                                         {"Provincia", 0.0},
                                         {"CodigoPostal", QStringLiteral("C1055AAB")},
                                         {"Localidad", QString()},
                                         {"Partido", QString()}});
    // A commission of the first agent in the source year. The count for 2025 further down must
    // stay at 0.
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20500000059"), QStringLiteral("03"), 7,
                    150);
    InsertoAgenteConComision(30500010912.0, QStringLiteral("2024")); // another informant's
    const QStringList before = agentsOf(QStringLiteral("2024"));

    // Collects the calls as (done, total). Only the last one is checked, so the copy is free to
    // choose how often it reports.
    QList<std::pair<qint64, qint64>> progress;
    const SubjectsCopyResult result =
        copySubjects(LocalDatabase(), {Cuit, QStringLiteral("2024"), QStringLiteral("2025"),
                                       [&](qint64 done, qint64 total) {
                                           progress.append({done, total});
                                       }});

    EXPECT_FALSE(result.refusal);
    EXPECT_EQ(result.errores, 0);
    EXPECT_EQ(result.copiados, 2);
    // The expected rows are the source rows with the year swapped. The spaces in the pattern keep
    // the change to the year as a whole word: "2024 AGENCIA UNO" becomes "2025 AGENCIA UNO", while
    // the same digits inside a longer number would stay.
    QStringList expected = before;
    expected.replaceInStrings(QStringLiteral(" 2024 "), QStringLiteral(" 2025 "));
    EXPECT_EQ(agentsOf(QStringLiteral("2025")), expected);
    // The copy must leave the source year as it was.
    EXPECT_EQ(agentsOf(QStringLiteral("2024")), before);
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT count(*) FROM Obligados WHERE CUIT = 30500010912")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT count(*) FROM Comisiones WHERE Periodo = '2025'")),
              QStringList{QStringLiteral("0")});
    // An assertion that stops the test, because last() may not be called on an empty list.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), std::make_pair(qint64(2), qint64(2)));
    EXPECT_TRUE(errorRows().isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Runs each case with a good agent beside the one under test, so that a single error must hold
// back both. The errors are compared as text, including the double space some of them carry.
TEST_F(SubjectsCopyTest, EachStoredAgentMeetsTheRulesOfAnImportRecordedUnderItsCuit) {
    struct Case {
        const char* what;
        Changes changes;
        QStringList errors; // after the CUIT, as an import writes them
    };
    const QString cuitRule = QStringLiteral("EL CAMPO CUIT AGENTE DE LOTERIA");
    // A case names only the columns it breaks; the rest comes from insertAgent. An empty list of
    // errors marks the case that has to be copied. Some cases break two things and expect one
    // error: province 15 with postal code "X" reports the province alone.
    const Case cases[] = {
        {"valid", {}, {}},
        {"no street, no door number",
         {{"Calle", QStringLiteral("  ")}, {"NroPuerta", QString()}},
         {"EL CAMPO CALLE  DEBE SER INFORMADO", "EL CAMPO NUMERO DE PUERTA  DEBE SER INFORMADO"}},
        // Typed in the entry window, where the rule of the check digit is the CUIT box's.
        {"wrong check digit", {{"NumeroDocumento", 20500000058.0}}, {cuitRule + " ES INVÁLIDO"}},
        // A stored number of ten digits is the CUIT 0xxxxxxxxxx, as the filing would write it.
        {"ten digits", {{"NumeroDocumento", 2050000005.0}}, {cuitRule + " ES INVÁLIDO"}},
        {"postal code of another province",
         {{"CodigoPostal", QStringLiteral("B1900AAA")}},
         {"EL CÓDIGO POSTAL ES ERRÓNEO"}},
        {"province no longer in the table: postal code not examined",
         {{"Provincia", 15.0}, {"CodigoPostal", QStringLiteral("X")}},
         {"EL CAMPO CODIGO DE PROVINCIA NO EXISTE"}},
        {"no province stored: neither postal code nor locality examined",
         {{"Provincia", QVariant()}},
         {"EL CAMPO CODIGO DE PROVINCIA DEBE SER INFORMADO"}},
        {"capital with a locality",
         {{"Provincia", 0.0}, {"CodigoPostal", QStringLiteral("C1055AAB")}, {"Partido", QString()}},
         {"EL CAMPO LOCALIDAD NO DEBE SER INFORMADO PARA LA PROVINCIA INDICADA"}},
    };
    for (const Case& c : cases) {
        // Removes the agents of the previous case, so that each one starts from the same two rows.
        LocalDatabase().execute(QStringLiteral("DELETE FROM Obligados"));
        insertAgent(QStringLiteral("2024"), {{"NumeroDocumento", 20123456786.0}});
        insertAgent(QStringLiteral("2024"), c.changes);
        // Read back from the table, since a case may change the number: the first gives
        // 20500000059, the one of ten digits 2050000005. No zero is put in front, because the list
        // holds the CUIT as a number.
        const QString cuit = QString::number(
            LocalDatabase()
                .scalar(QStringLiteral("SELECT max(NumeroDocumento) FROM Obligados WHERE "
                                       "NumeroDocumento <> 20123456786"))
                .toLongLong());
        const SubjectsCopyResult result = copy();
        QStringList expected;
        for (const QString& error : c.errors)
            expected << cuit + u' ' + error;
        // The loop does not empty tblErrores, so equality also shows that a run drops the errors
        // of the one before: after the two of the missing street, the next case expects exactly
        // one.
        EXPECT_EQ(errorRows(), expected) << c.what;
        EXPECT_EQ(result.errores, c.errors.size()) << c.what;
        // All or nothing: 2 agents when there is no error, 0 when there is at least one, although
        // the other agent is good.
        EXPECT_EQ(agentsOf(QStringLiteral("2025")).size(), c.errors.isEmpty() ? 2 : 0) << c.what;
        LocalDatabase().execute(QStringLiteral("DELETE FROM Obligados WHERE Periodo = '2025'"));
    }
}

// Two equal rows give one error, not two. It goes under record number 0, with the CUIT at the end
// of the text, unlike the errors of the rules.
TEST_F(SubjectsCopyTest, AnAgentTwiceInTheSourceIsListedOnceAndNothingIsCopied) {
    insertAgent(QStringLiteral("2024"));
    insertAgent(QStringLiteral("2024"));
    insertAgent(QStringLiteral("2024"), {{"NumeroDocumento", 20123456786.0}});

    const SubjectsCopyResult result = copy();

    EXPECT_EQ(result.errores, 1);
    EXPECT_EQ(errorRows(),
              QStringList{QStringLiteral("0 AGENTE DE LOTERIA DUPLICADO (CUIT) 20500000059")});
    EXPECT_TRUE(agentsOf(QStringLiteral("2025")).isEmpty());
}

// Each case has a different reason for refusal. Neither the stored data nor the error list may
// change, which shows that the refusal comes before the agents are examined.
TEST_F(SubjectsCopyTest, ACopyThatCannotBeMadeIsRefusedBeforeAnyCheck) {
    insertAgent(QStringLiteral("2024"));
    // 2023 has a header without movements and no agents; 2022 has a header and an agent. They
    // serve as destinations for two different refusals.
    InsertoCabecera(Cuit.toDouble(), QStringLiteral("2023"), 0, QStringLiteral("00000000"),
                    QStringLiteral("S"));
    InsertoCabecera(Cuit.toDouble(), QStringLiteral("2022"), 0, QStringLiteral("00000000"),
                    QStringLiteral("N"));
    insertAgent(QStringLiteral("2022"));
    // A run that reached the checks would replace this row, so finding it intact proves the run
    // stopped earlier.
    GraboError(7, QStringLiteral("EARLIER RUN"));
    struct Case {
        const char* desde;
        const char* periodo;
        QString refusal;
    };
    // 2021 fails as a source without agents and 2026 as a destination without a header. The last
    // year carries a quote and a condition, which the rule of four digits turns away before it can
    // become part of a filter.
    const Case cases[] = {
        {"2024", "2024", QStringLiteral("Los sujetos informados se copian de otro período.")},
        {"2021", "2025", QStringLiteral("El período 2021 no tiene sujetos informados.")},
        {"2024", "2022",
         QStringLiteral("El período 2022 ya tiene sujetos informados: se copian solo a un período "
                        "que no tiene ninguno.")},
        {"2024", "2026", QStringLiteral("No existe el período 2026 del informante.")},
        {"2024", "2023",
         QStringLiteral("El período 2023 es una presentación SIN movimientos: no lleva sujetos "
                        "informados.")},
        {"24", "2025", QStringLiteral("El período \"24\" no es un año de cuatro dígitos.")},
        {"2024", "2025' Or '1'='1",
         QStringLiteral("El período \"2025' Or '1'='1\" no es un año de cuatro dígitos.")},
    };
    const QStringList before = DatosGuardados();
    for (const Case& c : cases) {
        const SubjectsCopyResult result =
            copy(QString::fromLatin1(c.desde), QString::fromLatin1(c.periodo));
        // Stops here if there is no refusal, because the next line reads its text.
        ASSERT_TRUE(result.refusal) << c.desde << " " << c.periodo;
        EXPECT_EQ(result.refusal->text(), c.refusal);
        EXPECT_EQ(DatosGuardados(), before) << c.desde << " " << c.periodo;
        EXPECT_EQ(errorRows(), QStringList{QStringLiteral("7 EARLIER RUN")});
    }
}

TEST_F(SubjectsCopyTest, ANewPeriodAndItsAgentsAreStoredTogetherOrNotAtAll) {
    insertAgent(QStringLiteral("2024"));
    // Sequence 0 is an original, and false is stored as SinMovimientos 'N'. The copy below names
    // the same year, 2026, for which the fixture has no header.
    const NewPeriod original{Cuit, QStringLiteral("2026"), 0, false};
    const SubjectsCopy copia{Cuit, QStringLiteral("2024"), QStringLiteral("2026"), {}};

    // A rectification of a year without an original: neither the header nor the agents.
    NewPeriodWithSubjects result =
        storePeriodWithSubjects(LocalDatabase(), {Cuit, QStringLiteral("2026"), 1, false}, copia);
    // `rechazo` is the refusal of the header; a refusal of the copy is held apart, in
    // `copia.refusal`.
    ASSERT_TRUE(result.rechazo);
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT count(*) FROM Cabecera WHERE Periodo = '2026'")),
              QStringList{QStringLiteral("0")});

    // An agent with an error: listed, and the year is not added either.
    LocalDatabase().execute(QStringLiteral("UPDATE Obligados SET Calle = ''"));
    // Neither refusal tells of this outcome: `rechazo` is empty and only the count of errors shows
    // that nothing was stored.
    result = storePeriodWithSubjects(LocalDatabase(), original, copia);
    EXPECT_FALSE(result.rechazo);
    EXPECT_EQ(result.copia.errores, 1);
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT count(*) FROM Cabecera WHERE Periodo = '2026'")),
              QStringList{QStringLiteral("0")});

    // With the street back, the same two requests succeed, so the failed attempts left nothing of
    // 2026 in the way.
    LocalDatabase().execute(QStringLiteral("UPDATE Obligados SET Calle = 'SAN MARTIN'"));
    result = storePeriodWithSubjects(LocalDatabase(), original, copia);
    EXPECT_FALSE(result.rechazo);
    EXPECT_FALSE(result.copia.refusal);
    EXPECT_EQ(result.copia.copiados, 1);
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT Periodo, Secuencia, SinMovimientos FROM Cabecera "
                                     "WHERE Periodo = '2026'")),
              QStringList{QStringLiteral("2026 0 N")});
    EXPECT_EQ(agentsOf(QStringLiteral("2026")).size(), 1);
}
