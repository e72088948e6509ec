/*
 * Exercises the report viewer as a user would. Tests fill the error table or Obligados, open a
 * listing through MuestroErrores or showListing inside conVisor, and press buttons and keys in its
 * second callback. Answers to dialogs are scripted on ui before the click that needs them;
 * afterwards ui holds the boxes, status texts and printed pages to compare. What is checked after
 * the viewer has closed is first copied into locals by the callback. The result of conVisor tells
 * whether a viewer opened at all.
 */
#include "reports/ui/FrmListado.h"
#include "reports/ui/MuestroErrores.h"
#include "reports/ui/PreviewPane.h"
#include "reports/ui/ShowListing.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "platform/ui/PagePainting.h"
#include "reports/LaidOutReport.h"
#include "reports/ReportCodes.h"
#include "reports/ReportRoutines.h"
#include "rules/tblErrores.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

#include "../MotorDePrueba.h"
#include "support/ConVisor.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <new>

using namespace sorteval;
using namespace sorteval::test;

namespace {

// The name must be the button's Qt object name: findChild gives null when nothing matches, and
// callers use the result directly.
QToolButton* boton(FrmListado& viewer, const char* name) {
    return viewer.findChild<QToolButton*>(QLatin1String(name));
}

// Reads the label at the moment of the call, so one call on each side of a key press shows how the
// page moved.
QString paginaMostrada(FrmListado& viewer) {
    return viewer.findChild<QLabel*>(QStringLiteral("lblPagina"))->text();
}

class FrmListadoTest : public MotorDePrueba {
protected:
    // gtest builds a new fixture for each test, so the table is emptied before each one and counts
    // such as "Total de errores: 1" depend only on the rows that test adds.
    FrmListadoTest() { emptyErrorTable(); }
};

} // namespace

TEST_F(FrmListadoTest, ErrorListingWarnsThenShowsItsCaptionHeadingAndCount) {
    // A file path selects the import caption, an empty path the generation caption.
    const std::pair<const char*, const char*> cases[] = {
        {"/datos/l'archivo.txt", "Listado de errores de importación"},
        {"", "Listado de errores de generación"},
    };
    GraboError(7, QStringLiteral("CUIT INVÁLIDO"));
    for (const auto& [archivo, caption] : cases) {
        SCOPED_TRACE(caption);
        // Boxes pile up in ui, so without this the second case would find the first case's box and
        // the count of 1 below would fail.
        ui.clear();
        QStringList texts;
        QString title;
        bool exportShown = false;
        QSize size;
        int stripWidth = 0;
        int previewWidth = 0;
        ASSERT_TRUE(conVisor(
            [&] { MuestroErrores(QString::fromUtf8(archivo)); },
            [&](FrmListado& viewer) {
                title = viewer.windowTitle();
                texts = textosDe(viewer.preview()->report()->page(0));
                exportShown = boton(viewer, "BtnExportar")->isVisible();
                size = viewer.size();
                stripWidth = viewer.findChild<QWidget*>(QStringLiteral("Pintura1"))->width();
                previewWidth = viewer.preview()->width();
            }));
        ASSERT_FALSE(ui.boxes().isEmpty());
        EXPECT_EQ(ui.boxes().first().title, QStringLiteral("ADVERTENCIA"));
        EXPECT_EQ(ui.boxes().first().text,
                  QStringLiteral("Se va proceder a visualizar el reporte ") +
                      QString::fromUtf8(caption));
        EXPECT_EQ(ui.boxes().size(), 1);
        EXPECT_EQ(title, QString::fromUtf8(caption));
        EXPECT_TRUE(texts.contains(errorListingTitles(QString::fromUtf8(archivo)).pTituloReporte));
        EXPECT_TRUE(texts.contains(QStringLiteral("Total de errores: 1")));
        EXPECT_TRUE(texts.contains(QStringLiteral("CUIT INVÁLIDO")));
        EXPECT_TRUE(exportShown);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // int() drops the fraction: a screen of 1366 x 768 gives a viewer of 1229 x 691.
        EXPECT_EQ(size, QSize(int(screen.width() * 0.9), int(screen.height() * 0.9)));
        EXPECT_EQ(stripWidth, FrmListado::StripWidth);
        // The strip and the preview share the whole width, with no gap between them.
        EXPECT_EQ(previewWidth, size.width() - FrmListado::StripWidth);
        // The engine outlives the viewer, so both formulas must be empty again once it has closed;
        // otherwise they would still be set for the next report.
        EXPECT_TRUE(engine.Formula(0).isEmpty());
        EXPECT_TRUE(engine.Formula(1).isEmpty());
    }
}

