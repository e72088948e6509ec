/*
 * Exercises PeriodSubjects against the database of a test installation: adding, modifying and
 * deleting agents of the chosen period, the grid query and the search. The fixture leaves one
 * agent with one commission in 2023 and then chooses 2024, so a write that forgets to filter by
 * period shows up as a change in the 2023 rows. The tests write agents through the class, insert
 * commissions directly, and compare what is stored as lists of text lines. The search test needs
 * no fixture, because it matches on values handed to it.
 */
#include "entry/Obligados.h"

#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/DbError.h"
#include "session/SessionContext.h"
#include "support/PeriodoDePrueba.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sorteval;

namespace {

// In number order these run Agente, Nuevo, Otro (20..., 23..., 27...), and the expected lists
// follow that order within a period.
const QString Agente = QStringLiteral("20123456786");
const QString Otro = QStringLiteral("27234567891");
const QString Nuevo = QStringLiteral("23345678905");

// The texts are typed in lower or mixed case on purpose, so a stored row tells which fields were
// turned to upper case and which were kept. Provincia is "01" to show that it comes back as the
// number 1.
SubjectEntry agente(const QString& cuit, const QString& nombre = QStringLiteral("Pérez ñandú")) {
    SubjectEntry o;
    o.Cuit = cuit;
    o.Denominacion = nombre;
    o.Calle = QStringLiteral("av. de mayo");
    o.NroPuerta = QStringLiteral("12b");
    o.Piso = QStringLiteral("pb");
    o.Dpto = QStringLiteral("of a");
    o.Sector = QStringLiteral("s1");
    o.Torre = QStringLiteral("t2");
    o.Manzana = QStringLiteral("mz");
    o.CodigoPostal = QStringLiteral("c1084abc");
    o.Localidad = QStringLiteral("san josé");
    o.Partido = QStringLiteral("capital");
    o.Provincia = QStringLiteral("01");
    return o;
}

// The amount is the same 10.5 in each row because comisiones() does not read it; only the key
// columns matter here.
void comision(const QString& anio, const QString& cuit, const QString& mes, int juego) {
    test::InsertoComision(anio, cuit, mes, juego, 10.5);
}

// "year cuit month game" of every commission row, in a fixed order.
QStringList comisiones() {
    // Eleven zeros in the format keep a leading zero that the numeric column cannot hold, and the
    // ORDER BY names each selected column, so the list can be compared whole.
    return test::FilasDe(QStringLiteral(
        "SELECT Periodo, Format(NumeroDocumento, '00000000000'), MesPago, CodigoJuego "
        "FROM Comisiones ORDER BY Periodo, NumeroDocumento, MesPago, CodigoJuego"));
}

class ObligadosTest : public ::testing::Test {
protected:
    // add() takes no period, so the one chosen last decides where a row goes. The 2023 rows must
    // be written before the switch to 2024; each test then starts with an empty 2024 and the same
    // CUIT already present in 2023.
    void SetUp() override {
        test::EligoPeriodo(QStringLiteral("2023"));
        ASSERT_EQ(subjects.add(agente(Agente, QStringLiteral("Viejo"))).result, Result::Stored);
        comision(QStringLiteral("2023"), Agente, QStringLiteral("03"), 1);
        test::EligoPeriodo(QStringLiteral("2024"));
    }

    using Result = PeriodSubjects::Result;

    // Declared before subjects, so the installation is set up first and is still there when
    // subjects is destroyed.
    test::TestInstallation installation;
    PeriodSubjects subjects;
};

} // namespace

