/*
 * Runs the report engine against a test installation and checks what reaches the preview, the
 * printer and the PDF file, and which codes a failed run gives. A test sets report file, formulas
 * and destination on the engine, calls RunReport and reads the result from PreviewDePrueba, from
 * the recording user ui or from the file written. The engine keeps most settings between runs, so
 * a test that runs it more than once changes what differs or puts the rest back. The later tests
 * add ListingTable, whose rows the engine can print before their table exists.
 */
#include "reports/LaidOutReport.h"
#include "reports/Listings.h"
#include "reports/ListingTable.h"
#include "reports/ReportCodes.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportEngine.h"
#include "reports/ReportFormulas.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "rules/tblErrores.h"
#include "session/Guard.h"
#include "session/SessionContext.h"

#include "MotorDePrueba.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace sorteval;
using namespace sorteval::test;

namespace {

// Leaves the engine ready for a run: an empty error table, the error report and the two formulas
// that report declares. The destination is not set, so a run goes to the preview unless a test
// says otherwise, and then needs a preview parent.
class ReportEngineTest : public MotorDePrueba {
protected:
    ReportEngineTest() {
        emptyErrorTable();
        engine.setReportFile(reporte(QStringLiteral("reporteerrores.rpt")));
        engine.setFormula(0, QStringLiteral("NombreSistema = 'Sorteval '"));
        engine.setFormula(1, QStringLiteral("TituloReporte = 'Errores de l''archivo'"));
    }

    // Enough errors for two full pages and three rows on a third.
    int llenoErrores() {
        // The rows a page takes come from the shipped definition itself, so a change of its layout
        // moves the count along and there are still three pages.
        const DefinitionReading read =
            readDefinition(reporte(QStringLiteral("reporteerrores.rpt")));
        const int perPage = read.definicion->rowsPerPage();
        for (int row = 1; row <= 2 * perPage + 3; ++row)
            GraboError(row, QStringLiteral("FALLA DEL REGISTRO %1").arg(row));
        return perPage;
    }