// What identifies an error comes last ("...CODIGO DE JUEGO): 27-12345678-6//07//100"): a long
// description goes on in more lines of its row, on the screen, the PDF and the printer alike
// (they draw the same page), down to a smaller size for the longest the table holds.
TEST_F(FrmListadoTest, ALongErrorIsDrawnWholeInItsRow) {
    const QString clave = QStringLiteral(
        "CODIGO DE JUEGO YA HA SIDO INFORMADO (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE "
        "JUEGO): 27-12345678-6//07//100");
    // The phrase has 35 characters, so the loop stops after eight of them, at 280, and the cut to
    // 255 ends inside a word ("EL CAMPO C").
    QString larga;
    while (larga.size() < 250)
        larga += QStringLiteral("EL CAMPO CALLE  DEBE SER INFORMADO ");
    larga = larga.left(255);
    const QString corta = QStringLiteral("CUIT INVÁLIDO");
    GraboError(0, clave);
    GraboError(12, larga);
    GraboError(13, corta);
    QList<PageText> celdas;
    // The page's texts are copied out whole, so the lines can be worked out after the viewer has
    // closed.
    ASSERT_TRUE(
        conVisor([&] { MuestroErrores(QString()); },
                 [&](FrmListado& viewer) { celdas = viewer.preview()->report()->page(0).texts; }));
    // Nothing is painted on this image; it is only the device handed to fittedLines.
    QImage pantalla(10, 10, QImage::Format_RGB32);
    for (const QString& error : {clave, larga, corta}) {
        SCOPED_TRACE(error.toStdString());
        // The cell has to hold the complete error text, so a description cut short before it
        // reached the page would already fail here.
        const auto celda = std::find_if(celdas.cbegin(), celdas.cend(),
                                        [&](const PageText& t) { return t.text == error; });
        ASSERT_NE(celda, celdas.cend());
        const QStringList lineas = fittedLines(*celda, &pantalla, 1);
        // Wrapping replaces a space by a line break, and the long text has a double space after
        // CALLE. Joining with one space and simplifying both sides leaves only lost or changed
        // words as a difference.
        EXPECT_EQ(lineas.join(u' ').simplified(), error.simplified());
        // Compares two conditions: the short error must take exactly one line, and the two long
        // ones must not.
        EXPECT_EQ(lineas.size() == 1, error == corta) << lineas.join(u'|').toStdString();
    }
}

TEST_F(FrmListadoTest, PrintSendsTheSameReportAndThePreviewStays) {
    for (int row = 1; row <= 120; ++row)
        GraboError(row, QStringLiteral("FALLA %1").arg(row));
    QStringList shown;
    bool stillOpen = false;
    QString before;
    QString after;
    ASSERT_TRUE(conVisor([&] { MuestroErrores(QString()); },
                         [&](FrmListado& viewer) {
                             shown = textosDe(viewer.preview()->report()->page(0));
                             // Moves off the first page before printing, so the checks can tell
                             // the printout, which starts at page 1, from the position in the
                             // preview.
                             QTest::keyClick(viewer.preview(), Qt::Key_PageDown);
                             before = paginaMostrada(viewer);
                             boton(viewer, "BtnImprimir")->click();
                             stillOpen = viewer.isVisible();
                             // Zoomed out, the last page is whole in view below the one
                             // above it.
                             for (int step = 0; step < 4; ++step)
                                 QTest::keyClick(viewer.preview(), Qt::Key_Minus);
                             QTest::keyClick(viewer.preview(), Qt::Key_End);
                             after = paginaMostrada(viewer);
                         }));
    // Each run shows the wait text while it works and the idle text after it.
    const QStringList status = ui.statusTexts();
    // One run produces the preview and another the printout, hence at least two wait texts.
    EXPECT_GE(status.count(statusText(1)), 2);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last(), statusText(2));
    EXPECT_FALSE(ui.busy());
    EXPECT_EQ(before, QStringLiteral("Página 2 de 4"));
    EXPECT_EQ(after, QStringLiteral("Página 4 de 4"));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(ui.printedDocuments().size(), 1);
    // The first printed page is compared with page 0 of the preview, read before any key was
    // pressed.
    EXPECT_EQ(textosDe(ui.printedDocuments().first().pages.first()), shown);
    // The only box is the notice shown before the viewer opens; a printout that succeeds adds
    // none.
    EXPECT_EQ(ui.boxes().size(), 1);
}

