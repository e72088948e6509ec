#include "app/ui/frm_Principal.h"
#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "entry/ui/frmComisiones.h"
#include "entry/ui/frmObligados.h"
#include "filing/FilingCheck.h"
#include "filing/GenerationPreparation.h"
#include "filing/GeneroPresentacion.h"
#include "periods/Periods.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"
#include "support/Archivos.h"
#include "support/ConductorDeVentanas.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"
#include "support/Receptor.h"
#include "support/VentanaCargaTest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::bytesOf;

namespace {

const QString Agente = QStringLiteral("20123456786");

QStringList recordsOf(const QString& path) {
    return QString::fromLatin1(bytesOf(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A period made and chosen as the period window does, then the agents' window as the menu
// opens it.
class EntryToFilingTest : public test::VentanaCargaTest<frmObligados> {
protected:
    void SetUp() override {
        SessionContext& s = session();
        ASSERT_FALSE(storePeriod(LocalDatabase(),
                                 {s.informantCuitDigits(), QStringLiteral("2024"), 0, false}));
        test::EligoPeriodo(QStringLiteral("2024"));
        // The program file whose date the filing carries.
        QFile program(mainProgramPath());
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    }

    void pulsoEn(QWidget* window, const QString& button) {
        QTest::mouseClick(window->findChild<QToolButton*>(button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Month, game and amount typed into the commissions window, ending on its accept button.
    void tecleoComision(frmComisiones* detalle) {
        pulsoEn(detalle, QStringLiteral("BtnAgregar"));
        ASSERT_EQ(enfocado(), QStringLiteral("txtMes"));
        tecleo(QStringLiteral("3"));
        ASSERT_EQ(enfocado(), QStringLiteral("txtJuego"));
        tecleo(QStringLiteral("7"));
        ASSERT_EQ(enfocado(), QStringLiteral("cmbJuegos"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(enfocado(), QStringLiteral("txtImporte"));
        tecleo(QStringLiteral("1234.5"));
        ASSERT_EQ(enfocado(), QStringLiteral("BtnSi"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        const QAbstractItemModel* grid =
            detalle->findChild<QTableView*>(QStringLiteral("Planilla"))->model();
        ASSERT_EQ(grid->rowCount(), 1);
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->index(0, c).data().toString();
        EXPECT_EQ(cells.join(u' ').toStdString(), "20123456786 03 007 1234.50");
    }

    // Presses the detail button and, once the commissions window is up, types the commission
    // and leaves it. A failure inside, or a window that never becomes active, still closes it,
    // so the test cannot hang on the modal window.
    void detalloYTecleoComision() {
        QTimer poll;
        int ticks = 0;
        bool typed = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* detalle = ventana->findChild<frmComisiones*>(QStringLiteral("frmComisiones"));
            const bool ready = detalle && detalle->isVisible() && detalle->isActiveWindow();
            if (!ready && ++ticks < 500)
                return;
            poll.stop();
            if (ready) {
                typed = true;
                tecleoComision(detalle);
                pulsoEn(detalle, QStringLiteral("BtnSale"));
            }
            if (detalle && detalle->isVisible())
                detalle->done(QDialog::Rejected);
        });
        poll.start(20);
        pulso(QStringLiteral("btnDetallar"));
        EXPECT_TRUE(typed) << "the commissions window never became active";
    }

    // An agent typed into the agents' window, its commission into the commissions window, and
    // both windows left, as a user does.
    void tecleoAgenteYComision() {
        ventana = std::make_unique<frmObligados>();
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        pulso(QStringLiteral("BtnAgregar"));
        const std::pair<const char*, const char*> fields[] = {
            {"txtCuit", "20123456786"},
            {"txtApyn", "gómez ñandú"},
            {"txtCalle", "av. de mayo"},
            {"txtNro", "12"},
            {"txtPiso", ""},
            {"txtDpto", ""},
            {"txtSector", ""},
            {"txtTorre", ""},
            {"txtManzana", ""},
            {"txtCodPos", "b1636abc"},
            {"txtLocalidad", "olivos"},
            {"txtPartido", ""},
        };
        for (const auto& [name, typed] : fields) {
            ASSERT_EQ(enfocado(), QLatin1String(name));
            tecleo(QString::fromUtf8(typed));
        }
        ASSERT_EQ(enfocado(), QStringLiteral("cmbProvincias"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(enfocado(), QStringLiteral("BtnSi"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_EQ(grilla(0), QStringList{Agente}) << recorder.texts().join(u'|').toStdString();
        detalloYTecleoComision();
        pulso(QStringLiteral("BtnSale"));
        EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    }

    // "Generar presentación" from the main window, through the totals dialog (its figures
    // read), the progress window and the media window, to `carpeta`: the windows seen.
    QStringList generoHacia(const QString& carpeta, QStringList& figures) {
        InstanceLock lock;
        lock.acquire(installation.appFolder() + LocalDatabaseFile);
        frm_Principal principal(lock);
        EXPECT_TRUE(principal.Form_Load());
        principal.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&principal));
        test::ConductorDeVentanas conductor;
        conductor.paso(QStringLiteral("FrmGeneracion"), [&](QWidget& dialog) {
            const bool first = figures.isEmpty();
            for (const char* box : {"txtCantSuj", "txtCantCom", "txtTtalCom"})
                figures << dialog.findChild<QLineEdit*>(QLatin1String(box))->text();
            const char* button = first ? "BtnSi" : "BtnNo";
            QTest::mouseClick(dialog.findChild<QToolButton*>(QLatin1String(button)),
                              Qt::LeftButton);
        });
        conductor.paso(QStringLiteral("frmSoportes"), [&](QWidget& media) {
            recorder.scriptFolders({carpeta});
            QTest::mouseClick(media.findChild<QPushButton*>(QStringLiteral("btnExaminar")),
                              Qt::LeftButton);
            QTest::mouseClick(media.findChild<QToolButton*>(QStringLiteral("BtnSi")),
                              Qt::LeftButton);
        });
        conductor.conduzco(
            [&] { principal.findChild<QAction*>(QStringLiteral("m14"))->trigger(); });
        EXPECT_FALSE(conductor.agotado());
        return conductor.vistas();
    }
};

} // namespace

TEST_F(EntryToFilingTest, ATypedAgentAndItsCommissionReachTheFilingTheCheckerAccepts) {
    ASSERT_NO_FATAL_FAILURE(tecleoAgenteYComision());

    // What the batch command does with the period.
    const GenerationPreparation prepared = prepareGeneration();
    ASSERT_EQ(prepared.refusal.toStdString(), "");
    EXPECT_EQ(prepared.figures.pCantSuj, 1);
    EXPECT_EQ(prepared.figures.pCantCom, 1);
    EXPECT_DOUBLE_EQ(prepared.figures.pTtalCom, 1234.5);
    const FilingResult result = GeneroPresentacion(prepared.figures);
    ASSERT_TRUE(result.ok) << result.failure.text().toStdString();
    QStringList faults;
    for (const FilingFault& fault : checkFiling(result.path))
        faults << faultText(fault);
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");

    const QStringList records = recordsOf(result.path);
    const QStringList subjects = records.filter(QRegularExpression(QStringLiteral("^02")));
    ASSERT_EQ(subjects.size(), 1) << records.join(u'\n').toStdString();
    // The name as the window upper-cased it, accents made plain by the filing's cleaning.
    EXPECT_EQ(subjects[0].mid(2, 30).toStdString(), "GOMEZ NANDU                   ");
    EXPECT_EQ(subjects[0].mid(32, 11).toStdString(), "20123456786");
    EXPECT_EQ(subjects[0].mid(43, 30).toStdString(), "AV. DE MAYO                   ");
    // Year, month, agent, game and the amount in cents.
    EXPECT_EQ(records.filter(QRegularExpression(QStringLiteral("^03"))).join(u'\n').toStdString(),
              "032024032012345678600700000123450");
}

// The same period from the main window's "Generar presentación" to the destination: the totals
// dialog, the progress window and the media window, as a user goes through them.
TEST_F(EntryToFilingTest, ATypedFilingReachesTheDestinationAsAPackageAndItsReceipt) {
    ASSERT_NO_FATAL_FAILURE(tecleoAgenteYComision());
    QTemporaryDir destino;
    const QString carpeta = destino.path() + u'/';
    QStringList figures;
    EXPECT_EQ(generoHacia(carpeta, figures),
              (QStringList{"FrmGeneracion", "FrmCreacion", "frmSoportes"}));
    EXPECT_EQ(figures.mid(0, 3), (QStringList{"1", "1", "1234.50"}));
    EXPECT_EQ(recorder.texts(), QStringList{"El proceso finalizó correctamente."});

    const QString texto = session().OutputFileName;
    const QString base = texto.chopped(4);
    const QString staged = session().WindowsFolder;
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden),
              (QStringList{base + QStringLiteral(".B64"), base + QStringLiteral(".pdf")}));
    EXPECT_FALSE(QFile::exists(staged + base + QStringLiteral(".B64")));
    ASSERT_TRUE(QFile::exists(staged + texto));

    ASSERT_EQ(test::shell(carpeta, test::unpackCommand(texto)), 0);
    EXPECT_EQ(test::shell(carpeta, test::checkCommand(texto)), 0);
    EXPECT_EQ(bytesOf(carpeta + texto), bytesOf(staged + texto));
    const test::Verificacion checked = test::dalmorLoteVerificar(carpeta + texto);
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out.toStdString(), "correcto\n");

    EXPECT_TRUE(bytesOf(carpeta + base + QStringLiteral(".pdf")).startsWith("%PDF-"));
    ASSERT_EQ(recorder.printedDocuments().size(), 1);
    QStringList printed;
    for (const PageText& text : recorder.printedDocuments().first().pages.value(0).texts)
        printed << text.text;
    EXPECT_TRUE(printed.contains(QStringLiteral("Nombre del archivo generado: ") + base +
                                 QStringLiteral(".B64")))
        << printed.join(u'|').toStdString();
}

// With no print queue a filing that went well is no error: the form is the receipt beside the
// package, and the one closing box, an information, says where it is.
TEST_F(EntryToFilingTest, WithoutAPrinterTheFilingSaysOnceWhereItsFormWasSaved) {
    ASSERT_NO_FATAL_FAILURE(tecleoAgenteYComision());
    recorder.setNoPrinter(true);
    QTemporaryDir destino;
    const QString carpeta = destino.path() + u'/';
    QStringList figures;
    generoHacia(carpeta, figures);
    const QString base = session().OutputFileName.chopped(4);
    const QString receipt = carpeta + base + QStringLiteral(".pdf");
    ASSERT_EQ(recorder.boxes().size(), 1) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(recorder.last().icon, MessageIcon::Information);
    EXPECT_EQ(recorder.last().text,
              QStringLiteral("El proceso finalizó correctamente.\r\nNo hay una impresora "
                             "disponible: el formulario se guardó como PDF en ") +
                  receipt + u'.');
    EXPECT_TRUE(bytesOf(receipt).startsWith("%PDF-"));
    EXPECT_TRUE(QFile::exists(carpeta + base + QStringLiteral(".B64")));
    EXPECT_TRUE(recorder.printedDocuments().isEmpty());
}
