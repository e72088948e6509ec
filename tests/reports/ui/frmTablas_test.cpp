/*
 * Opens the table window modally and works it from inside through its own widgets, found by object
 * name. A test hands abro a callback that runs while the window is open; the callback copies what
 * it sees into local variables, and the expectations are checked once the window is gone.
 * Messages, folder questions and printed lines go through the recording ui object, so answers have
 * to be queued before the step that asks for them.
 */
#include "reports/ui/frmTablas.h"

#include "data/QueryModel.h"
#include "platform/ui/Twips.h"
#include "session/Messages.h"

#include "../TablasDePrueba.h"
#include "support/ConVentanaModal.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace sorteval;
using namespace sorteval::test;

namespace {

// Adds to the inherited fixture just the way of opening the window.
class frmTablasTest : public TablasDePrueba {
protected:
    // Opens the window as the main menu does and runs inside on it.
    bool abro(const std::function<void(frmTablas&)>& inside) {
        // The window is a local of the opening lambda and is destroyed when that lambda ends.
        // Pointers to its widgets are therefore good only inside the callback, and values needed
        // later must be copied out.
        return conVentanaModal<frmTablas>(
            [] {
                frmTablas ventana;
                // The title is handed over before Inicializo; the first test expects this same
                // text as the window's caption.
                ventana.Titulo = QStringLiteral("Consulta de las tablas del sistema");
                ventana.Inicializo();
            },
            inside);
    }
};

QString celda(QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

} // namespace

TEST_F(frmTablasTest, ListsThePrefixedTablesAndShowsTheFirstReadOnly) {
    // Created before the window opens so that it is in the list. Its expected entry is Zonas: the
    // three-letter prefix is dropped.
    creoTabla(QStringLiteral("tblZonas"), {{1, QStringLiteral("Norte")}});
    QStringList items;
    QString caption;
    QStringList headers;
    QList<QVariant> alignments;
    QList<int> widths;
    QStringList first;
    // Starts as true so that the test fails if the callback never gets as far as setting it.
    bool editable = true;
    ASSERT_TRUE(abro([&](frmTablas& ventana) {
        caption = ventana.windowTitle();
        auto* lista = ventana.findChild<QComboBox*>(QStringLiteral("cmbTablas"));
        auto* grid = ventana.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        for (int i = 0; i < lista->count(); ++i)
            items << lista->itemText(i);
        // The marker keeps the current choice apart from the entries, so that one comparison
        // covers both the list and its selection.
        items << QStringLiteral("chosen: ") + lista->currentText();
        QAbstractItemModel* model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            headers << model->headerData(c, Qt::Horizontal).toString();
            alignments << model->index(0, c).data(Qt::TextAlignmentRole);
            widths << grid->columnWidth(c);
        }
        first << celda(grid, 0, 0) << celda(grid, 0, 1);
        // The grid could be edited either through its triggers or through the model's flags; one
        // of them left open is enough to count as editable.
        editable = grid->editTriggers() != QAbstractItemView::NoEditTriggers ||
                   model->flags(model->index(0, 1)).testFlag(Qt::ItemIsEditable);
    }));
    EXPECT_EQ(caption, QStringLiteral("Consulta de las tablas del sistema"));
    EXPECT_EQ(items, (QStringList{"Juegos", "Meses", "Provincias", "Zonas", "chosen: Juegos"}));
    EXPECT_EQ(headers, (QStringList{"Código", "Descripción"}));
    EXPECT_EQ(alignments, (QList<QVariant>{QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter),
                                           QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter)}));
    // The widths are laid down in twips, 1440 to the inch, and converted with the same function
    // here, so the check holds at other screen resolutions.
    EXPECT_EQ(widths, (QList<int>{twipsToPixels(1100), twipsToPixels(5500)}));
    EXPECT_EQ(first, (QStringList{"1", "Quiniela"}));
    EXPECT_FALSE(editable);
    EXPECT_EQ(ui.statusTexts().last(), statusText(2));
}

