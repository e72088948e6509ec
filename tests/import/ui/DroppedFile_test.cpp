// A file dropped on an entry window, through the real import window it opens.

#include "import/ui/FrmImportacion.h"

#include "../ImportacionTest.h"

#include "entry/ui/frmObligados.h"
#include "support/Arrastre.h"
#include "support/ConVentanaModal.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace sorteval;
using test::archivo;
using test::sujeto;

namespace {

class DroppedFileTest : public test::ImportacionTest {};

} // namespace

TEST_F(DroppedFileTest, TheImportWindowOpensWithTheFilePreviewedAndStoresOnlyOnImportar) {
    frmObligados entrada;
    // The opener is what lets the entry window start an import, so it is handed over before the
    // window is shown.
    entrada.setImportOpener(openImportWindow);
    entrada.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&entrada));
    auto* grilla = entrada.findChild<QTableView*>(QStringLiteral("Planilla"));
    const int antes = grilla->model()->rowCount();
    // Two agents with different numbers in field 1, so the import adds two rows; the count at the
    // end relies on that.
    const QString ruta = escribo(
        archivo({sujeto({{1, "20500000059"}}), sujeto({{1, "27222222228"}, {2, "Agencia Dos"}})}),
        QStringLiteral("agentes.txt"));
    const QStringList guardados = test::ObligadosGrabados();

    // What the callbacks see is kept out here because the import window is gone when the checks
    // run. The -1 keeps a callback that did not run from passing for an empty preview.
    int mostradas = -1;
    QString aviso;
    QStringList sinImportar;
    bool conErrores = false;
    const bool abierta = test::conVentanaModal<FrmImportacion>(
        [&] { EXPECT_TRUE(test::dropUrls(entrada, *grilla, {QUrl::fromLocalFile(ruta)})); },
        [&](FrmImportacion& ventana) {
            auto* importar = ventana.findChild<QPushButton*>(QStringLiteral("BtnImportar"));
            EXPECT_TRUE(QTest::qWaitFor([importar] { return importar->isVisible(); }));
            mostradas = ventana.findChild<QTableView*>(QStringLiteral("PlanillaMuestra"))
                            ->model()
                            ->rowCount();
            aviso = ventana.findChild<QLabel*>(QStringLiteral("lblCodificacion"))->text();
            // Read before Importar is pressed: equality with the list taken before the drop shows
            // that the preview alone stored nothing.
            sinImportar = test::ObligadosGrabados();
            test::GuardoFoto(ventana, "import-dropped.png");
            // Added to the period's agents, not in their place.
            ventana.findChild<QCheckBox*>(QStringLiteral("chkReemplaza"))->setChecked(false);
            // A file that the check refused would open its error listing: closed, and told.
            QTimer listado;
            // The listing would hold up importar->click() until it closed, so a repeating timer
            // looks for it from inside that wait. Without it a refused file would hang the test
            // instead of failing it.
            QObject::connect(&listado, &QTimer::timeout, [&conErrores] {
                if (auto* visor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    visor && visor->objectName() == QLatin1String("FrmListado")) {
                    conErrores = true;
                    visor->reject();
                }
            });
            listado.start(50);
            importar->click();
            // The window is modal: closing it is what lets the drop finish and the test go on to
            // its checks.
            ventana.findChild<QToolButton*>(QStringLiteral("BtnSale"))->click();
        });

    ASSERT_TRUE(abierta);
    EXPECT_EQ(mostradas, 2);
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("Archivo: agentes.txt"))) << aviso.toStdString();
    EXPECT_EQ(sinImportar, guardados);
    EXPECT_FALSE(conErrores);
    EXPECT_EQ(m_boxes.texts(),
              QStringList{QStringLiteral("La importación ha finalizado con éxito.")});
    // The entry grid has taken in both agents without being reopened, and the earlier ones remain
    // because the replace box was unticked.
    EXPECT_EQ(grilla->model()->rowCount(), antes + 2);
}
