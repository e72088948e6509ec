/*
 * Exercises the report routines against the recording user and the engine that the fixture
 * supplies: the titles of the error listing, the box shown for an engine error code, the clearing
 * of formula slots, and the export of recorded errors to a file. Results are read back from the
 * recorded boxes, the engine's own getters or the bytes on disk.
 */
#include "reports/ReportCodes.h"
#include "reports/ReportEngine.h"
#include "reports/ReportRoutines.h"

#include "rules/tblErrores.h"

#include "MotorDePrueba.h"
#include "support/QtPrinters.h"

#include <QFile>

using namespace sorteval;
using namespace sorteval::test;

namespace {

class mdlReportesTest : public MotorDePrueba {};

} // namespace

TEST(errorListingTitles, ImportFileOrGeneration) {
    const ListingTitles importacion = errorListingTitles(QStringLiteral("/home/u/sujetos.txt"));
    EXPECT_EQ(importacion.pTitulo, QStringLiteral("Listado de errores de importación"));
    EXPECT_EQ(importacion.pTituloReporte,
              QStringLiteral(
                  "Reporte de ERRORES detectados en el archivo a importar /home/u/sujetos.txt"));
    // An empty path is what selects the generation titles; any path text would be quoted in the
    // import title.
    const ListingTitles generacion = errorListingTitles(QString());
    EXPECT_EQ(generacion.pTitulo, QStringLiteral("Listado de errores de generación"));
    EXPECT_EQ(generacion.pTituloReporte,
              QStringLiteral("Reporte de ERRORES detectados en la generación."));
}

TEST_F(mdlReportesTest, erroresShowsTheTextOfKnownCodesOnly) {
    struct Case {
        int code;
        const char* text; // "" shows nothing
    };
    const Case cases[] = {
        {20508, "Error interno."},
        {20504, "Ha especificado un informe que no existe."},
        {20506, "Ha intentado establecer un nombre de archivo Nth, y éste se encuentra fuera de "
                "rango:     0< =  archivoN < N archivos."},
        {20524, "Ha intentado iniciar una impresión mientras Sorteval está imprimiendo otro "
                "trabajo."},
        {20526, "No ha especificado una impresora predeterminada. Especifique una en la "
                "configuración de impresoras del sistema."},
        {20516, ""},
        {0, ""},
        {20000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Drops the box of the previous case, so the count below belongs to this code alone.
        ui.clear();
        errores(c.code);
        if (*c.text == '\0') {
            EXPECT_TRUE(ui.boxes().isEmpty());
        } else {
            ASSERT_EQ(ui.boxes().size(), 1);
            EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
            EXPECT_EQ(ui.last().text, QString::fromUtf8(c.text));
        }
    }
}

TEST_F(mdlReportesTest, LimpioFormulasClearsTheSlotsUpToNAndTheSelection) {
    // Every slot is filled first, so an empty one afterwards can only come from the clearing.
    for (int slot = 0; slot < ReportEngine::FormulaSlots; ++slot)
        engine.setFormula(slot, QStringLiteral("F%1='x'").arg(slot));
    engine.setSelectionFormula(QStringLiteral("x"));
    // The bound is inclusive: 1 clears slots 0 and 1 and leaves slot 2, while the selection
    // formula goes whatever the bound.
    LimpioFormulas(1);
    EXPECT_TRUE(engine.Formula(0).isEmpty());
    EXPECT_TRUE(engine.Formula(1).isEmpty());
    EXPECT_EQ(engine.Formula(2), QStringLiteral("F2='x'"));
    EXPECT_TRUE(engine.SelectionFormula().isEmpty());
    LimpioFormulas(25);
    EXPECT_TRUE(engine.Formula(25).isEmpty());
}

// The byte-order mark first: without it a spreadsheet takes the file for its own code page.
TEST_F(mdlReportesTest, ExportedErrorsReadBackAsSemicolonSeparatedUtf8) {
    emptyErrorTable();
    GraboError(12, QStringLiteral("CUIT INVÁLIDO"));
    // A separator or quote inside a description makes the field quoted with its inner quotes
    // doubled, so "X" is expected as ""X"".
    GraboError(0, QStringLiteral("FALTA; SEPARADOR \"X\""));
    GraboError(3, QStringLiteral("AÑO"));
    const QString path = inst.root() + QStringLiteral("errores.csv");
    // An empty string means success; a failure comes back as its message, as the last check
    // expects for a folder that does not exist.
    ASSERT_EQ(exportErrors(path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared as raw bytes, so the mark and the CRLF line ends count. The rows keep the order
    // they were recorded in, 12, 0, 3, not that of their numbers.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") +
                                  QStringLiteral("Registro;Descripción\r\n12;CUIT INVÁLIDO\r\n"
                                                 "0;\"FALTA; SEPARADOR \"\"X\"\"\"\r\n3;AÑO\r\n")
                                      .toUtf8());
    EXPECT_FALSE(exportErrors(inst.root() + QStringLiteral("no/hay/errores.csv")).isEmpty());
}
