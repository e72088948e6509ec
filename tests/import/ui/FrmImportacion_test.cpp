/*
 * Drives the import window as a user would, from choosing a file through its preview to the import
 * or its cancelling, and checks the screen and the database after each step. A test opens the
 * window for a record type, then picks a file written for the occasion; the import is a separate
 * press that the window offers after a good preview. File dialogs are answered from a script that
 * has to be set before the click, and the message boxes are recorded for comparison. The database
 * rows are read before and after, so that a preview, a cancelled choice or a refused file can be
 * shown to have stored nothing. The last tests enter through the subjects window instead.
 */
#include "import/ui/FrmImportacion.h"

#include "../ImportacionTest.h"

#include "data/Connections.h"
#include "entry/ui/frmObligados.h"
#include "import/ImportLayout.h"
#include "import/LineReader.h"
#include "platform/Clock.h"
#include "reports/ui/FrmListado.h"
#include "rules/RecordKind.h"
#include "rules/tblErrores.h"
#include "support/ConVisor.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <tuple>

using namespace sorteval;
using test::archivo;
using test::comision;
using test::sujeto;

namespace {

const QString Exito = QStringLiteral("La importación ha finalizado con éxito.");

// Holds one window at a time and the steps the tests share: open, pick, import, and check that no
// preview is left.
class FrmImportacionTest : public test::ImportacionTest {
protected:
    // A second call replaces the window of the first. The new one is built before the old one is
    // destroyed, and pointers that control() gave for the old one are no longer valid. The type
    // goes in before prepareWindow, since the title and the layout shown depend on it.
    void abro(const QString& tipo) {
        m_ventana = std::make_unique<FrmImportacion>();
        m_ventana->pTreg = tipo;
        m_ventana->prepareWindow();
        m_ventana->show();
        // Lets the events that follow show() be handled, so the tests look at a window that has
        // settled.
        QCoreApplication::processEvents();
    }
    // A name that is not found fails the test by that name and returns null. EXPECT is used
    // because ASSERT cannot leave a function that returns a value.
    template <class T = QWidget> T* control(const char* name) const {
        T* found = m_ventana->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Picks the file in the dialog: the window previews it.
    void elijo(const QString& ruta) {
        // The answer has to be waiting before the click, which opens the dialog and returns once
        // the choice has been dealt with. An empty path plays the part of a cancelled dialog.
        m_boxes.scriptFiles({ruta});
        control<QPushButton>("BtnBuscar")->click();
    }
    // Picks the file and, when the window offers it, imports it.
    void importo(const QString& ruta) {
        elijo(ruta);
        // A refused file leaves the button hidden. Skipping the click then keeps the recorded
        // messages down to those of the choice itself, which the tests of refused names compare
        // exactly.
        if (auto* boton = control<QPushButton>("BtnImportar"); boton->isVisible())
            boton->click();
    }
    // Nothing previewed and no import offered.
    void esperoSinMuestra() const {
        EXPECT_EQ(control<QTableView>("PlanillaMuestra")->model()->rowCount(), 0);
        EXPECT_FALSE(control<QPushButton>("BtnImportar")->isVisible());
        EXPECT_FALSE(control<QPushButton>("BtnCancelar")->isVisible());
        // The caption of a preview joins file name, decoding and line count with this dash, so its
        // absence means that no file is being described.
        EXPECT_FALSE(control<QLabel>("lblCodificacion")->text().contains(u'—'));
    }
    // Ordered by rowid so that two readings can be compared as lists: equal lists mean the same
    // rows in the same order.
    static QStringList comisiones() {
        return test::FilasDe(QStringLiteral(
            "SELECT Periodo, NumeroDocumento, MesPago, Importe FROM Comisiones ORDER BY rowid"));
    }

    std::unique_ptr<FrmImportacion> m_ventana;
};

// The box shows, already ticked, when the period has rows of the type to replace; with none it is
// hidden and unticked. The order of the cases matters: the last one deletes the commissions, so
// the case that needs them has to run before it.
TEST_F(FrmImportacionTest, ReplaceBoxFollowsThePeriodsRowsAndItsCaptionTheTick) {
    const struct {
        const char* tipo;
        bool vaciar;
        bool visible;
        const char* titulo;
    } casos[] = {
        {"2", false, true, "Importación de Datos (SUJETOS)"},
        {"3", false, true, "Importación de Datos (COMISIONES)"},
        {"3", true, false, "Importación de Datos (COMISIONES)"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        if (caso.vaciar)
            LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones"));
        abro(QLatin1String(caso.tipo));
        auto* caja = control<QCheckBox>("chkReemplaza");
        EXPECT_EQ(m_ventana->windowTitle(), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(caja->isVisible(), caso.visible);
        EXPECT_EQ(caja->isChecked(), caso.visible);
        // The layout grid has a row for each field of the record: 13 for a subject, 4 for a
        // commission.
        EXPECT_EQ(control<QTableView>("Planilla")->model()->rowCount(),
                  caso.tipo == RecordKind::Sujetos ? 13 : 4);
    }
    // This is the window of the last case, where the box is hidden; its caption follows the tick
    // all the same.
    auto* caja = control<QCheckBox>("chkReemplaza");
    caja->setChecked(true);
    EXPECT_EQ(caja->text(), QStringLiteral("Reemplaza todas las operaciones del período"));
    caja->setChecked(false);
    EXPECT_EQ(caja->text(), QStringLiteral("NO Reemplaza todas las operaciones del período"));
}

// The layout cannot be loaded (a view stands where the working table is made): told with the
// engine's description and number, and the window opens without it.
TEST_F(FrmImportacionTest, ALayoutThatCannotBeLoadedIsToldAsALoadFailure) {
    LocalDatabase().execute(QStringLiteral("CREATE VIEW tmpImportacion AS SELECT 1 AS Orden"));
    abro(RecordKind::Comisiones);
    EXPECT_TRUE(m_ventana->isVisible());
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    // The number stands in brackets, with or without thousands separators: "(5)", "(1.234)" and
    // "(1,234)" match, "(1234)" does not. The \S asks for a description that is not blank.
    EXPECT_TRUE(m_boxes.last().text.contains(
        QRegularExpression(QStringLiteral("^Ocurrió el error \\S.* \\(\\d{1,3}([.,]\\d{3})*\\)$"))))
        << m_boxes.last().text.toStdString();
}

// The period's rows cannot be read: told once. Closing the box activates the window again, and
// telling the same failure on each activation would never let the user out of the boxes.
TEST_F(FrmImportacionTest, AFailingCheckOfThePeriodsRowsIsToldOnceOverReactivations) {
    // Renaming makes the reading of Comisiones fail but keeps its rows, so that renaming it back
    // is enough to mend it.
    LocalDatabase().execute(QStringLiteral("ALTER TABLE Comisiones RENAME TO Aparte"));
    abro(RecordKind::Comisiones);
    m_ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_EQ(m_boxes.last().title, QStringLiteral("ERROR"));
    // A window that is already active gets no new activation. Another one has to take the focus
    // first for the return to count.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    m_ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
    // Still the one box: the failure has been met again, not told again. The window stays usable,
    // with the replace box hidden because it is not known whether there is anything to replace.
    EXPECT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_FALSE(control<QCheckBox>("chkReemplaza")->isVisible());
    EXPECT_TRUE(control<QPushButton>("BtnBuscar")->isEnabled());
    // Mended, the window reads the rows again; failing anew, it tells it anew.
    LocalDatabase().execute(QStringLiteral("ALTER TABLE Aparte RENAME TO Comisiones"));
    // The window learns of the mended table when it is activated, so it has to lose the focus and
    // get it back.
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    m_ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
    EXPECT_TRUE(control<QCheckBox>("chkReemplaza")->isChecked());
    LocalDatabase().execute(QStringLiteral("ALTER TABLE Comisiones RENAME TO Aparte"));
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    m_ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
    // The good reading in between ended the first failure, so this one counts as new: one box for
    // each, two in all.
    EXPECT_EQ(m_boxes.boxes().size(), 2);
}

TEST_F(FrmImportacionTest, CancellingTheDialogChangesNothing) {
    abro(RecordKind::Comisiones);
    const QStringList antes = comisiones();
    // The empty path is the cancelled dialog.
    elijo(QString());
    // Each recorded dialog is its title, starting folder and filters, parted by line breaks. It
    // starts at the home folder because no file has been chosen yet.
    EXPECT_EQ(m_boxes.fileDialogs(),
              QStringList{QStringLiteral("Abrir Archivo\n") + QDir::homePath() +
                          QStringLiteral("\nArchivos de texto (*.txt *.prn);;Archivos de texto "
                                         "(*.txt);;Archivos de texto (*.prn);;Todos los "
                                         "archivos (*.*)")});
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    EXPECT_EQ(comisiones(), antes);
    EXPECT_TRUE(control<QPushButton>("BtnBuscar")->isEnabled());
    esperoSinMuestra();
}

// The dialog opens where the user last took a file from, in this window or in the next one.
TEST_F(FrmImportacionTest, TheDialogOpensWhereTheLastFileWasChosen) {
    const QString folder = m_installation.root() + QStringLiteral("de-mi-sistema");
    ASSERT_TRUE(QDir().mkpath(folder));
    abro(RecordKind::Comisiones);
    // Neither the ending of this name nor the lack of such a file on disk matters here: the folder
    // is remembered from the choice itself, not from a successful import.
    elijo(folder + QStringLiteral("/comisiones.csv"));
    // A new window for another record type, so the folder has to outlive the window that learned
    // it and be shared between the types.
    abro(RecordKind::Sujetos);
    elijo(QString());
    const QStringList places = m_boxes.dialogPlaces();
    EXPECT_EQ(places, (QStringList{QStringLiteral("Abrir Archivo: ") + QDir::homePath(),
                                   QStringLiteral("Abrir Archivo: ") + folder}));
}

// The last ending decides: "datos.txt.bak" is refused although it contains ".txt", and "datos.PrN"
// is taken. The content is good in all the cases, which leaves the name as the one reason for a
// refusal.
TEST_F(FrmImportacionTest, OnlyTextFilesAreTakenWhateverTheCaseOfTheirEnd) {
    const struct {
        const char* nombre;
        bool aceptado;
    } casos[] = {{"datos.csv", false}, {"datos.txt.bak", false}, {"datos.Txt", true},
                 {"DATOS.prn", true},  {"datos.tXT", true},      {"datos.PrN", true}};
    abro(RecordKind::Comisiones);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The boxes of the case before would otherwise be counted with this one's.
        m_boxes.clear();
        importo(escribo(archivo({comision({{2, "09"}})}), QLatin1String(caso.nombre)));
        EXPECT_EQ(m_boxes.texts(),
                  QStringList{caso.aceptado ? Exito
                                            : QStringLiteral("Debe seleccionar un archivo "
                                                             "TXT o PRN.")});
    }
}

TEST_F(FrmImportacionTest, AFileWithErrorsIsListedAndNothingStored) {
    abro(RecordKind::Comisiones);
    const QStringList antes = comisiones();
    // The lines differ in field 2 alone. A 09 there is imported by other tests, so the 13 is what
    // brings up the listing, and the good first line must not be stored either.
    const QString ruta = escribo(archivo({comision({{2, "09"}}), comision({{2, "13"}})}));
    QString titulo;
    // While the file is checked nothing in the window can start it again.
    QStringList activos;
    // The first callback starts the import and the second runs while the listing is open, before
    // the click on Importar has returned. That is the moment at which the buttons must be
    // disabled.
    ASSERT_TRUE(
        test::conVisor([&] { importo(ruta); },
                       [&](FrmListado& visor) {
                           titulo = visor.windowTitle();
                           for (const char* boton : {"BtnBuscar", "BtnImportar", "BtnCancelar"}) {
                               if (control<QPushButton>(boton)->isEnabled())
                                   activos << QLatin1String(boton);
                           }
                       }));
    EXPECT_EQ(titulo, QStringLiteral("Listado de errores de importación"));
    EXPECT_TRUE(activos.isEmpty()) << activos.join(u' ').toStdString();
    EXPECT_EQ(comisiones(), antes);
    EXPECT_FALSE(m_boxes.texts().contains(Exito));
    // Once the listing is closed the window takes a new file, and the refused one is no longer
    // offered.
    EXPECT_TRUE(control<QPushButton>("BtnBuscar")->isEnabled());
    esperoSinMuestra();
}

// The preview cuts by position and does not trim. Field 2 runs from 12 to 41, 30 characters, so
// "MUÑOZ" comes with 25 spaces and "Peña 10" with 23. The line cut at 50 characters reaches 9 into
// field 3, which starts at 42: "San Marti". The fields after it are empty.
TEST_F(FrmImportacionTest, PreviewCutsTheFirstLinesByTheLayoutAndNamesTheDecoding) {
    QStringList muchas;
    // Twelve lines, two more than the preview shows, so that the caption has to speak of the first
    // 10 instead of the whole file.
    for (int n = 1; n <= 12; ++n)
        muchas << sujeto({{2, QStringLiteral("Peña %1").arg(n)}, {3, QStringLiteral(" Calle")}});
    const struct {
        const char* nombre;
        QStringList lineas;
        bool latin1;
        const char* aviso;
        int filas;
        // Row, field (from 0) and the value the preview shows there.
        QList<std::tuple<int, int, QString>> celdas;
    } casos[] = {
        {"ansi.txt",
         {sujeto({{2, QStringLiteral("MUÑOZ")}}), sujeto().left(50)},
         true,
         "Archivo: ansi.txt — Codificación: Windows-1252 (ANSI) — se muestran sus 2 líneas",
         2,
         {{0, 0, QStringLiteral("20500000059")},
          {0, 1, QStringLiteral("MUÑOZ") + QString(25, u' ')},
          {0, 12, QStringLiteral("12")},
          // A short line: what it reaches of a field, and nothing of those after it.
          {1, 2, QStringLiteral("San Marti")},
          {1, 3, QString()},
          {1, 12, QString()}}},
        {"utf8.PRN",
         muchas,
         false,
         "Archivo: utf8.PRN — Codificación: UTF-8 — se muestran las primeras 10 líneas",
         10,
         {{9, 1, QStringLiteral("Peña 10") + QString(23, u' ')},
          {9, 2, QStringLiteral(" Calle") + QString(24, u' ')}}},
    };
    abro(RecordKind::Sujetos);
    const QStringList agentes = test::FilasDe(QStringLiteral("SELECT CUIT FROM Obligados"));
    // A check would empty the list of the import before.
    GraboError(7, QStringLiteral("de antes"));
    // Read after the planted error, so that finding the same list later shows that no check was
    // run.
    const QStringList listados = errores();
    auto* muestra = control<QTableView>("PlanillaMuestra");
    // Either file, checked, would list errors: a short line, an agent twelve times.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Written in Windows-1252 or in UTF-8 as the case asks. The Ñ and the ñ have different
        // bytes in each, so a wrong decoding would show in the cells as well as in the caption.
        elijo(escribo(archivo(caso.lineas, "\r\n", caso.latin1), QLatin1String(caso.nombre)));
        EXPECT_EQ(control<QLabel>("lblCodificacion")->text(), QString::fromUtf8(caso.aviso));
        const QAbstractItemModel* modelo = muestra->model();
        ASSERT_EQ(modelo->rowCount(), caso.filas);
        ASSERT_EQ(modelo->columnCount(), 13);
        // Sections count from 0 and fields from 1, so section 1 is field 2. The positions in the
        // tooltip also count from 1 and include both ends.
        EXPECT_EQ(modelo->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  QStringLiteral("Apellido y nombre o razón social\nCampo 2: posiciones 12 a 41"));
        for (const auto& [fila, campo, valor] : caso.celdas)
            EXPECT_EQ(modelo->index(fila, campo).data().toString(), valor) << fila << " " << campo;
        EXPECT_TRUE(control<QPushButton>("BtnImportar")->isVisible());
        // Being the default button, Importar answers to Enter once there is something to import.
        EXPECT_TRUE(control<QPushButton>("BtnImportar")->isDefault());
        EXPECT_TRUE(m_boxes.texts().isEmpty());
        EXPECT_EQ(errores(), listados);
        EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT CUIT FROM Obligados")), agentes);
    }
    test::GuardoFoto(*m_ventana, "import-preview.png");
}

// Nothing of the layout hides behind a scroll bar (its 13th row, its remarks), and every
// heading of the preview reads whole on its two lines, however narrow its field.
TEST_F(FrmImportacionTest, TheLayoutAndThePreviewsHeadingsShowWhole) {
    abro(RecordKind::Sujetos);
    auto* disenio = control<QTableView>("Planilla");
    ASSERT_EQ(disenio->model()->rowCount(), 13);
    // A scroll bar whose maximum is 0 has nowhere to go: all the rows, and below all the columns,
    // fit in view.
    EXPECT_EQ(disenio->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(disenio->horizontalScrollBar()->maximum(), 0);
    const int observaciones = disenio->model()->columnCount() - 1;
    for (int fila = 0; fila < disenio->model()->rowCount(); ++fila) {
        const QString texto = disenio->model()->index(fila, observaciones).data().toString();
        // The remarks are in the last column. The 6 pixels leave room for the cell's margins,
        // without which a text as wide as the column would be cut short.
        EXPECT_LE(disenio->fontMetrics().horizontalAdvance(texto) + 6,
                  disenio->columnWidth(observaciones))
            << texto.toStdString();
    }

    elijo(escribo(archivo({sujeto()})));
    auto* muestra = control<QTableView>("PlanillaMuestra");
    const QAbstractItemModel* modelo = muestra->model();
    ASSERT_EQ(modelo->columnCount(), 13);
    for (int campo = 0; campo < modelo->columnCount(); ++campo) {
        const QString titulo = modelo->headerData(campo, Qt::Horizontal).toString();
        // The first line of the tooltip is the full name of the field; the second, with its
        // positions, is left out. The heading is the same name with at most one space turned into
        // a line break, so putting the space back must give equal texts.
        const QString completo = modelo->headerData(campo, Qt::Horizontal, Qt::ToolTipRole)
                                     .toString()
                                     .section(u'\n', 0, 0);
        EXPECT_EQ(QString(titulo).replace(u'\n', u' '), completo);
        EXPECT_LE(titulo.count(u'\n'), 1) << titulo.toStdString();
        // Each line is measured on its own, since the wider of the two is what the column has to
        // hold.
        for (const QString& linea : titulo.split(u'\n'))
            EXPECT_LT(muestra->horizontalHeader()->fontMetrics().horizontalAdvance(linea),
                      muestra->columnWidth(campo))
                << linea.toStdString();
    }
}

// Escape has two steps: with a preview it drops the preview and keeps the window, and without one
// it closes the window. BtnCancelar does the same as the first step.
TEST_F(FrmImportacionTest, CancellingThePreviewStoresNothingAndEscapeThenClosesTheWindow) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        abro(RecordKind::Comisiones);
        const QStringList antes = comisiones();
        // A planted error from an earlier import: it has to be there still after the cancelling,
        // which is no check and must not empty the list.
        GraboError(7, QStringLiteral("de antes"));
        const QStringList listados = errores();
        elijo(escribo(archivo({comision({{2, "09"}})})));
        ASSERT_EQ(control<QTableView>("PlanillaMuestra")->model()->rowCount(), 1);
        if (escape)
            QTest::keyClick(control<QPushButton>("BtnImportar"), Qt::Key_Escape);
        else
            control<QPushButton>("BtnCancelar")->click();
        esperoSinMuestra();
        EXPECT_TRUE(m_ventana->isVisible());
        // The focus has to come back to BtnBuscar because Importar and BtnCancelar are now hidden;
        // the keyboard would otherwise be left without a place in the window.
        EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("BtnBuscar"));
        EXPECT_TRUE(control<QPushButton>("BtnBuscar")->isDefault());
        EXPECT_EQ(comisiones(), antes);
        EXPECT_EQ(errores(), listados);
        EXPECT_TRUE(m_boxes.texts().isEmpty());
        QTest::keyClick(control<QPushButton>("BtnBuscar"), Qt::Key_Escape);
        EXPECT_FALSE(m_ventana->isVisible());
    }
}