// From the keyboard: another table chosen in the list, exported and printed from the bar,
// the window left with its exit button.
TEST_F(frmTablasTest, ChosenTableIsShownExportedAndPrinted) {
    const QString carpeta = inst.root();
    // Answers the export's folder question in advance.
    ui.scriptFolders({carpeta});
    QStringList shown;
    bool closed = false;
    ASSERT_TRUE(abro([&](frmTablas& ventana) {
        auto* lista = ventana.findChild<QComboBox*>(QStringLiteral("cmbTablas"));
        auto* grid = ventana.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        lista->setFocus();
        // The list opens on Juegos; the first Down goes to Meses and the second to Provincias.
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Down);
        shown << lista->currentText() << celda(grid, 0, 0) << celda(grid, 0, 1);
        grid->setFocus();
        // Moves the current row away from the first, so that the row 0 read after the export shows
        // that the export has put it back there.
        grid->setCurrentIndex(grid->model()->index(3, 0));
        // Tab goes from the grid to the export button, then to print, then to exit. The focus
        // widget is asked for again before each key because the Tab before it has moved the focus.
        // Return and Space are both used, as a button must answer to either.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        shown << QString::number(grid->currentIndex().row());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Read here because the window no longer exists after abro returns.
        closed = !ventana.isVisible();
    }));
    EXPECT_EQ(shown, (QStringList{"Provincias", "0", "CIUDAD AUTONOMA DE BUENOS AIRES", "0"}));
    EXPECT_TRUE(closed);
    // The file name is joined straight to the folder, so root() has to end with a separator.
    QFile exported(carpeta + QStringLiteral("Provincias.txt"));
    // Opened without text mode so that the carriage return at the end of a line stays visible to
    // the comparisons below.
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readLine(), QByteArray("CODIGO;DESCRIPCION;LETRA\r\n"));
    EXPECT_EQ(exported.readLine(), QByteArray("0;CIUDAD AUTONOMA DE BUENOS AIRES;C\r\n"));
    EXPECT_EQ(ui.texts(),
              (QStringList{"La exportación de la tabla Provincias se ha realizado con éxito.",
                           "La impresión finalizó correctamente."}));
    // The printed line must match in full, with its margin of ten blanks and the five blanks after
    // the last value.
    EXPECT_TRUE(ui.printedLines().contains(QString(10, u' ') +
                                           QStringLiteral("CÓDIGO: 0     DESCRIPCIÓN: CIUDAD "
                                                          "AUTONOMA DE BUENOS AIRES     ")));
}

// A table that cannot be read by Codigo fails that step of the loading, which is shown; the
// window opens all the same and reads the next table chosen.
TEST_F(frmTablasTest, LoadingStepThatFailsIsShownAndTheWindowOpens) {
    // The table has a Clave column and no Codigo. As Abc sorts before the other names it is the
    // table chosen on opening, so the failure falls within the loading itself.
    creoTabla(QStringLiteral("TblAbc"), QStringLiteral("Clave Double, Descripcion Text(50)"), {});
    QStringList shown;
    ASSERT_TRUE(abro([&](frmTablas& ventana) {
        auto* lista = ventana.findChild<QComboBox*>(QStringLiteral("cmbTablas"));
        auto* grid = ventana.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        shown << lista->currentText();
        // Choosing by index from code makes the window read the table just as a key press does.
        lista->setCurrentIndex(lista->findText(QStringLiteral("Juegos")));
        shown << celda(grid, 0, 1);
    }));
    EXPECT_EQ(shown, (QStringList{"Abc", "Quiniela"}));
    // A single box also shows that reading Juegos afterwards raised no further error.
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(ui.last().text.startsWith(QStringLiteral("Ocurrió el siguiente error 3129 - ")))
        << ui.last().text.toStdString();
}
