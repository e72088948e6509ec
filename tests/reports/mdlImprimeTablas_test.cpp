#include "reports/mdlImprimeTablas.h"

#include "platform/CellPrinter.h"
#include "session/Messages.h"

#include "support/PaginasEnteras.h"
#include "TablasDePrueba.h"

#include <QDir>
#include <QFile>

#include <new>

using namespace sorteval;
using namespace sorteval::test;

namespace {

class ImprimeTablasTest : public TablasDePrueba {
protected:
    // tmpListado as "number|line", in the order the printout reads it.
    static QStringList listado() {
        QStringList lines;
        Query rows = LocalDatabase().query(
            QStringLiteral("SELECT Linea, Detalle FROM tmpListado ORDER BY Linea, rowid"));
        while (rows.next())
            lines << rows.value(0).toString() + u'|' + rows.value(1).toString();
        return lines;
    }
    // The listing lines the recording printer got: the header's lines left out.
    QStringList lineasImpresas() const {
        QStringList lines;
        for (const QString& line : ui.printedLines()) {
            if (line.startsWith(QString(10, u' ') + QStringLiteral("CÓDIGO")))
                lines << line;
        }
        return lines;
    }
};

// The row on the page a text was printed at, from 0.
int filaDe(const PageText& text) {
    return qRound((text.box.top() - 15) / text.box.height());
}

} // namespace

TEST_F(ImprimeTablasTest, SixtyTwoRowsTakeTwoPagesEachUnderItsHeader) {
    installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    creoTabla(QStringLiteral("TblPrueba"), filas(62));
    ArmoListado(grilla(QStringLiteral("Prueba")));
    CellPrinter printer(ui.pagePrinter());
    ASSERT_TRUE(printListing(printer, QStringLiteral("Prueba")));

    ASSERT_EQ(ui.printedDocuments().size(), 1);
    const QList<DrawnPage>& pages = ui.printedDocuments().first().pages;
    ASSERT_EQ(pages.size(), 2);
    const QString blanks(10, u' ');
    const int pageNumberColumn = printer.charactersPerLine() - 15;
    const int listed[] = {61, 1};
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p + 1);
        const QList<PageText>& texts = pages[p].texts;
        ASSERT_EQ(texts.size(), 4 + listed[p]);
        EXPECT_EQ(texts[0].text, QString());
        EXPECT_EQ(texts[1].text, QString());
        EXPECT_EQ(texts[2].text,
                  (blanks + QStringLiteral("Sorteval ")).leftJustified(pageNumberColumn) +
                      QStringLiteral("Página: %1").arg(p + 1));
        EXPECT_EQ(texts[3].text, (blanks + QStringLiteral("Tablas del Sistema (PRUEBA)"))
                                         .leftJustified(pageNumberColumn) +
                                     QStringLiteral("14/03/2025"));
        EXPECT_EQ(filaDe(texts[2]), 2);
        EXPECT_EQ(filaDe(texts[3]), 3);
        EXPECT_TRUE(texts[2].bold && texts[3].bold);
        EXPECT_FALSE(texts[4].bold);
        EXPECT_EQ(texts[4].pointSize, 9);
        // The rule along the top of row 4, across the page; the listing on rows 5 to 65.
        ASSERT_EQ(pages[p].lines.size(), 1);
        EXPECT_NEAR(pages[p].lines[0].y1(), texts[3].box.bottom(), 0.001);
        EXPECT_NEAR(pages[p].lines[0].x1(), 15, 0.001);
        EXPECT_NEAR(pages[p].lines[0].x2(), 210 - 15, 0.001);
        EXPECT_EQ(filaDe(texts[4]), 5);
        EXPECT_EQ(filaDe(texts.last()), 4 + listed[p]);
    }
    EXPECT_EQ(pages[0].texts[4].text,
              blanks + QStringLiteral("CÓDIGO: 1     DESCRIPCIÓN: FILA 1     "));
    EXPECT_EQ(pages[1].texts[4].text,
              blanks + QStringLiteral("CÓDIGO: 62     DESCRIPCIÓN: FILA 62     "));
}