TEST_F(FrmImportacionTest, AFileThatCannotBeReadIsToldAsTheCheckTellsItAndNotOffered) {
    abro(RecordKind::Comisiones);
    // An empty file, and eleven digits followed by a zero byte. The length 12 has to be given,
    // because QByteArray would otherwise stop at the zero and leave it out.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("20123456786\0", 12)}) {
        SCOPED_TRACE(bytes.size());
        // A file previewed before is replaced by the new choice.
        elijo(escribo(archivo({comision()}), QStringLiteral("antes.txt")));
        ASSERT_TRUE(control<QPushButton>("BtnImportar")->isVisible());
        m_boxes.clear();
        const QString ruta = escribo(bytes);
        elijo(ruta);
        // The expected text is asked of examineFile for the same path, which ties the window to
        // the reader's own message instead of to a copy of its wording.
        EXPECT_EQ(m_boxes.texts(), QStringList{examineFile(ruta).userMessage});
        esperoSinMuestra();
    }
    // Gone between its preview and Importar: the check stops on it and the preview goes.
    const QStringList antes = comisiones();
    const QString ruta = escribo(archivo({comision({{2, "09"}})}));
    elijo(ruta);
    // The preview is already on screen, so this shows that Importar goes back to the file and does
    // not store from what was previewed.
    ASSERT_TRUE(QFile::remove(ruta));
    m_boxes.clear();
    control<QPushButton>("BtnImportar")->click();
    // examineFile is asked now, with the file gone, so its message is the one for a file that
    // cannot be found.
    EXPECT_EQ(m_boxes.texts(), QStringList{examineFile(ruta).userMessage});
    EXPECT_EQ(comisiones(), antes);
    esperoSinMuestra();
}

