/*
 * Drives the error listing of a checked import file through its windows and tests what opens from
 * an error row. Each test writes a file and passes it to abroDesdeElListado, which checks it,
 * shows the listing, presses Return on a row and copies what the line window shows into a
 * LineaVista. The tests then compare that copy: the line's length, its ruler and the marked field.
 * Where the line is refused, they expect an empty copy and one message box with the reason.
 */
#include "import/ui/ImportedLineWindow.h"

#include "../ImportacionTest.h"

#include "import/ImportLayout.h"
#include "reports/ui/MuestroErrores.h"
#include "reports/ui/PreviewPane.h"
#include "rules/RecordKind.h"
#include "support/ConductorDeVentanas.h"
#include "support/Fotos.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace sorteval;
using test::archivo;
using test::comision;

namespace {

// The error listing of a checked file, with the window of the row `fila` opened from it; what
// that window showed.
struct LineaVista {
    // Stays empty when the line window never opened, which is how the refusal test recognises that
    // case.
    QString titulo;
    QString largo;
    QString regla;
    QString marcado; // the N° of the field row marked "►"
    QString valorMarcado;
};

class FrmLineaImportadaTest : public test::ImportacionTest {
protected:
    LineaVista abroDesdeElListado(const QString& ruta, int fila,
                                  const std::function<void()>& antes = {}) {
        // Taken before the check and before `antes`, so a file that `antes` alters no longer
        // matches the fingerprint given to the opener.
        const FileFingerprint huella = takeFingerprint(ruta);
        loadLayout(RecordKind::Comisiones);
        EXPECT_EQ(checkImportFile(ruta, {RecordKind::Comisiones, false, {}}),
                  ImportOutcome::ConErrores);
        // Calling an empty std::function throws, so the default `{}` has to be skipped.
        if (antes)
            antes();
        LineaVista vista;
        test::ConductorDeVentanas conductor;
        // Both steps are set up before conduzco starts. They write through references to locals of
        // this method, which stay alive until it returns.
        conductor.paso(QStringLiteral("FrmListado"), [&](QWidget& visor) {
            auto* previa = visor.findChild<PreviewPane*>(QStringLiteral("VistaPrevia"));
            for (int i = 0; i < fila; ++i)
                QTest::keyClick(previa, Qt::Key_Down);
            QTest::keyClick(previa, Qt::Key_Return);
            visor.findChild<QToolButton*>(QStringLiteral("BtnSalir"))->click();
        });
        conductor.paso(QStringLiteral("FrmLineaImportada"), [&](QWidget& ventana) {
            vista.titulo = ventana.windowTitle();
            vista.largo = ventana.findChild<QLabel*>(QStringLiteral("lblLargo"))->text();
            test::GuardoFoto(ventana, "error-line.png");
            vista.regla =
                ventana.findChild<QPlainTextEdit*>(QStringLiteral("txtLinea"))->toPlainText();
            const auto* campos = ventana.findChild<QTableWidget*>(QStringLiteral("PlanillaCampos"));
            // The arrow in column 0 picks the row; columns 1 and 5 are kept from it. With no arrow
            // both texts stay empty, and with several the last would win.
            for (int r = 0; r < campos->rowCount(); ++r) {
                if (campos->item(r, 0)->text() == QStringLiteral("►")) {
                    vista.marcado = campos->item(r, 1)->text();
                    vista.valorMarcado = campos->item(r, 5)->text();
                }
            }
            ventana.findChild<QToolButton*>(QStringLiteral("BtnSale"))->click();
        });
        conductor.conduzco([&] {
            MuestroErrores(ruta, nullptr,
                           importErrorLineOpener(RecordKind::Comisiones, ruta, huella));
        });
        EXPECT_FALSE(conductor.agotado());
        return vista;
    }
};

// The reader keeps the first 40,000 bytes of a line; the window counts it as the check does.
TEST_F(FrmLineaImportadaTest, ALineLongerThanTheReaderKeepsIsCountedWhole) {
    // The padding follows the 27 columns of the layout, so the expected count is 27 + 50000 =
    // 50027 and field 2 still reads "13".
    const QString larga = comision({{2, "13"}}) + QString(50000, u'x');
    const LineaVista vista = abroDesdeElListado(escribo(archivo({larga})), 0);
    EXPECT_EQ(vista.titulo, QStringLiteral("Línea 1 del archivo a importar"));
    EXPECT_EQ(vista.largo, QStringLiteral("La línea tiene 50027 caracteres; el diseño ocupa 27."));
    EXPECT_EQ(vista.valorMarcado, QStringLiteral("13"));
}

TEST_F(FrmLineaImportadaTest, AnErrorOpensItsLineUnderTheRulerWithTheFieldMarked) {
    const QString ruta =
        escribo(archivo({comision({{2, "04"}}), comision({{2, "13"}}), comision({{3, "999"}})}));
    const LineaVista segunda = abroDesdeElListado(ruta, 0);
    EXPECT_EQ(segunda.titulo, QStringLiteral("Línea 2 del archivo a importar"));
    EXPECT_EQ(segunda.largo, QStringLiteral("La línea tiene 27 caracteres; el diseño ocupa 27."));
    EXPECT_EQ(segunda.marcado, QStringLiteral("2"));
    EXPECT_EQ(segunda.valorMarcado, QStringLiteral("13"));
    const QStringList regla = segunda.regla.split(u'\n');
    ASSERT_EQ(regla.size(), 4);
    EXPECT_EQ(regla[1], QStringLiteral("123456789012345678901234567"));
    EXPECT_EQ(regla[2], comision({{2, "13"}}));
    // Eleven blanks put the carets under columns 12 and 13, the two characters of field 2.
    EXPECT_EQ(regla[3], QStringLiteral("           ^^"));

    const LineaVista tercera = abroDesdeElListado(ruta, 1);
    EXPECT_EQ(tercera.titulo, QStringLiteral("Línea 3 del archivo a importar"));
    EXPECT_EQ(tercera.marcado, QStringLiteral("3"));
    EXPECT_EQ(tercera.valorMarcado, QStringLiteral("999"));
    EXPECT_TRUE(m_boxes.texts().filter(QStringLiteral("ERROR")).isEmpty());
}

TEST_F(FrmLineaImportadaTest, ALineThatCannotBeShownAsCheckedIsRefusedWithItsReason) {
    const struct {
        const char* caso;
        QByteArray bytes;
        // Runs between the check and the listing; empty where the file stays as it was checked.
        std::function<void(const QString&)> despues;
        const char* aviso;
    } casos[] = {
        {"changed since the check", archivo({comision({{2, "13"}})}),
         [](const QString& ruta) {
             QFile file(ruta);
             // ASSERT_ macros need a function returning void, as this lambda does. A failure
             // leaves only the lambda, and the test goes on.
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("0\r\n");
         },
         "cambió después de la importación"},
        {"gone since the check", archivo({comision({{2, "13"}})}),
         [](const QString& ruta) { ASSERT_TRUE(QFile::remove(ruta)); }, "ya no existe"},
        // Whole, so the user reads which agent, month and game it is about.
        {"a finding of the whole file",
         archivo({comision(), comision()}),
         {},
         "Este error es del archivo entero, no de una de sus líneas:\r\n\r\nCODIGO DE JUEGO "
         "DUPLICADO (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE JUEGO): "
         "20-12345678-6//03/03//7"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Boxes of the previous case would otherwise be searched too, and exactly one match is
        // expected below.
        m_boxes.clear();
        const QString ruta = escribo(c.bytes);
        const LineaVista vista = abroDesdeElListado(ruta, 0, [&] {
            if (c.despues)
                c.despues(ruta);
        });
        EXPECT_TRUE(vista.titulo.isEmpty());
        EXPECT_EQ(m_boxes.texts().filter(QString::fromUtf8(c.aviso)).size(), 1)
            << m_boxes.texts().join(u'|').toStdString();
    }
}

} // namespace