TEST_F(FrmListadoTest, PrintGoesToTheQueueTheUserPicks) {
    using Choice = RecordingInteraction::PrintChoice;
    // A default choice keeps the unnamed queue, a named one must reach the printer as given, and
    // nullopt stands for a cancelled dialog. The null queue name marks the case in which nothing
    // may be printed.
    const std::pair<std::optional<Choice>, const char*> cases[] = {
        {Choice{}, ""},
        {Choice{QStringLiteral("Oficina"), 1, {}}, "Oficina"},
        {std::nullopt, nullptr}};
    for (const auto& [choice, queue] : cases) {
        SCOPED_TRACE(queue ? queue : "cancelled");
        ui.scriptPrint(choice);
        // Printed documents add up over the cases, so each case is measured against the count
        // before it: 0 to 1, 1 to 2, then still 2 after the cancelled dialog.
        const qsizetype before = ui.printedDocuments().size();
        ASSERT_TRUE(conVisor([&] { MuestroErrores(QString()); },
                             [&](FrmListado& viewer) { boton(viewer, "BtnImprimir")->click(); }));
        if (!queue) {
            EXPECT_EQ(ui.printedDocuments().size(), before);
        } else {
            ASSERT_EQ(ui.printedDocuments().size(), before + 1);
            EXPECT_EQ(ui.printedDocuments().last().queue, QString::fromUtf8(queue));
        }
    }
}

// The print dialog offers the report's pages; what the user asks for there (the first page and
// the third on, past the last; two copies) is what the queue gets, and the next printout asks
// anew.
TEST_F(FrmListadoTest, PrintsThePagesAndCopiesAskedForInThePrintDialog) {
    for (int row = 1; row <= 200; ++row)
        GraboError(row, QStringLiteral("FALLA %1").arg(row));
    QList<QStringList> pages;
    ASSERT_TRUE(conVisor(
        [&] { MuestroErrores(QString()); },
        [&](FrmListado& viewer) {
            // Keeps the texts of every page in order, as the reference for what the printer
            // receives later.
            const auto report = viewer.preview()->report();
            for (int page = 0; page < report->pageCount(); ++page)
                pages << textosDe(report->page(page));
            // Pages are counted from 1 here and the ranges include both ends. {1, 1} and {3, 99}
            // leave out page 2, and 99 stands for whatever the last page is.
            ui.scriptPrint(RecordingInteraction::PrintChoice{QString(), 2, {{1, 1}, {3, 99}}});
            boton(viewer, "BtnImprimir")->click();
            // A default choice after the special one shows that neither the two copies nor the
            // page ranges carry over: the second document has one copy and all the pages.
            ui.scriptPrint(RecordingInteraction::PrintChoice{});
            boton(viewer, "BtnImprimir")->click();
        }));
    // With four pages or more, the open range from page 3 covers at least two, so a printout that
    // stopped after page 3 would be noticed.
    ASSERT_GE(pages.size(), 4);
    EXPECT_EQ(ui.printDialogs(), (QList<int>{int(pages.size()), int(pages.size())}));
    const QList<PrintedDocument>& printed = ui.printedDocuments();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].copies, 2);
    QList<QStringList> asked;
    for (const DrawnPage& page : printed[0].pages)
        asked << textosDe(page);
    // The list counts from 0, so pages[0] is page 1 and mid(2) starts at page 3.
    EXPECT_EQ(asked, QList<QStringList>{pages[0]} + pages.mid(2));
    EXPECT_EQ(printed[1].copies, 1);
    EXPECT_EQ(printed[1].pages.size(), pages.size());
}

