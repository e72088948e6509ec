/*
 * Checks the layout that says which positions of a line each field takes: how it is copied to the
 * local database, tested for faults and printed. The layout of one kind of record is loaded into a
 * work table, read back as rows and handed to the check or the printing. Positions are held as
 * text, so blanks and words can reach the check. The recorder stands in for boxes, dialogs and the
 * printer, and must exist before the call whose messages it is to catch.
 */
#include "import/ImportLayout.h"

#include "data/Connections.h"
#include "rules/RecordKind.h"
#include "support/PaginasEnteras.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

const QString Desde = QStringLiteral("La posición DESDE no puede estar vacía o en cero.");
const QString Hasta = QStringLiteral("La posición HASTA no puede estar vacía o en cero.");
const QString Superpuestos = QStringLiteral("Tiene rangos superpuestos en el diseño ingresado.");

// Fills only the two positions and a name, as the check is tested on ranges alone.
QList<LayoutRow> filas(const QList<std::pair<QString, QString>>& rangos) {
    QList<LayoutRow> resultado;
    for (const auto& [desde, hasta] : rangos)
        resultado.append(
            {QString(), QStringLiteral("Campo"), desde, hasta, QString(), QString(), QString()});
    return resultado;
}

// Ranges include both ends, so 1 to 11 and 11 to 40 share a position while 1 to 11 and 12 to 40 do
// not. Only the first fault is told, and the order of the rows decides it. With 1-5, 6-0, 2-3 the
// first row meets the missing end of the second before it reaches the overlap with the third; with
// the last two swapped, the overlap comes first.
TEST(ControloDisenio, ReportsTheFirstFaultTakingEachRowAgainstTheLaterOnes) {
    const struct {
        const char* caso;
        QList<std::pair<QString, QString>> rangos;
        QString falla; // empty: consistent
    } casos[] = {
        {"touching ranges", {{"1", "11"}, {"12", "40"}}, {}},
        {"sharing position 11", {{"1", "11"}, {"11", "40"}}, Superpuestos},
        {"inside another", {{"1", "10"}, {"3", "5"}}, Superpuestos},
        {"third against second", {{"1", "2"}, {"3", "9"}, {"8", "12"}}, Superpuestos},
        {"order does not matter", {{"20", "30"}, {"1", "19"}, {"31", "31"}}, {}},
        {"single row from zero", {{"0", "5"}}, Desde},
        {"single row without end", {{"1", ""}}, Hasta},
        {"Desde before Hasta", {{"1", "5"}, {"", ""}}, Desde},
        {"not a number", {{"1", "5"}, {"x", "9"}}, Desde},
        {"missing row found before a later overlap", {{"1", "5"}, {"6", "0"}, {"2", "3"}}, Hasta},
        {"overlap found before a later missing row",
         {{"1", "5"}, {"2", "3"}, {"6", "0"}},
         Superpuestos},
    };
    for (const auto& c : casos) {
        // A new recorder for each case, so its messages are that case's alone.
        test::RecordingInteraction boxes;
        EXPECT_EQ(ControloDisenio(filas(c.rangos)), c.falla.isEmpty()) << c.caso;
        EXPECT_EQ(boxes.texts(), c.falla.isEmpty() ? QStringList() : QStringList{c.falla})
            << c.caso;
    }
}

TEST(ControloDisenio, ALayoutWithoutRowsCannotBeRead) {
    test::RecordingInteraction boxes;
    EXPECT_FALSE(ControloDisenio({}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("No hay ningún registro activo. (3,021)"));
}

// Each load replaces the layout of the kind before it, which the count of rows shows: 13 and then
// 4, not 17. The length agrees with both ends included: 191 to 192 is 2 and 17 to 27 is 11.
TEST(loadLayout, CopiesTheLayoutOfTheKindInItsOrder) {
    test::TestInstallation installation;
    for (const auto& [tipo, campos, primero, ultimo] :
         {std::tuple{RecordKind::Sujetos, 13, "1 1 11 11", "13 191 192 2"},
          std::tuple{RecordKind::Comisiones, 4, "1 1 11 11", "4 17 27 11"}}) {
        loadLayout(tipo);
        const QList<LayoutRow> disenio = readLayout();
        ASSERT_EQ(disenio.size(), campos);
        const auto resumen = [](const LayoutRow& f) {
            return QStringList{f.orden, f.desde, f.hasta, f.longitud}.join(u' ');
        };
        EXPECT_EQ(resumen(disenio.first()), QLatin1String(primero));
        EXPECT_EQ(resumen(disenio.last()), QLatin1String(ultimo));
        EXPECT_TRUE(ControloDisenio(disenio));
    }
    // The local copy of the source keeps both kinds together, 13 and 4 rows.
    EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT count(*) FROM DisenioImportacion")),
              QStringList{QStringLiteral("17")});
}

