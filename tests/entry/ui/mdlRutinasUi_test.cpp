/*
 * Checks the form helpers on small widgets built inside each test: selecting a combo entry by
 * code, filling a combo from a query, clearing inputs, hiding and restoring a window, selecting
 * text on entry and parsing a grid's format string. The tests share no widgets, so they can run in
 * any order. Those that depend on window size or focus wait for the window system before they read
 * a result. CuitControl is declared in this source with Q_OBJECT, which is why the generated .moc
 * is included at the very end.
 */
#include "entry/ui/mdlRutinasUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// A stand-in for the CUIT entry control: a widget that is no line edit but has a text.
class CuitControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    using QWidget::QWidget;
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

private:
    QString m_text;
};

} // namespace

TEST(SeleccionoCombo, TrimsBothSidesAndTakesTheFirstMatch) {
    QComboBox combo;
    combo.addItems({QStringLiteral("01-BUENOS AIRES"), QStringLiteral("05-CORDOBA"),
                    QStringLiteral("05-OTRA"), QStringLiteral(" 7-CON BLANCO"),
                    QStringLiteral("001-QUINIELA")});
    struct Case {
        const char* code;
        int length;
        int expected;
    };
    // The code is compared as text with the trimmed first length characters of an item. " 05 "
    // becomes "05" and picks index 1, not the later duplicate at 2; "7" finds " 7-CON BLANCO"
    // because its two characters trim to "7". "5" does not equal "05", so nothing matches.
    const Case cases[] = {
        {"05", 2, 1},  {" 05 ", 2, 1}, {"5", 2, -1}, {"7", 2, 3},
        {"99", 2, -1}, {"001", 3, 4},  {"1", 3, -1}, {"", 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Start from a real selection, so that an expected -1 shows the helper dropping it and not
        // just leaving the combo untouched.
        combo.setCurrentIndex(0);
        SeleccionoCombo(&combo, QString::fromUtf8(c.code), c.length);
        EXPECT_EQ(combo.currentIndex(), c.expected);
    }
}

TEST(LlenoCombo, ReplacesTheItemsWithCodeAndName) {
    test::TestInstallation installation;
    QComboBox combo;
    combo.addItem(QStringLiteral("viejo"));
    LlenoCombo(&combo, QStringLiteral("Select Format(Codigo, '00') As Nuro, Ucase(Descripcion) "
                                      "As Deno From TblProvincias Order By Codigo"));
    EXPECT_EQ(combo.findText(QStringLiteral("viejo")), -1);
    // The codes run from 00 to 24 but there are 24 rows, so a position is not a code: index 23
    // holds code 24.
    ASSERT_EQ(combo.count(), 24);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("00-CIUDAD AUTONOMA DE BUENOS AIRES"));
    EXPECT_EQ(combo.itemText(23), QStringLiteral("24-TIERRA DEL FUEGO"));
}

TEST(LimpioControles, EmptiesInputsAndLeavesCaptions) {
    QWidget window;
    auto* box = new QLineEdit(QStringLiteral("algo"), &window);
    // The class is local to this file, so the helper cannot know it by type and has to reach its
    // text through the property. Labels and buttons have a text property too, so clearing by
    // property alone would wipe their captions.
    auto* cuit = new CuitControl(&window);
    cuit->setText(QStringLiteral("30712345671"));
    auto* check = new QCheckBox(QStringLiteral("Marca"), &window);
    check->setChecked(true);
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    combo->setCurrentIndex(1);
    auto* label = new QLabel(QStringLiteral("Año"), &window);
    auto* button = new QPushButton(QStringLiteral("Si"), &window);

    LimpioControles(&window);

    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(cuit->text().isEmpty());
    EXPECT_FALSE(check->isChecked());
    // The selection goes but both items stay, so the form can be filled in again without reloading
    // the list.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(label->text(), QStringLiteral("Año"));
    EXPECT_EQ(button->text(), QStringLiteral("Si"));
}

TEST(OcultoVentana, CollapsesAndRestoresExactly) {
    // With SetFixedSize the layout holds the window at its size hint, so a plain resize could
    // neither collapse it nor bring it back.
    for (const QLayout::SizeConstraint constraint :
         {QLayout::SetDefaultConstraint, QLayout::SetFixedSize}) {
        SCOPED_TRACE(int(constraint));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit(&window));
        layout->addWidget(new QPushButton(QStringLiteral("Boton"), &window));
        layout->setSizeConstraint(constraint);
        window.resize(320, 210);
        window.move(40, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Read the size once the window is exposed: under SetFixedSize it is the layout's, not the
        // 320 by 210 asked for.
        const QSize size = window.size();
        const QPoint position = window.pos();

        // The call that hides fills these four and the call that shows reads them, so the same
        // variables must go to both. Mind the order: height before width, top before left.
        int height = 0, width = 0, top = 0, left = 0;
        OcultoVentana(true, &window, height, width, top, left);
        EXPECT_EQ(QSize(width, height), size);
        EXPECT_EQ(QPoint(left, top), position);
        // Let pending layout requests run first; one of them could still enlarge the window after
        // the call returns.
        QApplication::processEvents();
        EXPECT_LE(window.width() * window.height(), 1);

        OcultoVentana(false, &window, height, width, top, left);
        QApplication::processEvents();
        EXPECT_EQ(window.size(), size);
        EXPECT_EQ(window.pos(), position);
        EXPECT_EQ(layout->sizeConstraint(), constraint);
    }
}

TEST(SeleccionoTexto, WholeTextSelectedOnEntry) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* year = new QLineEdit(QStringLiteral("2024"), &window);
    layout->addWidget(first);
    layout->addWidget(year);
    installSelectOnFocus(year);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus must start elsewhere, or the click would not count as entering the field.
    first->setFocus();
    // The press also places the cursor at x = 3, which would undo a selection made when focus
    // arrived. The test therefore waits for the final selection.
    QTest::mouseClick(year, Qt::LeftButton, {}, QPoint(3, year->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return year->selectedText() == QStringLiteral("2024"); }))
        << year->selectedText().toStdString();
}

TEST(columnsFromFormat, HeadingsAlignmentsAndWidths) {
    // Four pieces give three columns, since the leading blank one is dropped. The mark sets the
    // alignment (^ centre, < left, > right) and is not counted in the width: "Año  " is 5
    // characters with its trailing blanks, though the title is trimmed to "Año".
    const QList<GridColumnLayout> columnas =
        columnsFromFormat(QStringLiteral(" |^Año  |<Nombre    |>Importe"));
    ASSERT_EQ(columnas.size(), 3);
    EXPECT_EQ(columnas[0].titulo, QStringLiteral("Año"));
    EXPECT_EQ(columnas[0].anchoCaracteres, 5);
    EXPECT_TRUE(columnas[0].alineacion & Qt::AlignHCenter);
    EXPECT_EQ(columnas[1].titulo, QStringLiteral("Nombre"));
    EXPECT_TRUE(columnas[1].alineacion & Qt::AlignLeft);
    EXPECT_TRUE(columnas[2].alineacion & Qt::AlignRight);
    EXPECT_EQ(columnas[2].anchoCaracteres, 7);
}

#include "mdlRutinasUi_test.moc"