// A line holds 200 characters at most: pieces beyond go on further lines of the same row.
// Row-number columns of a grid are left out.
TEST_F(ImprimeTablasTest, LongRowGoesOnMoreLinesWithItsNumber) {
    const QString fits(168, u'a');
    const QString over(169, u'b');
    creoTabla(
        QStringLiteral("TblLarga"),
        {{1, fits}, {2, over}, {3, QStringLiteral("Corta")}, {4, QStringLiteral("  ñandú  ")}});
    TableGrid conRenglones = grilla(QStringLiteral("Larga"));
    conRenglones.columnas.prepend({QStringLiteral("Renglón"), QStringLiteral("Codigo")});
    conRenglones.columnas.append({QStringLiteral("N° Registro"), QStringLiteral("Codigo")});
    ArmoListado(conRenglones);
    EXPECT_EQ(listado(), (QStringList{
                             "1|CÓDIGO: 1     DESCRIPCIÓN: " + fits.toUpper() + "     ",
                             "2|CÓDIGO: 2     ",
                             "2|DESCRIPCIÓN: " + over.toUpper() + "     ",
                             "3|CÓDIGO: 3     DESCRIPCIÓN: CORTA     ",
                             "4|CÓDIGO: 4     DESCRIPCIÓN: ÑANDÚ     ",
                         }));
}

// A listing line holds up to 200 characters, more than a page's width at 9 points: it goes on
// to the next lines, broken between words, and every character reaches the paper.
TEST_F(ImprimeTablasTest, ALineWiderThanThePageIsPrintedWholeOnMoreLines) {
    QString words;
    while (words.size() < 160)
        words += QStringLiteral("Juego de quiniela nocturna ");
    creoTabla(QStringLiteral("TblLarga"),
              {{1, QString(168, u'a')}, {2, words.trimmed()}, {3, QStringLiteral("Corta")}});
    ArmoListado(grilla(QStringLiteral("Larga")));
    CellPrinter printer(ui.pagePrinter());
    ASSERT_TRUE(printListing(printer, QStringLiteral("Larga")));
    ASSERT_EQ(ui.printedDocuments().size(), 1);
    const QList<DrawnPage>& pages = ui.printedDocuments().first().pages;
    EXPECT_EQ(textosCortados(pages), QStringList());
    // Below the header (its four lines), the listing: the same characters as tmpListado's, on
    // more lines than it has.
    QStringList printed;
    for (const PageText& text : pages.first().texts.mid(4))
        printed << text.text;
    QStringList listed;
    for (const QString& line : listado())
        listed << line.section(u'|', 1);
    EXPECT_GT(printed.size(), listed.size());
    const auto letters = [](const QStringList& lines) {
        return lines.join(QString()).remove(u' ');
    };
    EXPECT_EQ(letters(printed), letters(listed));
    EXPECT_TRUE(printed.contains(QString(10, u' ') + QStringLiteral("CÓDIGO: 3     DESCRIPCIÓN: "
                                                                    "CORTA     ")));
}

// The work table is made anew by every printout; a table of more than 999 rows is printed
// whole, in order.
TEST_F(ImprimeTablasTest, EveryPrintoutListsEveryRowOnce) {
    creoTabla(QStringLiteral("TblLarga"), filas(1001));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ImprimoTabla(grilla(QStringLiteral("Larga")));
        ASSERT_EQ(ui.texts().size(), run);
        EXPECT_EQ(ui.last().title, QStringLiteral("INFORMACION"));
        EXPECT_EQ(ui.last().text, QStringLiteral("La impresión finalizó correctamente."));
    }
    EXPECT_EQ(listado().size(), 1001);
    const QStringList printed = lineasImpresas();
    ASSERT_EQ(printed.size(), 2 * 1001);
    EXPECT_EQ(printed[998],
              QString(10, u' ') + QStringLiteral("CÓDIGO: 999     DESCRIPCIÓN: FILA 999     "));
    EXPECT_EQ(printed[1000],
              QString(10, u' ') + QStringLiteral("CÓDIGO: 1001     DESCRIPCIÓN: FILA 1001     "));
    EXPECT_EQ(printed.mid(1001), printed.mid(0, 1001));
    // 17 pages a printout: a new page before each header but the first.
    EXPECT_EQ(ui.printedLines().count(QStringLiteral("\f")), 2 * 16);
    EXPECT_EQ(ui.printedLines().count(QStringLiteral("<rule>")), 2 * 17);
    EXPECT_EQ(ui.printedLines().first(), QStringLiteral("<9pt>"));
    EXPECT_EQ(ui.statusTexts().last(), statusText(2));
}

