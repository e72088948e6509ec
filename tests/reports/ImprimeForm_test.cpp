/*
 * Follows the form of one filing period from the formula texts filled into it to the printed page
 * and the PDF receipt. The first test compares the texts of formFormulas one by one; the later
 * ones call ImprimeForm, which needs a header row in Cabecera and prints F0839.Rpt through the
 * report engine. The session supplies name, address, period and verification number, and the
 * recording user ui gathers messages and printed documents. The engine outlives the call, so the
 * tests also check that it is left with empty formulas and its usual destination.
 */
#include "reports/ImprimeForm.h"

#include "data/Connections.h"
#include "platform/ui/PagePainting.h"
#include "reports/ReportEngine.h"
#include "session/SessionContext.h"

#include "MotorDePrueba.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

using namespace sorteval;
using namespace sorteval::test;

namespace {

// Selects period 2024 and gives the session values the form prints. Cabecera gets no row here, so
// a test that expects a printed form must call grabo first.
class ImprimeFormTest : public MotorDePrueba {
protected:
    ImprimeFormTest() {
        EligoPeriodo(QStringLiteral("2024"));
        session().VerificationNumber = QStringLiteral("0012345678");
        session().PeriodNoMovements = QStringLiteral("N");
    }
    // The row goes under the session's informant and the year 2024. Secuencia 0 makes an original
    // and 1 the first rectification.
    void grabo(int secuencia) {
        LocalDatabase().execute(
            QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia) VALUES (?, '2024', ?)"),
            {session().InformantCuit, secuencia});
    }
};

} // namespace

TEST_F(ImprimeFormTest, SlotsForAnOriginalARectificationAndAPeriodWithoutMovements) {
    // The total comes out as 1.234.567,50 under this locale; a test below that installs none
    // expects 1,500.00, with the separators the other way round.
    installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    session().InformantName = QStringLiteral("lotería d'Ambrosio s.a.");
    session().InformantAddress = QStringLiteral("Av. O'Higgins 1234");
    // A CUIT travels as a double, which holds eleven digits exactly; this one prints as
    // 30-71234567-1.
    const FormHeader original{30712345671.0, QStringLiteral("2024"), 0};
    const QStringList formulas =
        formFormulas(original, {3, 25, 1234567.5}, QStringLiteral("  F0839.B64 "),
                     QStringLiteral("0100000"), QStringLiteral("versión 1.00"));
    // Registro5 is the sum of the two counts plus 2, here 3 + 25 + 2 = 30. Apostrophes inside a
    // value are doubled, since a single one would end the quoted literal, and the file name loses
    // its outer blanks.
    EXPECT_EQ(formulas,
              (QStringList{
                  "CuitInformante='30-71234567-1'",
                  "NroVerificador='0012345678'",
                  "PeriodoInformado='2024'",
                  "Secuencia='ORIGINAL'",
                  "Version='0100000'",
                  "ApellidoyNombres=' Apellido y Nombre o Denominación: LOTERÍA D''AMBROSIO S.A.'",
                  "Domicilio=' Domicilio Fiscal: AV. O''HIGGINS 1234'",
                  "Registro2='3'",
                  "Registro3='25'",
                  "Registro5='30'",
                  "Descripcion1='Total de Comisiones Abonadas '",
                  "Contenido1='1.234.567,50'",
                  "Descripcion3='Nombre del archivo generado: F0839.B64'",
              }));

    const FormHeader rectificativa{30712345671.0, QStringLiteral("2024"), 1};
    session().PeriodNoMovements = QStringLiteral("S");
    const QStringList sinMovimientos =
        formFormulas(rectificativa, {0, 0, 0}, QStringLiteral("F.B64"), QStringLiteral("0100000"),
                     QStringLiteral("versión 1.00 BETA "));
    EXPECT_EQ(sinMovimientos[3], QStringLiteral("Secuencia='RECTIFICATIVA Nº 01'"));
    // The word BETA in the version text, here followed by a blank, puts the prefix before the
    // number.
    EXPECT_EQ(sinMovimientos[4], QStringLiteral("Version='BETA 0100000'"));
    EXPECT_EQ(sinMovimientos.mid(7, 3),
              (QStringList{"Registro2='0'", "Registro3='0'", "Registro5='2'"}));
    EXPECT_EQ(sinMovimientos[11], QStringLiteral("Contenido1='*** SIN MOVIMIENTOS ***'"));
}