// The status of the last import is no status of the next file: a new preview clears it.
TEST_F(FrmImportacionTest, ANewPreviewDropsTheLastImportsStatus) {
    abro(RecordKind::Comisiones);
    importo(escribo(archivo({comision({{2, "09"}})})));
    ASSERT_EQ(m_boxes.texts(), QStringList{Exito});
    // Makes sure there is a status to clear; without it the last check would pass on a label that
    // had been empty all along.
    ASSERT_FALSE(control<QLabel>("lblEstado")->text().isEmpty());
    elijo(escribo(archivo({comision({{2, "10"}})}), QStringLiteral("otro.txt")));
    ASSERT_TRUE(control<QPushButton>("BtnImportar")->isVisible());
    EXPECT_EQ(control<QLabel>("lblEstado")->text(), QString());
}

// An activation reads the period's rows again, and that reading can tick the box by itself. While
// a preview waits, the user's own choice has to win: a tick that came back unseen would replace
// the period's rows instead of adding to them.
TEST_F(FrmImportacionTest, TheReplaceTickSurvivesAReactivationWhileThePreviewWaits) {
    abro(RecordKind::Comisiones);
    m_ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
    auto* caja = control<QCheckBox>("chkReemplaza");
    ASSERT_TRUE(caja->isChecked());
    elijo(escribo(archivo({comision({{2, "09"}})})));
    caja->setChecked(false);
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    m_ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
    EXPECT_FALSE(caja->isChecked());
    // Read when Importar is pressed: the period's commission stays, the file's is added.
    control<QPushButton>("BtnImportar")->click();
    EXPECT_EQ(m_boxes.texts(), QStringList{Exito});
    // The commission the period already had and the one from the file. Had the replacement gone
    // ahead there would be one.
    EXPECT_EQ(comisiones().size(), 2);
    esperoSinMuestra();
}