// Without a printer the listing is offered as a PDF, as the viewer offers it: on Yes it is
// written where the user chose (the dialog proposing the listing's name) and the user is told
// where; on No nothing is written or said.
TEST_F(ImprimeTablasTest, WithoutAPrinterTheListingIsOfferedAsAPdf) {
    creoTabla(QStringLiteral("TblUna"), filas(1));
    ui.setNoPrinter(true);
    const QString pdf = inst.root() + QStringLiteral("tabla");
    const QString question =
        QStringLiteral("No hay una impresora disponible. ¿Desea guardar el reporte como PDF?");
    for (const Reply reply : {Reply::No, Reply::Yes}) {
        ui.clear();
        ui.scriptReplies({reply});
        ui.scriptSaveFiles({pdf});
        ImprimoTabla(grilla(QStringLiteral("Una")));
        QFile written(pdf + QStringLiteral(".pdf"));
        if (reply == Reply::No) {
            EXPECT_EQ(ui.texts(), QStringList{question});
            EXPECT_FALSE(written.exists());
        } else {
            EXPECT_EQ(ui.texts(),
                      (QStringList{question, QStringLiteral("El reporte se guardó en ") + pdf +
                                                 QStringLiteral(".pdf")}));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.read(5), QByteArray("%PDF-"));
        }
        EXPECT_EQ(ui.statusTexts().last(), statusText(2));
    }
    EXPECT_EQ(ui.dialogPlaces(), QStringList{QStringLiteral("Guardar PDF: ") + QDir::homePath() +
                                             QStringLiteral("/Tablas del Sistema (Una).pdf")});
}

TEST_F(ImprimeTablasTest, FailureIsShownWithItsNumberAndNeverAsSuccess) {
    creoTabla(QStringLiteral("TblUna"), filas(1));
    struct Case {
        const char* what;
        const char* printFailure;
        const char* table;
        const char* box;
    };
    const Case cases[] = {
        {"printer fails", "La impresora rechazó el trabajo.", "Una",
         "La impresora rechazó el trabajo. (20,513)"},
        {"table gone", "", "Ida",
         "No se encuentra la tabla o consulta de entrada 'TblIda'. Compruebe que existe y que "
         "su nombre está escrito correctamente. (3,078)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.clear();
        ui.setPrintFailure(QString::fromUtf8(c.printFailure));
        ImprimoTabla(grilla(QString::fromUtf8(c.table)));
        ASSERT_EQ(ui.boxes().size(), 1);
        EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
        EXPECT_EQ(ui.last().text, QString::fromUtf8(c.box));
        EXPECT_EQ(ui.statusTexts().last(), statusText(2));
    }
}

TEST_F(ImprimeTablasTest, MemoryRunningOutWhilePrintingIsToldAndNeverAsSuccess) {
    creoTabla(QStringLiteral("TblUna"), filas(1));
    ui.drawTextOnPages(true);
    ui.onPagePrinted([](int) { throw std::bad_alloc(); });
    ImprimoTabla(grilla(QStringLiteral("Una")));
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(ui.last().text,
              QStringLiteral("No hay memoria suficiente para completar la operación."));
    EXPECT_EQ(ui.statusTexts().last(), statusText(2));
}