TEST_F(ImprimeFormTest, PrintsTheFormOnceAndLeavesTheEngineClear) {
    grabo(0);
    // A request of the viewer's print dialog no run took: two copies of its third page.
    engine.setPrintRequest(PrintRequest{nullptr, 2, {{3, 3}}});
    ImprimeForm(QStringLiteral("0012345678F0839.B64"), {2, 5, 1500});
    EXPECT_TRUE(ui.boxes().isEmpty()) << ui.texts().join(u'|').toStdString();
    ASSERT_EQ(ui.printedDocuments().size(), 1);
    const PrintedDocument& printed = ui.printedDocuments().first();
    // One copy and one page show that the leftover request was dropped: taken, it would have asked
    // for two copies of a page the form lacks.
    EXPECT_EQ(printed.copies, 1);
    ASSERT_EQ(printed.pages.size(), 1);
    const QStringList texts = textosDe(printed.pages.first());
    for (const char* expected :
         {"30-71234567-1", "2024", "ORIGINAL", "0012345678", "2", "5", "9", "1,500.00",
          "Nombre del archivo generado: 0012345678F0839.B64", "Total de Comisiones Abonadas "})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // A formula left in its slot would reach the next report, and a report that does not declare
    // it fails with FormulaDesconocida.
    for (int slot = 0; slot < ReportEngine::FormulaSlots; ++slot)
        EXPECT_TRUE(engine.Formula(slot).isEmpty()) << slot;
    EXPECT_EQ(engine.Destination(), ReportEngine::Ventana);
    EXPECT_EQ(engine.ReportFile(), reporte(QStringLiteral("F0839.Rpt")));
}

TEST_F(ImprimeFormTest, AFailedRunShowsTheEnginesNumberAndTextAndNoHeaderPrintsNothing) {
    // No row in Cabecera yet: the call returns without printing and without a message.
    ImprimeForm(QStringLiteral("F.B64"), {1, 1, 1});
    EXPECT_TRUE(ui.printedDocuments().isEmpty());
    EXPECT_TRUE(ui.boxes().isEmpty());

    grabo(1);
    // The header now exists, so the run gets as far as the engine, which finds no report file.
    ASSERT_TRUE(QFile::remove(reporte(QStringLiteral("F0839.Rpt"))));
    ImprimeForm(QStringLiteral("F.B64"), {1, 1, 1});
    EXPECT_EQ(ui.texts(), QStringList{"20504 - Ha especificado un informe que no existe."});
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(engine.Formula(0).isEmpty());
    EXPECT_EQ(engine.Destination(), ReportEngine::Ventana);
}

// One combination of printer and receipt folder with the outcome expected of it. The field written
// says whether a PDF must exist afterwards; onlyReceipt is true just where there was no printer
// and the receipt was saved.
struct ReceiptCase {
    const char* what;
    bool printer;
    const char* folder; // under the installation's root; made when the receipt is written
    QStringList messages;
    bool written;
    bool onlyReceipt; // what ImprimeForm answers: the receipt alone holds the form
};

