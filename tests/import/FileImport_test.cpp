/*
 * Imports small files built in memory into a period that already has rows, and checks what is
 * stored, what is kept and what is told. A file is first checked into work tables and then stored
 * from them, either adding to the period or replacing its rows of that kind. The tests compare the
 * tables before and after, so they also show what a replacement must leave alone: other years and
 * the other kind of record.
 */
#include "ImportacionTest.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "data/UndoCopies.h"
#include "import/ImportLayout.h"
#include "rules/RecordKind.h"
#include "session/SessionContext.h"
#include "support/PeriodoDePrueba.h"

using namespace sorteval;
using test::archivo;
using test::comision;
using test::sujeto;

namespace {

const QString Exito = QStringLiteral("La importación ha finalizado con éxito.");

class ImportoArchivoTest : public test::ImportacionTest {
protected:
    // Ordered by period and then by insertion, so two calls can be compared as plain lists.
    QStringList comisiones() {
        return test::FilasDe(QStringLiteral("SELECT Periodo, NumeroDocumento, MesPago, Importe "
                                            "FROM Comisiones ORDER BY Periodo, rowid"));
    }
};

TEST_F(ImportoArchivoTest, AppendsAddsToThePeriodAndSaysSoOnceStored) {
    QStringList vistos;
    // Reads the table at the moment the box appears; being equal to the final rows, it shows that
    // nothing is stored after the user is told of success.
    m_boxes.onMessage([&](const test::RecordedBox&) { vistos = test::ObligadosGrabados(); });
    EXPECT_EQ(importo(RecordKind::Sujetos, archivo({sujeto()})), ImportOutcome::Correcto);
    EXPECT_EQ(m_boxes.texts(), QStringList{Exito});
    EXPECT_EQ(m_boxes.last().title, QStringLiteral("INFORMACION"));
    EXPECT_EQ(vistos, test::ObligadosGrabados()) << "stored before the message";
    EXPECT_EQ(test::ObligadosGrabados(),
              (QStringList{"2024 20123456786 PREVIO", "2024 20300000011 PREVIO",
                           "2024 20500000059 AGENCIA UNO                   "}));
}

TEST_F(ImportoArchivoTest, ReplacingSubjectsKeepsTheCommissionsAndOtherYears) {
    // A commission of another year, whose subject is one of those replaced in 2024, to show that
    // neither table nor year is touched by mistake.
    test::InsertoComision(QStringLiteral("2023"), QStringLiteral("20123456786"),
                          QStringLiteral("05"), 1, 3);
    const QStringList antes = comisiones();
    EXPECT_EQ(importo(RecordKind::Sujetos, archivo({sujeto({{1, "27400000021"}})}), true),
              ImportOutcome::Correcto);
    EXPECT_EQ(test::ObligadosGrabados(),
              QStringList{"2024 27400000021 AGENCIA UNO                   "});
    EXPECT_EQ(comisiones(), antes);
}

// Only an import that replaces rows keeps a copy to undo it, taken before the rows go.
TEST_F(ImportoArchivoTest, ReplacingThePeriodsRowsKeepsACopyOfThemFirst) {
    const QString app = session().AppFolder;
    EXPECT_EQ(importo(RecordKind::Sujetos, archivo({sujeto()})), ImportOutcome::Correcto);
    EXPECT_FALSE(lastUndoCopy(app)) << "an import that adds";
    const QStringList before = test::ObligadosGrabados();
    EXPECT_EQ(importo(RecordKind::Sujetos, archivo({sujeto({{1, "27400000021"}})}), true),
              ImportOutcome::Correcto);
    const std::optional<UndoCopy> kept = lastUndoCopy(app);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->step, QStringLiteral("Importar sujetos informados reemplazando los de 2024"));
    // The copy takes the place of the open database for one comparison, as ObligadosGrabados reads
    // through LocalDatabase. The real one is moved aside and put back afterwards.
    Database now = std::move(LocalDatabase());
    LocalDatabase() = AbroBase(kept->path);
    EXPECT_EQ(test::ObligadosGrabados(), before);
    LocalDatabase() = std::move(now);
}

TEST_F(ImportoArchivoTest, ReplacingCommissionsKeepsOtherYearsAndTheSubjects) {
    test::InsertoComision(QStringLiteral("2023"), QStringLiteral("20123456786"),
                          QStringLiteral("05"), 1, 3);
    const QStringList sujetos = test::ObligadosGrabados();
    // Only field 2, the month, is changed to 09. The commissions of 2024 give way to this one,
    // while the 2023 row with amount 3 stays.
    EXPECT_EQ(importo(RecordKind::Comisiones, archivo({comision({{2, "09"}})}), true),
              ImportOutcome::Correcto);
    EXPECT_EQ(comisiones(), (QStringList{"2023 20123456786 05 3", "2024 20123456786 09 1.5"}));
    EXPECT_EQ(test::ObligadosGrabados(), sujetos);
}

TEST_F(ImportoArchivoTest, AFailureWhileStoringKeepsThePeriodsRows) {
    ASSERT_EQ(controlo(RecordKind::Comisiones, archivo({comision({{2, "09"}})}), true),
              ImportOutcome::Correcto);
    const QStringList antes = comisiones();
    // The rows are already checked, so removing their work table makes the storing itself fail.
    // The period's rows must be as they were, whether or not the replacement had begun to delete
    // them.
    LocalDatabase().execute(QStringLiteral("DROP TABLE tmpComisiones"));
    EXPECT_THROW(GrabaDetalle(RecordKind::Comisiones, true), DbError);
    EXPECT_EQ(comisiones(), antes);
}

TEST_F(ImportoArchivoTest, ABrokenLayoutStopsBeforeTheFileIsRead) {
    // Leaves errors from a first file with field 4 empty. They are still there at the end, which
    // shows that the second file was never checked.
    controlo(RecordKind::Sujetos, archivo({sujeto({{4, ""}})}));
    const QStringList antes = errores();
    // The first field ends at position 11, so a second one starting at 5 overlaps it.
    LocalDatabase().execute(QStringLiteral("UPDATE tmpImportacion SET Desde = 5 WHERE Orden = 2"));
    EXPECT_EQ(checkAndImportFile(escribo(archivo({sujeto()})), {RecordKind::Sujetos, false, {}}),
              ImportOutcome::Detenido);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Tiene rangos superpuestos en el diseño ingresado."});
    EXPECT_EQ(errores(), antes);
}

TEST_F(ImportoArchivoTest, ThePeriodsRowsOfEachKind) {
    EXPECT_TRUE(periodHasRowsOfKind(RecordKind::Sujetos));
    EXPECT_TRUE(periodHasRowsOfKind(RecordKind::Comisiones));
    // A year without rows: the answer depends on the chosen period, not on the tables being empty.
    test::EligoPeriodo(QStringLiteral("2025"));
    EXPECT_FALSE(periodHasRowsOfKind(RecordKind::Sujetos));
    EXPECT_FALSE(periodHasRowsOfKind(RecordKind::Comisiones));
}

} // namespace