TEST_F(FrmImportacionTest, PrintingTheLayoutPutsARowALineUnderTheHeading) {
    // The date reads as the viewer's do whatever the locale: never "1 Jan 2027".
    const FixedClock dia(QDateTime(QDate(2027, 1, 1), QTime(9, 0)));
    // The clock is installed by address and dia lives in this test, so it has to be taken out
    // before the test ends. That is done right after printing, ahead of the ASSERT lines, which
    // leave the test when they fail.
    installClock(&dia);
    installRegionalLocale(QLocale::c());
    abro(RecordKind::Comisiones);
    control<QToolButton>("btnImprimir")->click();
    installClock(nullptr);
    resetRegionalLocale();
    const QStringList lineas = m_boxes.printedLines();
    // Guards the fixed positions read below, up to lineas[6].
    ASSERT_GT(lineas.size(), 6);
    EXPECT_EQ(lineas[0], QStringLiteral("<7pt>"));
    EXPECT_EQ(lineas[1], QStringLiteral("<b>"));
    EXPECT_TRUE(lineas[3].startsWith(QStringLiteral(" Sorteval")));
    // The page number starts after 64 characters of the line, and nothing follows it.
    EXPECT_EQ(lineas[3].mid(64), QStringLiteral("Página: 1"));
    EXPECT_TRUE(lineas[4].startsWith(QStringLiteral(" Diseño de registro de importación")));
    EXPECT_TRUE(lineas[4].endsWith(QStringLiteral(" 01/01/2027"))) << lineas[4].toStdString();
    EXPECT_TRUE(lineas[6].startsWith(QStringLiteral(" N°| Nombre del Campo")));
    EXPECT_EQ(lineas.count(QStringLiteral("\f")), 0);
    // The heading is bold and ends at this mark; the rows of the layout start on the next line.
    const qsizetype fin = lineas.indexOf(QStringLiteral("</b>"));
    ASSERT_GT(fin, 0);
    // Four rows and the closing rule.
    ASSERT_EQ(lineas.size(), fin + 1 + 4 + 1);
    EXPECT_TRUE(lineas[fin + 1].startsWith(QStringLiteral(" 01| ")))
        << lineas[fin + 1].toStdString();
    EXPECT_EQ(lineas.last(), QString(80, u'-'));
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("La impresión finalizó correctamente.")});
}