TEST_F(ImprimeFormTest, TheReceiptIsWrittenWhetherThePrinterTookTheFormOrNot) {
    grabo(0);
    const QString missing = inst.root() + QStringLiteral("/falta/F.pdf");
    const ReceiptCase cases[] = {
        {"a printer", true, "recibo", {}, true, false},
        // Not an error: the receipt is the form, and the media window says where it is.
        {"no printer", false, "recibo", {}, true, true},
        {"no printer and no folder",
         false,
         "falta",
         {"20526 - No ha especificado una impresora predeterminada. Especifique una en la "
          "configuración de impresoras del sistema.",
          QStringLiteral("No se pudo guardar el formulario en ") + missing +
              QStringLiteral(": 20530 - Al intentar imprimir a archivo, el programa ha encontrado "
                             "un problema además del disco lleno.")},
         false,
         false},
        {"a folder that is not there",
         true,
         "falta",
         {QStringLiteral("No se pudo guardar el formulario en ") + missing +
          QStringLiteral(": 20530 - Al intentar imprimir a archivo, el programa ha encontrado un "
                         "problema además del disco lleno.")},
         false,
         false},
    };
    for (const ReceiptCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = inst.root() + u'/' + QLatin1String(c.folder);
        // The folder falta is not made, so writing the receipt fails there.
        if (c.written) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        const QString receipt = folder + QStringLiteral("/F.pdf");
        // The first two cases share a folder: a PDF left from the first would make the second look
        // written.
        QFile::remove(receipt);
        ui.clear();
        ui.setNoPrinter(!c.printer);
        const qsizetype printedBefore = ui.printedDocuments().size();

        EXPECT_EQ(ImprimeForm(QStringLiteral("0012345678F0839.B64"), {2, 5, 1500}, receipt),
                  c.onlyReceipt);
        EXPECT_EQ(ui.texts(), c.messages);
        EXPECT_EQ(ui.printedDocuments().size() - printedBefore, c.printer ? 1 : 0);
        QFile pdf(receipt);
        // A missing file fails to open, so the read is skipped and the result is false; a PDF
        // starts with these five bytes.
        EXPECT_EQ(pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-", c.written);
        if (c.written) {
            // Hidden files are listed too, since a temporary may have a name that begins with a
            // dot.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"F.pdf"})
                << "no temporary left beside it";
        }
        EXPECT_TRUE(engine.PrintFileName().isEmpty());
        EXPECT_EQ(engine.Destination(), ReportEngine::Ventana);
        for (int slot = 0; slot < ReportEngine::FormulaSlots; ++slot)
            EXPECT_TRUE(engine.Formula(slot).isEmpty()) << slot;
    }
}

TEST_F(ImprimeFormTest, TheTitleAndALongNameAndAddressPrintWhole) {
    grabo(0);
    session().InformantName = QStringLiteral("Lotería y Casinos de la Provincia, Sociedad del "
                                             "Estado, Administración Central");
    session().InformantAddress = QStringLiteral("Avenida del Libertador General San Martín 12345, "
                                                "Piso 14, Oficina B, Ciudad Autónoma");
    ImprimeForm(QStringLiteral("0012345678F0839.B64"), {2, 5, 1500});
    ASSERT_EQ(ui.printedDocuments().size(), 1);
    const DrawnPage& page = ui.printedDocuments().first().pages.value(0);
    // Nothing is drawn on this image; it gives fittedText a device to measure fonts against.
    QImage device(10, 10, QImage::Format_RGB32);
    QStringList whole;
    QStringList onTheLines;
    for (const PageText& text : page.texts) {
        // fittedText gives back the text as it would be drawn, so equality means that nothing was
        // cut to fit the box.
        if (text.minPointSize > 0 && fittedText(text, &device, 1).text == text.text)
            whole << text.text;
        // Each of them inside its frame, kept off its lines.
        const bool inside =
            std::any_of(page.frames.cbegin(), page.frames.cend(), [&](const QRectF& f) {
                // QRectF::contains accepts a shared edge, hence the strict comparisons left and
                // right; top and bottom may touch the frame.
                return f.contains(text.box) && text.box.left() > f.left() &&
                       text.box.right() < f.right();
            });
        if (text.minPointSize > 0 && !inside)
            onTheLines << text.text;
    }
    EXPECT_TRUE(onTheLines.isEmpty()) << onTheLines.join(u'|').toStdString();
    EXPECT_EQ(whole,
              (QStringList{"Régimen de información de comisiones abonadas a agentes oficiales de "
                           "lotería",
                           " Apellido y Nombre o Denominación: LOTERÍA Y CASINOS DE LA PROVINCIA, "
                           "SOCIEDAD DEL ESTADO, ADMINISTRACIÓN CENTRAL",
                           " Domicilio Fiscal: AVENIDA DEL LIBERTADOR GENERAL SAN MARTÍN 12345, "
                           "PISO 14, OFICINA B, CIUDAD AUTÓNOMA"}));
}