    // Puts a report file in the application folder and returns its path. The file is closed when
    // the function returns, so its content is written out before the engine opens it.
    QString escribo(const QString& name, const QByteArray& content) {
        QFile file(reporte(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }
};

// Counts runs into a preview and can start another run from inside one.
class PreviewDePrueba : public ReportPreview {
public:
    void showReport(std::shared_ptr<const LaidOutReport> report, const QString&,
                    const QRect&) override {
        shown = std::move(report);
        if (during)
            during();
    }
    // Shared ownership keeps the pages readable after the run, also while the engine produces
    // another report.
    std::shared_ptr<const LaidOutReport> shown;
    // Runs inside showReport, that is, before the outer RunReport has returned.
    std::function<void()> during;
};

} // namespace

// Each case starts from a run that succeeds and then breaks one thing, so the code can be put down
// to that one cause. LastErrorNumber and LastErrorText must agree with what RunReport returned.
TEST_F(ReportEngineTest, EachCauseGivesItsCodeAndText) {
    PreviewDePrueba preview;
    engine.setPreviewParent(&preview);
    struct Case {
        const char* cause;
        std::function<void()> arrange;
        int code;
    };
    const Case cases[] = {
        {"report file missing",
         [&] { engine.setReportFile(reporte(QStringLiteral("NoExiste.Rpt"))); },
         ReportCode::ReporteInexistente},
        // Open works, reading fails: a file without a read operation.
        {"report file unreadable",
         [&] { engine.setReportFile(QStringLiteral("/proc/self/clear_refs")); },
         ReportCode::NoSePudoAbrir},
        {"report file not JSON",
         [&] { engine.setReportFile(escribo(QStringLiteral("roto.rpt"), "{ \"page\": ")); },
         ReportCode::ArchivoIncorrecto},
        {"template names an unknown value",
         [&] {
             engine.setReportFile(escribo(QStringLiteral("raro.rpt"),
                                          R"({"items": [{"text": "{Nadie}", "width": 10}]})"));
         },
         ReportCode::ArchivoIncorrecto},
        {"column without width",
         [&] {
             engine.setReportFile(escribo(
                 QStringLiteral("columna.rpt"),
                 R"({"rows": {"source": "tblErrores", "columns": [{"field": "DESC_ERR"}]}})"));
         },
         ReportCode::ArchivoIncorrecto},
        {"source is not a plain name",
         [&] {
             // A table name cannot be bound as a parameter and has to go into the SQL text itself,
             // so it must be a bare name; the code is that of a bad report file, not of a missing
             // table.
             engine.setReportFile(escribo(
                 QStringLiteral("fuente.rpt"),
                 R"({"rows": {"source": "tblErrores; DROP TABLE Cabecera", "columns": [{"field": "DESC_ERR", "width": 20}]}})"));
         },
         ReportCode::ArchivoIncorrecto},
        // More rows to a page than a count holds: refused, not turned into a garbage count.
        {"rows per page past any count",
         [&] {
             // The height is above zero, so a check for that alone would pass it. A page some
             // hundred millimetres high divided by 1e-300 is about 1e302, and converting such a
             // double to int has no defined result.
             engine.setReportFile(escribo(
                 QStringLiteral("filas.rpt"),
                 R"({"rows": {"source": "tblErrores", "height": 1e-300, "columns": [{"field": "DESC_ERR", "width": 20}]}})"));
         },
         ReportCode::ArchivoIncorrecto},
        {"chart's value is not a plain name",
         [&] {
             engine.setReportFile(escribo(
                 QStringLiteral("grafico.rpt"),
                 R"({"chart": {"source": "tblErrores", "category": "DESC_ERR", "series": "DESC_ERR", "value": "NREG_ERR * 2", "width": 50, "height": 50}})"));
         },
         ReportCode::ArchivoIncorrecto},
        {"chart off the page",
         [&] {
             // x counts from the margin. With a margin of 12, as in the bar chart's test, the
             // right edge lies at 12 + 150 + 50 = 212, beyond the 210 of an A4 sheet, although 150
             // + 50 alone would fit.
             engine.setReportFile(escribo(
                 QStringLiteral("fuera.rpt"),
                 R"({"chart": {"source": "tblErrores", "category": "DESC_ERR", "series": "DESC_ERR", "value": "NREG_ERR", "x": 150, "width": 50, "height": 50}})"));
         },
         ReportCode::ArchivoIncorrecto},
        {"chart's table missing",
         [&] {
             // Declares the two formulas the fixture sets; otherwise the run could end in
             // FormulaDesconocida instead. The bad files above can leave them out because a wrong
             // definition is reported first.
             engine.setReportFile(escribo(
                 QStringLiteral("sintabla.rpt"),
                 R"({"formulas": ["NombreSistema", "TituloReporte"], "chart": {"source": "tmpNadie", "category": "Mes", "series": "Juego", "value": "Importe", "width": 50, "height": 50}})"));
         },
         ReportCode::TablaInexistente},
        {"formula the report does not declare",
         [&] { engine.setFormula(2, QStringLiteral("Otra='x'")); }, ReportCode::FormulaDesconocida},
        {"formula slot out of range",
         [&] { engine.setFormula(26, QStringLiteral("TituloReporte='x'")); },
         ReportCode::FormulaDesconocida},
        {"literal never closed",
         [&] { engine.setFormula(1, QStringLiteral("TituloReporte='l'archivo'")); },
         ReportCode::FormulaMalEscrita},
        {"selection formula",
         [&] { engine.setSelectionFormula(QStringLiteral("{tblErrores.NREG_ERR} = 1")); },
         ReportCode::FormulaMalEscrita},
        {"wrong password", [&] { engine.setConnectText(QStringLiteral(";PWD=otra")); },
         ReportCode::ContrasenaIncorrecta},
        {"table missing", [&] { LocalDatabase().execute(QStringLiteral("DROP TABLE tblErrores")); },
         ReportCode::TablaInexistente},
        {"data file slot other than 0", [&] { engine.setDataFile(1, reporte(LocalDatabaseFile)); },
         ReportCode::ArchivoDeDatosFueraDeRango},
        {"destination unknown", [&] { engine.setDestination(3); }, ReportCode::DestinoInvalido},
        {"preview without window", [&] { engine.setPreviewParent(nullptr); },
         ReportCode::VentanaInvalida},
        {"no print queue",
         [&] {
             ui.setNoPrinter(true);
             engine.setDestination(ReportEngine::Impresora);
         },
         ReportCode::SinImpresora},
        {"PDF in a folder that does not exist",
         [&] {
             engine.setDestination(ReportEngine::Archivo);
             engine.setPrintFileName(inst.root() + QStringLiteral("no/hay/carpeta.pdf"));
         },
         ReportCode::ErrorAlEscribirArchivo},
    };
    // What a case changed is put back here before the next. Formula slot 26 and data file slot 1
    // are not, so the clean run after them also shows that neither refusal lasts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // Also brings back tblErrores after the case that dropped it.
        emptyErrorTable();
        engine.setReportFile(reporte(QStringLiteral("reporteerrores.rpt")));
        engine.setConnectText(config().connectText());
        engine.setDestination(ReportEngine::Ventana);
        engine.setPreviewParent(&preview);
        engine.setSelectionFormula(QString());
        // An empty text frees the slot; the undeclared formula one case puts there would fail the
        // runs that follow.
        engine.setFormula(2, QString());
        engine.setFormula(1, QStringLiteral("TituloReporte = 'Errores'"));
        ui.setNoPrinter(false);
        ASSERT_EQ(engine.RunReport(), 0);

        c.arrange();
        EXPECT_EQ(engine.RunReport(), c.code);
        EXPECT_EQ(engine.LastErrorNumber(), c.code);
        EXPECT_EQ(engine.LastErrorText(), reportErrorText(c.code));
        EXPECT_FALSE(engine.LastErrorText().isEmpty());
    }
}

// A refused run has its own code for each situation: ImprimiendoOtroTrabajo while pages go to the
// printer, TrabajoYaIniciado while a preview is being shown. The outer run ends with 0 in both.
TEST_F(ReportEngineTest, ARunWhileAnotherIsProducingIsRefused) {
    llenoErrores();
    int nested = 0;
    ui.onPagePrinted([&](int page) {
        if (page == 1)
            nested = engine.RunReport();
    });
    engine.setDestination(ReportEngine::Impresora);
    EXPECT_EQ(engine.RunReport(), 0);
    EXPECT_EQ(nested, ReportCode::ImprimiendoOtroTrabajo);

    PreviewDePrueba preview;
    preview.during = [&] { nested = engine.RunReport(); };
    engine.setPreviewParent(&preview);
    engine.setDestination(ReportEngine::Ventana);
    EXPECT_EQ(engine.RunReport(), 0);
    EXPECT_EQ(nested, ReportCode::TrabajoYaIniciado);
    EXPECT_FALSE(engine.running());
}

// What the print dialog asked (its queue, copies and pages) prints once: the next run prints
// every page once on the default queue.
TEST_F(ReportEngineTest, APrintRequestServesOneRunOnly) {
    llenoErrores();
    engine.setDestination(ReportEngine::Impresora);
    // The range {2, 2} is first and last page, so one page of the three is asked for, in two
    // copies.
    ui.scriptPrint(RecordingInteraction::PrintChoice{QStringLiteral("Oficina"), 2, {{2, 2}}});
    const std::optional<PrintRequest> request = ui.choosePrint(3);
    ASSERT_TRUE(request);
    engine.setPrintRequest(request);
    ASSERT_EQ(engine.RunReport(), 0);
    ASSERT_EQ(engine.RunReport(), 0);

    ASSERT_EQ(ui.printedDocuments().size(), 2);
    const PrintedDocument& asked = ui.printedDocuments()[0];
    const PrintedDocument& next = ui.printedDocuments()[1];
    EXPECT_EQ(asked.queue, QStringLiteral("Oficina"));
    EXPECT_EQ(asked.copies, 2);
    EXPECT_EQ(asked.pages.size(), 1);
    EXPECT_EQ(next.queue, QString());
    EXPECT_EQ(next.copies, 1);
    EXPECT_EQ(next.pages.size(), 3);
}

TEST_F(ReportEngineTest, ListingPagesRepeatTheirHeadingsAndNeverSplitARow) {
    const int perPage = llenoErrores();
    engine.setDestination(ReportEngine::Impresora);
    // No ranges means the whole document. Copies are a setting of the document, so three pages are
    // recorded, not six.
    engine.setPrintRequest(PrintRequest{nullptr, 2, {}});
    ASSERT_EQ(engine.RunReport(), 0);

    ASSERT_EQ(ui.printedDocuments().size(), 1);
    const PrintedDocument& printed = ui.printedDocuments().first();
    EXPECT_TRUE(printed.ended);
    EXPECT_EQ(printed.copies, 2);
    EXPECT_EQ(printed.pageSize, QSizeF(210, 297));
    ASSERT_EQ(printed.pages.size(), 3);
    QStringList records;
    for (qsizetype index = 0; index < printed.pages.size(); ++index) {
        SCOPED_TRACE(index);
        const DrawnPage& page = printed.pages[index];
        const QStringList texts = textosDe(page);
        for (const char* furniture : {"Sorteval ", "14/03/2025", "Errores de l'archivo", "Registro",
                                      "Descripción del error"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(furniture))) << furniture;
        EXPECT_TRUE(texts.contains(QStringLiteral("Total de errores: %1").arg(2 * perPage + 3)));
        EXPECT_TRUE(texts.contains(QStringLiteral("Página %1 de 3").arg(index + 1)));
        // The page's height serves as the limit until the footer is found. That search has a loop
        // of its own because the texts come in the order they were placed, where rows may precede
        // the footer.
        double footerTop = 297;
        for (const PageText& text : page.texts) {
            if (text.text.startsWith(QLatin1String("Página")))
                footerTop = text.box.top();
        }
        for (const PageText& text : page.texts) {
            if (text.text.startsWith(QLatin1String("FALLA DEL REGISTRO"))) {
                EXPECT_LE(text.box.bottom(), footerTop) << text.text.toStdString();
            }
        }
        const qsizetype rows =
            texts.filter(QRegularExpression(QStringLiteral("^FALLA DEL REGISTRO"))).size();
        EXPECT_EQ(rows, index < 2 ? perPage : 3);
        // Texts made of digits alone are the record numbers; the anchors leave out the page and
        // total lines. Gathered over the pages, they show a row lost, repeated or out of order at
        // a page break.
        for (const QString& text : texts.filter(QRegularExpression(QStringLiteral("^\\d+$"))))
            records << text;
    }
    QStringList expected;
    for (int row = 1; row <= 2 * perPage + 3; ++row)
        expected << QString::number(row);
    EXPECT_EQ(records, expected);
}

TEST_F(ReportEngineTest, PreviewReadsEachPageAsPrintedAndAnEmptyListingHasOnePage) {
    PreviewDePrueba preview;
    engine.setPreviewParent(&preview);
    ASSERT_EQ(engine.RunReport(), 0);
    ASSERT_TRUE(preview.shown);
    EXPECT_EQ(preview.shown->pageCount(), 1);
    EXPECT_TRUE(textosDe(preview.shown->page(0)).contains(QStringLiteral("Total de errores: 0")));

    llenoErrores();
    ASSERT_EQ(engine.RunReport(), 0);
    engine.setDestination(ReportEngine::Impresora);
    ASSERT_EQ(engine.RunReport(), 0);
    const QList<DrawnPage>& printed = ui.printedDocuments().first().pages;
    ASSERT_EQ(preview.shown->pageCount(), printed.size());
    // Read out of order, because a page must not depend on those before it having been read. The
    // preview's report also comes from the run before the printed one, so it has outlived a later
    // run of the engine.
    for (int index : {2, 0, 1})
        EXPECT_EQ(textosDe(preview.shown->page(index)), textosDe(printed[index])) << index;
}

// A restore puts another file under the data file's name while the program runs: the next
// listing reads that file, not the one the engine kept open from an earlier run.
TEST_F(ReportEngineTest, ARunAfterTheDataFileWasReplacedReadsTheNewFile) {
    PreviewDePrueba preview;
    engine.setPreviewParent(&preview);
    const QString data = inst.appFolder() + LocalDatabaseFile;
    const QString withoutErrors = data + QStringLiteral(".sin-errores");
    // Taken while the error table is empty, and in the same folder, so that the rename below stays
    // within one file system.
    ASSERT_TRUE(QFile::copy(data, withoutErrors));
    // Makes the engine open the data file before it is replaced; without an earlier run there
    // would be no open file to hold on to.
    ASSERT_EQ(engine.RunReport(), 0);
    const int perPage = llenoErrores();
    ASSERT_EQ(engine.RunReport(), 0);
    ASSERT_TRUE(textosDe(preview.shown->page(0))
                    .contains(QStringLiteral("Total de errores: %1").arg(2 * perPage + 3)));

    // The C function replaces an existing file in one step, where QFile::rename refuses. A
    // connection opened earlier goes on reading the old file, now without a name, so a total other
    // than 0 would give it away.
    ASSERT_EQ(
        ::rename(QFile::encodeName(withoutErrors).constData(), QFile::encodeName(data).constData()),
        0);
    ASSERT_EQ(engine.RunReport(), 0);
    EXPECT_TRUE(textosDe(preview.shown->page(0)).contains(QStringLiteral("Total de errores: 0")));
}

TEST_F(ReportEngineTest, PdfHoldsTheListingsTextWithItsFontsEmbedded) {
    llenoErrores();
    const QString pdf = inst.root() + QStringLiteral("errores.pdf");
    engine.setDestination(ReportEngine::Archivo);
    engine.setPrintFileName(pdf);
    ASSERT_EQ(engine.RunReport(), 0);

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished()) << "pdftotext (poppler-utils) is needed";
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"Errores de l'archivo", "Página 1 de 3", "Página 3 de 3",
                                 "FALLA DEL REGISTRO 1", "Descripción del error"})
        EXPECT_TRUE(read.contains(QString::fromUtf8(expected))) << expected;

    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.waitForFinished());
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n');
    // The first two lines are the column headings and their rule; blank lines are dropped too.
    const QStringList fontLines = lines.mid(2).filter(QRegularExpression(QStringLiteral("\\S")));
    ASSERT_FALSE(fontLines.isEmpty());
    for (const QString& line : fontLines)
        EXPECT_TRUE(line.contains(QRegularExpression(
            QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"))))
            << line.toStdString();
}

TEST(readDefinition, EveryShippedReportReads) {
    for (const char* name : {"reporteerrores.rpt", "Obligados.Rpt", "Comisiones.Rpt", "Resumen.Rpt",
                             "Diferencias.Rpt", "F0839.Rpt"}) {
        SCOPED_TRACE(name);
        const DefinitionReading read =
            readDefinition(TestInstallation::demoAppFolder() + QString::fromUtf8(name));
        ASSERT_TRUE(read.definicion.has_value());
        EXPECT_EQ(read.definicion->hasRows(), QLatin1String(name) != QLatin1String("F0839.Rpt"));
        double width = 0;
        for (const ReportColumn& column : read.definicion->columns)
            width += column.width;
        EXPECT_LE(width, read.definicion->printable().width());
    }
}

TEST_F(ReportEngineTest, CommissionsListingShowsEachColumnInItsFormat) {
    EligoPeriodo(QStringLiteral("2024"));
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20111111112"), QStringLiteral("202401"),
                    5, 1234567.5);
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20111111112"), QStringLiteral("202401"),
                    12, 0.5);
    const ListingSettings listado =
        listingSettings(ListingKind::Comisiones, QStringLiteral("2024"));
    // The report reads the working table, so it has to be made before the run; no rows are handed
    // to the engine here.
    ListingTable(LocalDatabase(), listado, session().PeriodFilter).complete();
    engine.setReportFile(reporte(listado.pReporte));
    engine.setFormula(1,
                      QStringLiteral("TituloReporte = ") + formulaLiteral(listado.pTituloReporte));
    engine.setDestination(ReportEngine::Impresora);
    ASSERT_EQ(engine.RunReport(), 0);
    const QStringList texts = textosDe(ui.printedDocuments().first().pages.first());
    // Importe is the last heading, and the cells of the rows follow it to the end of the page's
    // texts. indexOf gives -1 when it is missing, which becomes 0 here and stops the test.
    const qsizetype first = texts.indexOf(QStringLiteral("Importe")) + 1;
    ASSERT_GT(first, 0);
    EXPECT_EQ(texts.mid(first), (QStringList{"20-11111111-2", "202401", "005", "1,234,567.50",
                                             "20-11111111-2", "202401", "012", "0.50"}));
    for (const char* expected :
         {"DETALLE DE LAS COMISIONES ABONADAS DEL PERIODO 2024", "CUIT del agente", "Mes de Pago",
          "Código de Juego", "Comisiones: 2", "Página 1 de 1"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
}

// A listing's table finds a report's fields among its columns as a row of the table finds them
// by name, case ignored, and refuses a name the table lacks as that row refuses it.
TEST_F(ReportEngineTest, AListingTableFindsItsColumnsAsARowOfItsTableDoes) {
    EligoPeriodo(QStringLiteral("2024"));
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20111111112"), QStringLiteral("202401"),
                    5, 10);
    const ListingSettings listado =
        listingSettings(ListingKind::Comisiones, QStringLiteral("2024"));
    const ListingTable tabla(LocalDatabase(), listado, session().PeriodFilter);
    Query row = LocalDatabase().query(QStringLiteral("SELECT * FROM ") + listado.tabla);
    ASSERT_TRUE(row.next());
    // Above 0, so that a lookup that answers 0 for whatever name cannot pass the comparison below.
    ASSERT_GT(row.indexOf(QStringLiteral("Importe")), 0);
    // Asked in other letter cases; the indexes come back in the order of the names given.
    EXPECT_EQ(tabla.columnsOf({QStringLiteral("IMPORTE"), QStringLiteral("periodo")}),
              (std::vector<int>{row.indexOf(QStringLiteral("Importe")),
                                row.indexOf(QStringLiteral("Periodo"))}));
    const std::optional<Failure> refused = caught([&] {
        tabla.columnsOf({QStringLiteral("Importe"), QStringLiteral("Falta")});
    });
    const std::optional<Failure> unread = caught([&] { row.value(QStringLiteral("Falta")); });
    ASSERT_TRUE(refused && unread);
    EXPECT_EQ(refused->text(), unread->text());
    EXPECT_EQ(refused->number, DbErrorNumber::ItemNotFound);
}

// The rows handed for a listing's table before it is made print the very pages the table
// prints once whole, those after the first rows from the table made on the way; a report that
// reads the table in an order of its own has it made whole first.
TEST_F(ReportEngineTest, HandedRowsPrintThePagesTheirTablePrints) {
    EligoPeriodo(QStringLiteral("2024"));
    // 37 and 70 share no factor, so the first 70 rows cover 70 agents once and Obligados gets one
    // row for each. The game code goes up with each block of 70, from 1 to 5, so no agent has the
    // same code twice.
    for (int i = 0; i < 300; ++i) {
        const QString agent = QString::number(20000000000LL + (i * 37) % 70);
        InsertoComision(QStringLiteral("2024"), agent,
                        QStringLiteral("%1").arg(1 + i % 12, 2, 10, QLatin1Char('0')), 1 + i / 70,
                        1000.0 / (i + 1));
        if (i < 70)
            LocalDatabase().execute(
                QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, "
                               "Denominacion, Calle, Provincia) VALUES (?, '2024', ?, ?, 'CALLE', "
                               "?)"),
                {session().InformantCuit, agent.toDouble(), QStringLiteral("AGENTE Ñ %1").arg(i),
                 i % 24});
    }
    const auto printed = [this] {
        engine.setDestination(ReportEngine::Impresora);
        EXPECT_EQ(engine.RunReport(), 0);
        QList<QStringList> pages;
        for (const DrawnPage& page : ui.printedDocuments().last().pages)
            pages << textosDe(page);
        return pages;
    };
    // 70 agents fit in the rows read first; 300 commissions do not.
    for (const ListingKind kind : {ListingKind::SujetosInformados, ListingKind::Comisiones}) {
        const ListingSettings listado = listingSettings(kind, QStringLiteral("2024"));
        SCOPED_TRACE(listado.pReporte.toStdString());
        engine.setReportFile(reporte(listado.pReporte));
        auto tabla =
            std::make_shared<ListingTable>(LocalDatabase(), listado, session().PeriodFilter);
        engine.setHandedRows(tabla);
        const QList<QStringList> handed = printed();
        // Printing the 300 commissions went past the rows kept and made the table; the 70 agents
        // were printed without it.
        EXPECT_EQ(tabla->isComplete(), kind == ListingKind::Comisiones);
        // The second run reads the table itself, so it must exist by then; for the commissions it
        // has already been made.
        tabla->complete();
        engine.setHandedRows(nullptr);
        const QList<QStringList> fromTable = printed();
        EXPECT_GE(fromTable.size(), 2);
        EXPECT_EQ(handed, fromTable);
    }

    const ListingSettings listado =
        listingSettings(ListingKind::Comisiones, QStringLiteral("2024"));
    QFile shipped(reporte(listado.pReporte));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray byAmount = shipped.readAll();
    // Gives the shipped definition an order of its own. replace does nothing when the text is not
    // found, hence the check that follows.
    byAmount.replace("\"source\": \"tmpComisiones\",",
                     "\"source\": \"tmpComisiones\", \"order\": [\"Importe\"],");
    ASSERT_TRUE(byAmount.contains("\"order\""));
    const QString path = reporte(QStringLiteral("PorImporte.Rpt"));
    QFile own(path);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(byAmount);
    own.close();
    // A new object, so the table counts as not made, whatever the one before it left in the
    // database.
    auto tabla = std::make_shared<ListingTable>(LocalDatabase(), listado, session().PeriodFilter);
    engine.setHandedRows(tabla);
    engine.setReportFile(path);
    const QList<QStringList> pages = printed();
    EXPECT_TRUE(tabla->isComplete());
    ASSERT_FALSE(pages.isEmpty());
    const qsizetype first = pages.first().indexOf(QStringLiteral("Importe")) + 1;
    ASSERT_GT(first, 0);
    // The smallest amount comes from the last row, i = 299: 1000 / 300 = 3.33. Its agent is 299 *
    // 37 = 11063, remainder 3 by 70, so 20000000003; the month is 1 + 11 = 12 and the code 1 + 4 =
    // 5, shown as 005.
    EXPECT_EQ(pages.first().mid(first, 4), (QStringList{"20-00000000-3", "12", "005", "3.33"}));
    engine.setHandedRows(nullptr);
}