TEST_F(FrmImportacionTest, ALongLayoutBreaksPagesAfterSixtyRows) {
    abro(RecordKind::Comisiones);
    // The working table is refilled after the window has opened, and the printing takes its rows
    // from it when the button is pressed.
    LocalDatabase().execute(QStringLiteral("DELETE FROM tmpImportacion"));
    // 61 rows, one more than a page holds: the smallest layout that needs a second page.
    for (int orden = 1; orden <= 61; ++orden)
        LocalDatabase().execute(
            QStringLiteral(
                "INSERT INTO tmpImportacion (Tipo, Orden, Descripcion, Desde, Hasta, "
                "TipoDatos, Longitud, Formato) VALUES ('3', ?, 'C', ?, ?, 'N', '1', '')"),
            {orden, orden, orden});
    control<QToolButton>("btnImprimir")->click();
    const QStringList lineas = m_boxes.printedLines();
    const qsizetype salto = lineas.indexOf(QStringLiteral("\f"));
    ASSERT_GT(salto, 0);
    EXPECT_EQ(lineas.count(QStringLiteral("\f")), 1);
    // The page break comes straight after row 60, and the heading is printed again on the new page
    // with its own number.
    EXPECT_TRUE(lineas[salto - 1].startsWith(QStringLiteral(" 60|")));
    EXPECT_TRUE(lineas[salto + 3].contains(QStringLiteral("Página: 2")));
}