TEST_F(FrmListadoTest, WithoutPrinterTheUserIsOfferedThePdf) {
    ui.setNoPrinter(true);
    // Answers the question whether to save a PDF instead; the file name scripted below serves the
    // save dialog that follows.
    ui.scriptReplies({Reply::Yes});
    // Given without an extension on purpose of the checks below: "listado" has to end up on disk
    // as "listado.pdf", and the last box must name it that way.
    const QString pdf = inst.root() + QStringLiteral("listado");
    ui.scriptSaveFiles({pdf});
    ASSERT_TRUE(conVisor([&] { MuestroErrores(QString()); },
                         [&](FrmListado& viewer) { boton(viewer, "BtnImprimir")->click(); }));
    // The boxes come in a fixed order: the opening notice, the printer error, the yes/no offer,
    // and the place where the PDF was saved. Stopping here when there are fewer keeps the indexes
    // below in range.
    ASSERT_GE(ui.boxes().size(), 4);
    EXPECT_EQ(ui.boxes()[1].text, reportErrorText(ReportCode::SinImpresora));
    EXPECT_EQ(ui.boxes()[2].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(QFile::exists(pdf + QStringLiteral(".pdf")));
    EXPECT_EQ(ui.boxes()[3].text,
              QStringLiteral("El reporte se guardó en ") + pdf + QStringLiteral(".pdf"));
}

TEST_F(FrmListadoTest, ExitIsRefusedWhileTheReportIsBeingProduced) {
    for (int row = 1; row <= 120; ++row)
        GraboError(row, QStringLiteral("FALLA %1").arg(row));
    bool openAfterExit = false;
    ASSERT_TRUE(conVisor([&] { MuestroErrores(QString()); },
                         [&](FrmListado& viewer) {
                             // The hook runs in the middle of the printout, which is the only
                             // moment the exit button has to refuse. Reacting to page 1 alone
                             // gives a single click, however many pages follow.
                             ui.onPagePrinted([&](int page) {
                                 if (page == 1) {
                                     boton(viewer, "BtnSalir")->click();
                                     openAfterExit = viewer.isVisible();
                                 }
                             });
                             boton(viewer, "BtnImprimir")->click();
                             // The hook refers to the viewer and to locals of this test, so it is
                             // removed before the viewer goes away.
                             ui.onPagePrinted(nullptr);
                         }));
    EXPECT_TRUE(openAfterExit);
    EXPECT_TRUE(ui.texts().contains(QStringLiteral(
        "No puede salir de esta pantalla hasta que no se termine de generar el reporte.")));
}

TEST_F(FrmListadoTest, ExportWritesTheErrorsWhereTheUserChose) {
    GraboError(4, QStringLiteral("AÑO INVÁLIDO"));
    const QString csv = inst.root() + QStringLiteral("errores.csv");
    ui.scriptSaveFiles({csv});
    ASSERT_TRUE(conVisor([&] { MuestroErrores(QString()); },
                         [&](FrmListado& viewer) { boton(viewer, "BtnExportar")->click(); }));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: the UTF-8 mark EF BB BF, a semicolon between fields, and CR LF after
    // every line, the last one included. The file is opened without text mode so that the line
    // ends are not converted.
    EXPECT_EQ(file.readAll(),
              QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("Registro;Descripción\r\n4;AÑO INVÁLIDO\r\n").toUtf8());
}

// Each save dialog proposes the listing's title and period as the file's name, in the folder the
// user last saved to for the same purpose (the user's home at first).
TEST_F(FrmListadoTest, SaveDialogsProposeTheListingWhereTheUserLastSaved) {
    GraboError(4, QStringLiteral("AÑO INVÁLIDO"));
    session().PeriodYear = QStringLiteral("2024");
    const QString folder = inst.root() + QStringLiteral("guardados/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two answers for four dialogs: the first round saves and so sets the folders, and the second
    // round matters only for the places its dialogs propose.
    ui.scriptSaveFiles({folder + QStringLiteral("uno.pdf"), folder + QStringLiteral("uno.csv")});
    ASSERT_TRUE(conVisor([&] { MuestroErrores(QString()); },
                         [&](FrmListado& viewer) {
                             for (int time = 0; time < 2; ++time) {
                                 boton(viewer, "BtnPdf")->click();
                                 boton(viewer, "BtnExportar")->click();
                             }
                         }));
    const QString name = QStringLiteral("Listado de errores de generación 2024");
    const QString home = QDir::homePath() + u'/';
    // The first export still proposes the home folder although the PDF has just been saved
    // elsewhere, which shows that the two purposes remember their folders separately. In the
    // second round both propose the new folder, with the listing's own name and not "uno".
    EXPECT_EQ(ui.dialogPlaces(),
              (QStringList{
                  QStringLiteral("Guardar PDF: ") + home + name + QStringLiteral(".pdf"),
                  QStringLiteral("Exportar errores: ") + home + name + QStringLiteral(".csv"),
                  QStringLiteral("Guardar PDF: ") + folder + name + QStringLiteral(".pdf"),
                  QStringLiteral("Exportar errores: ") + folder + name + QStringLiteral(".csv")}));
}

TEST_F(FrmListadoTest, ExportThatCannotWriteTellsWhyAndLeavesNoFile) {
    GraboError(4, QStringLiteral("AÑO INVÁLIDO"));
    // The folder "no-existe" is not created, so opening the file for writing has to fail.
    const QString csv = inst.root() + QStringLiteral("no-existe/errores.csv");
    ui.scriptSaveFiles({csv});
    ASSERT_TRUE(conVisor([&] { MuestroErrores(QString()); },
                         [&](FrmListado& viewer) { boton(viewer, "BtnExportar")->click(); }));
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("No se pudieron exportar los errores. No se "
                                                   "puede crear el archivo ") +
                                    csv + QStringLiteral(": no existe la carpeta o el archivo.")))
        << ui.texts().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(csv));
}