TEST_F(ObligadosTest, AddStoresNamesInUpperCaseAndTheRestAsTypedAndRemembersTheName) {
    ASSERT_EQ(subjects.add(agente(Agente)).result, Result::Stored);

    // The filter on 2024 leaves out the fixture's 2023 row, so the single row read here is the one
    // just added.
    Query q =
        LocalDatabase().query(QStringLiteral("SELECT * FROM Obligados WHERE Periodo = '2024'"));
    ASSERT_TRUE(q.next());
    // Both sides are compared as text, which lets numbers and strings share one table:
    // 20123456786.0 reads "20123456786" and the typed province "01" reads "1". The CUIT column
    // holds a number that is not in the entry passed to add(); the agent's own goes to
    // NumeroDocumento.
    const std::pair<const char*, QVariant> expected[] = {
        {"CUIT", 30712345671.0},
        {"NumeroDocumento", 20123456786.0},
        {"Denominacion", QStringLiteral("PÉREZ ÑANDÚ")},
        {"Calle", QStringLiteral("AV. DE MAYO")},
        {"NroPuerta", QStringLiteral("12b")},
        {"Piso", QStringLiteral("pb")},
        {"Dpto", QStringLiteral("of a")},
        {"Sector", QStringLiteral("s1")},
        {"Torre", QStringLiteral("t2")},
        {"Manzana", QStringLiteral("mz")},
        {"CodigoPostal", QStringLiteral("C1084ABC")},
        {"Localidad", QStringLiteral("SAN JOSÉ")},
        {"Partido", QStringLiteral("CAPITAL")},
        {"Provincia", 1.0},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(q.value(QString::fromLatin1(field)).toString(), value.toString()) << field;
    EXPECT_FALSE(q.next());
    // The name is remembered in its stored, upper-case form, not as it was typed.
    EXPECT_EQ(dataServices().getInformados(Agente), QStringLiteral("PÉREZ ÑANDÚ"));
}

// The filing writer refuses a null text, so what the window leaves empty must not become one.
TEST_F(ObligadosTest, FieldsLeftEmptyAreStoredAsEmptyTexts) {
    // Apart from Cuit, the fields keep their default QString, which is a null string and not
    // merely an empty one. That is the case a plain pass-through would store as null.
    SubjectEntry soloCuit;
    soloCuit.Cuit = Agente;
    ASSERT_EQ(subjects.add(soloCuit).result, Result::Stored);
    Query q =
        LocalDatabase().query(QStringLiteral("SELECT * FROM Obligados WHERE Periodo = '2024'"));
    ASSERT_TRUE(q.next());
    // Walks the columns by index, so a column added to the table later is checked too.
    for (int i = 0; i < q.columnCount(); ++i)
        EXPECT_FALSE(q.value(i).isNull()) << q.columnName(i).toStdString();
}

TEST_F(ObligadosTest, AddRefusesACuitAlreadyInThePeriodOnly) {
    ASSERT_EQ(subjects.add(agente(Agente)).result, Result::Stored);
    // The first add succeeded although 2023 already has this CUIT; the second fails because 2024
    // now has it. The list below proves that the refused entry did not overwrite the stored name.
    EXPECT_EQ(subjects.add(agente(Agente, QStringLiteral("Otro nombre"))).result,
              Result::Duplicate);
    EXPECT_EQ(PeriodSubjects::message(Result::Duplicate), QStringLiteral("Sujeto Duplicado."));
    EXPECT_EQ(test::ObligadosGrabados(),
              QStringList({QStringLiteral("2023 20123456786 VIEJO"),
                           QStringLiteral("2024 20123456786 PÉREZ ÑANDÚ")}));
}

TEST_F(ObligadosTest, ModifyKeepingTheCuitRewritesTheRowWithoutTheExistingSearch) {
    ASSERT_EQ(subjects.add(agente(Agente)).result, Result::Stored);
    comision(QStringLiteral("2024"), Agente, QStringLiteral("05"), 2);

    // Old and new CUIT are equal. A search for the new one would find the very row being modified
    // and answer Existing, so an unchanged CUIT has to skip that search.
    EXPECT_EQ(subjects.modify(Agente, agente(Agente, QStringLiteral("nombre nuevo"))).result,
              Result::Stored);
    EXPECT_EQ(test::ObligadosGrabados(),
              QStringList({QStringLiteral("2023 20123456786 VIEJO"),
                           QStringLiteral("2024 20123456786 NOMBRE NUEVO")}));
    EXPECT_EQ(comisiones(), QStringList({QStringLiteral("2023 20123456786 03 1"),
                                         QStringLiteral("2024 20123456786 05 2")}));
}

TEST_F(ObligadosTest, ModifyToANewCuitMovesTheRowAndItsCommissionsOfThePeriod) {
    ASSERT_EQ(subjects.add(agente(Agente)).result, Result::Stored);
    ASSERT_EQ(subjects.add(agente(Otro, QStringLiteral("Otra"))).result, Result::Stored);
    // Two commissions in different months and games show that the whole set follows the agent. The
    // same agent's 2023 commission and the other agent's 2024 one are the rows that must stay put.
    comision(QStringLiteral("2024"), Agente, QStringLiteral("05"), 2);
    comision(QStringLiteral("2024"), Agente, QStringLiteral("06"), 3);
    comision(QStringLiteral("2024"), Otro, QStringLiteral("05"), 2);

    EXPECT_EQ(subjects.modify(Agente, agente(Nuevo, QStringLiteral("movido"))).result,
              Result::Stored);
    EXPECT_EQ(test::ObligadosGrabados(), QStringList({QStringLiteral("2023 20123456786 VIEJO"),
                                                      QStringLiteral("2024 23345678905 MOVIDO"),
                                                      QStringLiteral("2024 27234567891 OTRA")}));
    // Only the CUIT changes in the moved rows: "2024 20123456786 05 2" becomes "2024 23345678905
    // 05 2".
    EXPECT_EQ(comisiones(), QStringList({QStringLiteral("2023 20123456786 03 1"),
                                         QStringLiteral("2024 23345678905 05 2"),
                                         QStringLiteral("2024 23345678905 06 3"),
                                         QStringLiteral("2024 27234567891 05 2")}));
    // modify() remembers the name under the new CUIT, just as add() does.
    EXPECT_EQ(dataServices().getInformados(Nuevo), QStringLiteral("MOVIDO"));
}

TEST_F(ObligadosTest, ModifyRefusesAnotherAgentsCuitAndAMissingRowWritingNothing) {
    ASSERT_EQ(subjects.add(agente(Agente)).result, Result::Stored);
    ASSERT_EQ(subjects.add(agente(Otro, QStringLiteral("Otra"))).result, Result::Stored);
    comision(QStringLiteral("2024"), Agente, QStringLiteral("05"), 2);

    // Here the row to modify exists, but the CUIT it should take belongs to another agent of the
    // period, so moving it would leave two rows with one CUIT.
    EXPECT_EQ(subjects.modify(Agente, agente(Otro, QStringLiteral("x"))).result, Result::Existing);
    // Nuevo has no row in 2024. Old and new CUIT are equal, so this also shows that skipping the
    // search for an existing agent does not hide a missing row.
    EXPECT_EQ(subjects.modify(Nuevo, agente(Nuevo, QStringLiteral("x"))).result, Result::Missing);
    EXPECT_EQ(test::ObligadosGrabados(),
              QStringList({QStringLiteral("2023 20123456786 VIEJO"),
                           QStringLiteral("2024 20123456786 PÉREZ ÑANDÚ"),
                           QStringLiteral("2024 27234567891 OTRA")}));
    EXPECT_EQ(comisiones(), QStringList({QStringLiteral("2023 20123456786 03 1"),
                                         QStringLiteral("2024 20123456786 05 2")}));
    EXPECT_EQ(PeriodSubjects::message(Result::Existing), QStringLiteral("Sujeto Existente."));
    EXPECT_EQ(PeriodSubjects::message(Result::Missing), QStringLiteral("Sujeto Inexistente."));
}

TEST_F(ObligadosTest, DeleteTakesTheAgentsCommissionsOfThePeriodOnly) {
    ASSERT_EQ(subjects.add(agente(Agente)).result, Result::Stored);
    ASSERT_EQ(subjects.add(agente(Otro, QStringLiteral("Otra"))).result, Result::Stored);
    comision(QStringLiteral("2024"), Agente, QStringLiteral("05"), 2);
    comision(QStringLiteral("2024"), Otro, QStringLiteral("05"), 2);

    // The agent also has a 2023 row and the other agent has the same month and game in 2024, so a
    // delete by CUIT alone, or by month and game, would take too much.
    subjects.remove(Agente);
    EXPECT_EQ(test::ObligadosGrabados(), QStringList({QStringLiteral("2023 20123456786 VIEJO"),
                                                      QStringLiteral("2024 27234567891 OTRA")}));
    EXPECT_EQ(comisiones(), QStringList({QStringLiteral("2023 20123456786 03 1"),
                                         QStringLiteral("2024 27234567891 05 2")}));
}

TEST_F(ObligadosTest, DeleteAllEmptiesThePeriodOnly) {
    ASSERT_EQ(subjects.add(agente(Agente)).result, Result::Stored);
    ASSERT_EQ(subjects.add(agente(Otro, QStringLiteral("Otra"))).result, Result::Stored);
    comision(QStringLiteral("2024"), Agente, QStringLiteral("05"), 2);
    comision(QStringLiteral("2024"), Otro, QStringLiteral("05"), 2);

    // With two agents in 2024, leaving just the 2023 lines proves that the period is the only
    // condition.
    subjects.removeAll();
    EXPECT_EQ(test::ObligadosGrabados(), QStringList({QStringLiteral("2023 20123456786 VIEJO")}));
    EXPECT_EQ(comisiones(), QStringList({QStringLiteral("2023 20123456786 03 1")}));
}

// A failure on the commissions must not leave the agent changed or gone on its own.
TEST_F(ObligadosTest, AFailureOnTheCommissionsUndoesTheWholeWrite) {
    ASSERT_EQ(subjects.add(agente(Agente)).result, Result::Stored);
    // The table goes after the agent has been stored, so the writes below fail on the commissions
    // while the Obligados table still works and can be read back.
    LocalDatabase().execute(QStringLiteral("DROP TABLE Comisiones"));

    const std::pair<const char*, std::function<void()>> writes[] = {
        {"modify", [this] { subjects.modify(Agente, agente(Nuevo)).result; }},
        {"delete", [this] { subjects.remove(Agente); }},
        {"delete all", [this] { subjects.removeAll(); }},
    };
    // The writes run one after another on the same rows. Each must be undone completely, or the
    // next one would start from a changed agent and the comparison would fail.
    for (const auto& [name, write] : writes) {
        EXPECT_THROW(write(), DbError) << name;
        EXPECT_EQ(test::ObligadosGrabados(),
                  QStringList({QStringLiteral("2023 20123456786 VIEJO"),
                               QStringLiteral("2024 20123456786 PÉREZ ÑANDÚ")}))
            << name;
    }
}

TEST_F(ObligadosTest, GridListsThePeriodByCuitWithElevenDigits) {
    // Added in the reverse of the expected order, so the list below comes out right only if the
    // query sorts by CUIT.
    ASSERT_EQ(subjects.add(agente(Otro, QStringLiteral("b"))).result, Result::Stored);
    // As a number this CUIT has ten digits, 3345678901; the grid has to give back the leading
    // zero.
    ASSERT_EQ(subjects.add(agente(QStringLiteral("03345678901"), QStringLiteral("a"))).result,
              Result::Stored);

    const QueryModel grid(LocalDatabase(), subjects.gridQuery());
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << grid.value(r, QStringLiteral("Ndoc")).toString() + u' ' +
                    grid.value(r, QStringLiteral("Denominacion")).toString() + u' ' +
                    grid.value(r, QStringLiteral("Provincia")).toString();
    EXPECT_EQ(rows,
              QStringList({QStringLiteral("03345678901 A 1"), QStringLiteral("27234567891 B 1")}));
}

// The search box's rule, on an agent's stored CUIT (a number) and name.
TEST(PeriodSubjectsSearch, FindsByTheCuitsDigitsOrByPartOfTheNameAsItReads) {
    // The values stand in the order of the search's columns, NumeroDocumento and then
    // Denominacion; matches() is given them as a list, without column names.
    const QVariantList gomez = {20012345678.0, QStringLiteral("GÓMEZ Y PEÑA S.A.")};
    struct Case {
        const char* text;
        bool found;
    };
    // Hyphens and outer spaces do not count in a CUIT, and part of it is enough: "45678" finds the
    // end of 20012345678. In names, case and accents are ignored, so "gomez" finds GÓMEZ, but ñ is
    // a letter of its own and "PENA" does not find PEÑA. "20-0123-x" finds nothing: its letter
    // keeps it from being read as digits, and the name does not contain it.
    const Case cases[] = {
        {"20012345678", true},  {"20-01234567-8", true}, {" 2001234 ", true},
        {"45678", true},        {"20012345679", false},  {"gomez", true},
        {"Gómez y peña", true}, {"PENA", false},         {"s.a.", true},
        {"ÑA S", true},         {"perez", false},        {"20-0123-x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<GridSearch> search = PeriodSubjects::search(QString::fromUtf8(c.text));
        ASSERT_TRUE(search);
        EXPECT_EQ(search->columns,
                  (QStringList{QStringLiteral("NumeroDocumento"), QStringLiteral("Denominacion")}));
        EXPECT_EQ(search->matches(gomez), c.found);
    }
    // Blank text gives no search at all, which differs from a search that finds nothing.
    EXPECT_FALSE(PeriodSubjects::search(QStringLiteral("   ")));
}