TEST_F(FrmImportacionTest, TheSubjectsWindowsButtonImportsAndItsGridShowsTheNewAgent) {
    frmObligados entrada;
    entrada.setImportOpener(openImportWindow);
    entrada.show();
    QCoreApplication::processEvents();
    auto* boton = entrada.findChild<QToolButton*>(QStringLiteral("btnImportar"));
    ASSERT_NE(boton, nullptr);
    ASSERT_TRUE(boton->isEnabled());
    const int antes =
        entrada.findChild<QTableView*>(QStringLiteral("Planilla"))->model()->rowCount();
    m_boxes.scriptFiles({escribo(archivo({sujeto()}))});
    QString titulo;
    // Queued before the click, which does not return while the import window is open. The timer
    // fires inside that window's own event loop, where it is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* ventana = qobject_cast<FrmImportacion*>(QApplication::activeModalWidget());
        ASSERT_NE(ventana, nullptr);
        titulo = ventana->windowTitle();
        // Added to the period's agents, not in their place.
        ventana->findChild<QCheckBox*>(QStringLiteral("chkReemplaza"))->setChecked(false);
        ventana->findChild<QPushButton*>(QStringLiteral("BtnBuscar"))->click();
        ventana->findChild<QPushButton*>(QStringLiteral("BtnImportar"))->click();
        // Closes the modal window; until then boton->click() below is still waiting.
        ventana->findChild<QToolButton*>(QStringLiteral("BtnSale"))->click();
    });
    boton->click();
    EXPECT_EQ(titulo, QStringLiteral("Importación de Datos (SUJETOS)"));
    EXPECT_EQ(m_boxes.texts(), QStringList{Exito});
    // The entry grid has read the agents again by the time the click returns: one line in the
    // file, one row more.
    EXPECT_EQ(entrada.findChild<QTableView*>(QStringLiteral("Planilla"))->model()->rowCount(),
              antes + 1);
}

// The counterpart of the test above: with no setImportOpener call the window has nothing to open,
// and the button shows it by being disabled.
TEST_F(FrmImportacionTest, WithoutTheImportHandedInTheButtonStaysGreyed) {
    frmObligados entrada;
    entrada.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(entrada.findChild<QToolButton*>(QStringLiteral("btnImportar"))->isEnabled());
}

} // namespace