TEST_F(FrmListadoTest, ListingsOfAnEmptyPeriodShowTheirMessageAndNoViewer) {
    EligoPeriodo(QStringLiteral("2024"));
    // One subject and no commission for the period, so the same database gives one listing without
    // rows and one with a row.
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, "
                                           "Denominacion) VALUES (?, '2024', 20111111112, 'UNO')"),
                            {session().InformantCuit});
    struct Case {
        ListingKind tipo;
        const char* message; // "" opens the viewer
    };
    const Case cases[] = {
        {ListingKind::Comisiones, "Aún no ha ingresado las Comisiones Abonadas para el período."},
        {ListingKind::SujetosInformados, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ui.clear();
        QString title;
        const bool opened = conVisor([&] { showListing(c.tipo); },
                                     [&](FrmListado& viewer) { title = viewer.windowTitle(); });
        // An empty message means that the viewer must open; any other text means that it must not.
        EXPECT_EQ(opened, *c.message == '\0');
        if (!opened) {
            EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(c.message)});
        } else {
            EXPECT_EQ(title, QStringLiteral("Detalle de los Sujetos Informados"));
        }
    }
    // With its only subject gone, the listing that opened a moment ago must now give its message
    // instead.
    LocalDatabase().execute(QStringLiteral("DELETE FROM Obligados"));
    ui.clear();
    EXPECT_FALSE(
        conVisor([&] { showListing(ListingKind::SujetosInformados); }, [](FrmListado&) {}));
    EXPECT_EQ(ui.texts(), QStringList{"Aún no ha cargado Sujetos Informados para el período."});
}