// The first call fills the local table, so the zero at the end proves that the second one emptied
// it instead of leaving old rows. The missing source is not told to the user.
TEST(CreoDisenio, AMissingSourceLeavesTheLocalTableEmpty) {
    test::TestInstallation installation;
    CreoDisenio();
    TablesDatabase().execute(QStringLiteral("DROP TABLE DisenioImportacion"));
    test::RecordingInteraction boxes;
    CreoDisenio();
    EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT count(*) FROM DisenioImportacion")),
              QStringList{QStringLiteral("0")});
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Both shipped layouts, and a remark as long as its column holds, reach the A4 page whole:
// each row on its line, its remark ("Observaciones") beside it to the last character.
TEST(ImprimoDisenio, EveryRowAndItsWholeRemarkFitTheA4Line) {
    test::TestInstallation installation;
    const QString longest = QStringLiteral("Obligatorio; vacío para la provincia 00, en letras");
    for (const QString& tipo : {RecordKind::Sujetos, RecordKind::Comisiones}) {
        SCOPED_TRACE(tipo.toStdString());
        test::RecordingInteraction ui;
        // Asked for before printing, so that the recorder keeps each drawn text with its page.
        ui.drawTextOnPages(true);
        loadLayout(tipo);
        // Puts the 50 characters of the longest remark in the last row, leaving the other rows as
        // shipped.
        LocalDatabase().execute(QStringLiteral("UPDATE tmpImportacion SET Formato = ? WHERE "
                                               "Orden = (SELECT max(Orden) FROM tmpImportacion)"),
                                {longest});
        ImprimoDisenio();
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("La impresión finalizó correctamente.")});
        ASSERT_EQ(ui.printedDocuments().size(), 1);
        const QList<DrawnPage>& paginas = ui.printedDocuments().first().pages;
        EXPECT_EQ(test::textosCortados(paginas), QStringList());
        QStringList impresos;
        for (const DrawnPage& pagina : paginas) {
            for (const PageText& texto : pagina.texts)
                impresos << texto.text;
        }
        // The heading is found once in the whole document.
        EXPECT_TRUE(impresos.filter(QStringLiteral("| Observaciones")).size() == 1)
            << impresos.join(u'\n').toStdString();
        for (const LayoutRow& fila : readLayout())
            EXPECT_TRUE(impresos.contains(fila.formato)) << fila.formato.toStdString();
        EXPECT_TRUE(impresos.contains(longest));
    }
}

// Without a printer the layout is offered as a PDF, as the report viewer offers it.
TEST(ImprimoDisenio, WithoutAPrinterTheLayoutIsOfferedAsAPdf) {
    test::TestInstallation installation;
    test::RecordingInteraction ui;
    ui.setNoPrinter(true);
    // The answers are scripted in the order of use: yes to the offer of a PDF, then the file to
    // save it in.
    ui.scriptReplies({Reply::Yes});
    const QString pdf = installation.root() + QStringLiteral("diseño.pdf");
    ui.scriptSaveFiles({pdf});
    loadLayout(RecordKind::Comisiones);
    ImprimoDisenio();
    EXPECT_EQ(ui.texts(),
              (QStringList{QStringLiteral("No hay una impresora disponible. ¿Desea guardar el "
                                          "reporte como PDF?"),
                           QStringLiteral("El reporte se guardó en ") + pdf}));
    // The dialog proposes the home folder and a name made from the report's title; the file is
    // written where the script says instead.
    EXPECT_EQ(ui.dialogPlaces(),
              QStringList{QStringLiteral("Guardar PDF: ") + QDir::homePath() +
                          QStringLiteral("/Diseño de registro de importación.pdf")});
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Every PDF begins with these five bytes, enough to tell that a document was written and not
    // an empty file.
    EXPECT_EQ(written.read(5), QByteArray("%PDF-"));
}

} // namespace