// Also the picture of the viewer in docs/reports.md.
TEST_F(FrmListadoTest, SubjectsListingShowsWholeInTheViewer) {
    EligoPeriodo(QStringLiteral("2024"));
    const char* const nombres[] = {"AGENCIA LA FORTUNA",      "QUINIELERIA EL TREBOL",
                                   "LOTERIAS DEL CENTRO SRL", "LA ESQUINA DE LA SUERTE",
                                   "AGENCIA OFICIAL 1520",    "EL GATO NEGRO"};
    const char* const calles[] = {"AV. RIVADAVIA",  "SAN MARTIN", "BELGRANO",
                                  "AV. CORRIENTES", "MITRE",      "SARMIENTO"};
    // Names and streets repeat every six subjects, but the running number keeps names apart: agent
    // 6 is "AGENCIA LA FORTUNA 7". Agent 0 gets 20100000000, which the page shows as
    // 20-10000000-0. The number is passed as a double, which holds eleven digits exactly.
    for (int agent = 0; agent < 60; ++agent)
        LocalDatabase().execute(
            QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, Denominacion, "
                           "Calle, NroPuerta, CodigoPostal, Localidad, Provincia) VALUES (?, "
                           "'2024', ?, ?, ?, ?, 'C1406ABC', 'CIUDAD DE BUENOS AIRES', ?)"),
            {session().InformantCuit, 20100000000.0 + agent * 1000003.0,
             QStringLiteral("%1 %2").arg(QString::fromUtf8(nombres[agent % 6])).arg(agent + 1),
             QString::fromUtf8(calles[agent % 6]), QString::number(100 + 37 * agent), agent % 24});
    QString page;
    QStringList texts;
    QStringList outside;
    ASSERT_TRUE(
        conVisor([&] { showListing(ListingKind::SujetosInformados); },
                 [&](FrmListado& viewer) {
                     page = paginaMostrada(viewer);
                     texts = textosDe(viewer.preview()->report()->page(0));
                     const QWidget* strip = viewer.findChild<QWidget*>(QStringLiteral("Pintura1"));
                     for (const char* name : {"BtnImprimir", "BtnPdf", "BtnSalir"}) {
                         const QToolButton* button = boton(viewer, name);
                         // geometry() is relative to a button's parent and rect() to the strip
                         // itself, so the comparison fits buttons placed directly on the strip.
                         // Names are collected so that one failure lists all the buttons that do
                         // not fit.
                         if (!button->isVisible() || !strip->rect().contains(button->geometry()))
                             outside << QLatin1String(name);
                     }
                     test::GuardoFoto(viewer, "report-viewer.png");
                 }));
    EXPECT_EQ(page, QStringLiteral("Página 1 de 2"));
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u' ').toStdString();
    // The viewer drew from the rows read; the working table is whole once it has closed.
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT count(*), min(rowid), max(rowid) FROM tmpObligados "
                                     "WHERE Periodo = '2024'")),
              QStringList{QStringLiteral("60 1 60")});
    // Row 1 still holds agent 0, whose name carries the number 1, so the order of insertion is
    // kept.
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT Denominacion FROM tmpObligados WHERE rowid = 1")),
              QStringList{QStringLiteral("AGENCIA LA FORTUNA 1")});
    for (const char* expected :
         {"DETALLE DE LOS SUJETOS INFORMADOS DEL PERIODO 2024", "CUIT",
          "Apellido y nombre o denominación", "20-10000000-0", "Sujetos informados: 60"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(FrmListadoTest, ErrorRowsAreChosenByKeyOrMouseAndOpenWithTheirValues) {
    // Records count from 1 and the viewer's rows from 0, so row 0 is record 1 and the last row,
    // 129, is record 130.
    for (int registro = 1; registro <= 130; ++registro)
        GraboError(registro, QStringLiteral("ERROR %1").arg(registro));
    QList<QVariantList> abiertas;
    // Collects the values of each row opened, in order; the text beside it is the hint that the
    // page label shows after the page number.
    const ErrorRowTarget destino{[&](const QVariantList& valores) { abiertas << valores; },
                                 QStringLiteral("Enter: ver su línea")};
    qint64 alFinal = -1;
    bool finALaVista = false;
    qint64 trasSubir = -1;
    int porPagina = 0;
    QString pagina;
    ASSERT_TRUE(conVisor([&] { MuestroErrores(QStringLiteral("/datos/a.txt"), nullptr, destino); },
                         [&](FrmListado& viewer) {
                             PreviewPane* vista = viewer.preview();
                             porPagina = vista->report()->rowsPerPage();
                             // Keeps the row reached by Page Up and Up at 64 or above, well away
                             // from the first. A failed ASSERT leaves only this callback; the
                             // count of opened rows after it then fails too.
                             ASSERT_LT(porPagina, 65);
                             pagina = paginaMostrada(viewer);
                             EXPECT_EQ(vista->currentRow(), 0);
                             // Down moves the mark from row 0 to row 1, so Return opens record 2.
                             QTest::keyClick(vista, Qt::Key_Down);
                             QTest::keyClick(vista, Qt::Key_Return);
                             QTest::keyClick(vista, Qt::Key_End);
                             alFinal = vista->currentRow();
                             // The marked row must lie wholly inside the visible area after the
                             // jump to the end, not just be partly scrolled in.
                             finALaVista =
                                 vista->viewport()->rect().contains(vista->currentRowRect());
                             QTest::keyClick(vista, Qt::Key_PageUp);
                             QTest::keyClick(vista, Qt::Key_Up);
                             trasSubir = vista->currentRow();
                             // The keypad's Enter is a different key code from Return and must
                             // open the row as well.
                             QTest::keyClick(vista, Qt::Key_Enter, Qt::KeypadModifier);
                             // A double click on the row drawn three lines under the mark.
                             const QRect marca = vista->currentRowRect();
                             // These errors are short, so rows have the same height, and three
                             // heights below the centre of the mark is the centre of the third row
                             // down.
                             const QPoint abajo = marca.center() + QPoint(0, 3 * marca.height());
                             ASSERT_TRUE(vista->viewport()->rect().contains(abajo));
                             QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, abajo);
                         }));
    EXPECT_EQ(pagina, QStringLiteral("Página 1 de 5   —   Enter: ver su línea"));
    EXPECT_EQ(alFinal, 129);
    EXPECT_TRUE(finALaVista);
    // Page Up goes back one page of rows and Up one more. With 30 rows to a page, that is 129 - 30
    // - 1 = 98: Enter opens record 99 and the double click record 102.
    EXPECT_EQ(trasSubir, 129 - porPagina - 1);
    ASSERT_EQ(abiertas.size(), 3);
    EXPECT_EQ(abiertas[0], (QVariantList{2.0, QStringLiteral("ERROR 2")}));
    EXPECT_EQ(abiertas[1][0].toLongLong(), trasSubir + 1);
    EXPECT_EQ(abiertas[2][0].toLongLong(), trasSubir + 1 + 3);
    EXPECT_EQ(abiertas[2][1].toString(), QStringLiteral("ERROR %1").arg(trasSubir + 4));
}

TEST_F(FrmListadoTest, WithoutADestinationRowsAreNotChosen) {
    GraboError(3, QStringLiteral("ERROR"));
    // Starts as a real rectangle, so the null check below passes only if the viewer itself reports
    // that no row is marked.
    QRect marca{1, 1, 1, 1};
    QString pagina;
    ASSERT_TRUE(conVisor([&] { MuestroErrores(QString()); },
                         [&](FrmListado& viewer) {
                             QTest::keyClick(viewer.preview(), Qt::Key_Down);
                             QTest::keyClick(viewer.preview(), Qt::Key_Return);
                             marca = viewer.preview()->currentRowRect();
                             pagina = paginaMostrada(viewer);
                         }));
    EXPECT_TRUE(marca.isNull());
    // Without a destination the label has the page number alone, with no hint after it.
    EXPECT_EQ(pagina, QStringLiteral("Página 1 de 1"));
}

TEST_F(FrmListadoTest, AFailureOfWhatARowOpensIsToldAndTheViewerStays) {
    GraboError(3, QStringLiteral("ERROR"));
    struct Case {
        const char* what;
        std::function<void(const QVariantList&)> abro;
        QString box;
    };
    // The exceptions leave the target during a key press, and Qt does not support exceptions
    // passing through its event delivery, so the viewer has to catch them and show a box. The
    // expected database text comes from an equal DbError.
    const Case cases[] = {
        {"database", [](const QVariantList&) { throw DbError(3044, "Ruta no válida"); },
         DbError(3044, "Ruta no válida").failure().text()},
        {"memory", [](const QVariantList&) { throw std::bad_alloc(); },
         QStringLiteral("No hay memoria suficiente para completar la operación.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ErrorRowTarget destino{c.abro, QStringLiteral("Enter")};
        bool sigue = false;
        ASSERT_TRUE(conVisor([&] { MuestroErrores(QString(), nullptr, destino); },
                             [&](FrmListado& viewer) {
                                 // Drops the notice shown on opening, so that the failure's box is
                                 // the only text left to compare.
                                 ui.clear();
                                 // No arrow key is needed first: with a destination the first row
                                 // is already marked.
                                 QTest::keyClick(viewer.preview(), Qt::Key_Return);
                                 sigue = viewer.isVisible();
                             }));
        EXPECT_TRUE(sigue);
        EXPECT_EQ(ui.texts(), QStringList{c.box});
    }
}
