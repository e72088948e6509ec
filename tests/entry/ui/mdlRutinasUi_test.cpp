#include "entry/ui/imgIconos.h"
#include "entry/ui/mdlRutinasUi.h"
#include "entry/ui/Pintura1.h"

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

QIcon solidIcon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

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

TEST(AsignoIconos, PicturesCaptionsTooltipsAndHiddenButtons) {
    IconStore store;
    store.add(QStringLiteral("Agregar"), solidIcon(Qt::red));
    store.add(QStringLiteral("Todos"), solidIcon(Qt::green));
    store.add(QStringLiteral("detallar"), solidIcon(Qt::blue));
    store.add(QStringLiteral("Logo"), solidIcon(Qt::yellow));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new Pintura1(&window);
    layout->addWidget(bar);
    struct Case {
        const char* name;
        const char* tooltip;
        const char* caption;
        const char* tag;
        const char* expectedIcon; // key, or "" for no picture
        const char* expectedCaption;
        const char* expectedTooltip;
    };
    const Case cases[] = {
        {"BtnAgregar", "Agregar", "Ag", "", "Agregar", "", "Agregar"},
        {"btnDetallar", "Detallar", "Itms", "detallar", "detallar", "", "Detallar"},
        {"BtnTodos", "Todos", "All", "", "Todos", "", "Eliminar Todos"},
        {"BtnRaro", "Ninguno", "Rr", "", "", "", "Ninguno"},
        {"BtnTagRaro", "Ninguno", "Tr", "tampoco", "", "", "Ninguno"},
        {"BtnCarpeta", "Crear carpeta", "Crear carpeta", "", "", "Crear carpeta", "Crear carpeta"},
        {"BtnExaminar", "Examinar", "...", "Agregar", "Agregar", "...", "Examinar"},
    };
    for (const Case& c : cases)
        bar->agregoBoton(QString::fromUtf8(c.name), QString::fromUtf8(c.tooltip),
                         QString::fromUtf8(c.caption), QString::fromUtf8(c.tag));
    auto* plain = new QPushButton(QStringLiteral("Formato"), &window);
    layout->addWidget(plain);
    auto* pushWithTip = new QPushButton(QStringLiteral("Ag"), &window);
    pushWithTip->setToolTip(QStringLiteral("Agregar"));
    layout->addWidget(pushWithTip);
    auto* check = new QCheckBox(QStringLiteral("Sin tooltip"), &window);
    layout->addWidget(check);
    auto* logo = new QLabel(&window);
    logo->setProperty("Tag", QStringLiteral("Logo"));
    logo->resize(20, 20);
    layout->addWidget(logo);
    auto* other = new QLabel(QStringLiteral("texto"), &window);
    layout->addWidget(other);
    window.show();

    AsignoIconos(&window, store);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = bar->findChild<QToolButton*>(QString::fromUtf8(c.name));
        ASSERT_NE(button, nullptr);
        const QString key = QString::fromUtf8(c.expectedIcon);
        if (key.isEmpty()) {
            EXPECT_TRUE(button->icon().isNull());
        } else {
            EXPECT_EQ(button->icon().cacheKey(), store.find(key)->cacheKey());
        }
        EXPECT_EQ(button->text(), QString::fromUtf8(c.expectedCaption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.expectedTooltip));
        EXPECT_TRUE(button->isVisible() && button->isEnabled());
    }
    EXPECT_FALSE(plain->isVisible());
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_EQ(pushWithTip->icon().cacheKey(), store.find(QStringLiteral("Agregar"))->cacheKey());
    EXPECT_TRUE(pushWithTip->text().isEmpty());
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->text(), QStringLiteral("Sin tooltip"));
    EXPECT_EQ(bar->logo().cacheKey(), store.find(QStringLiteral("Logo"))->cacheKey());
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(other->text(), QStringLiteral("texto"));
}

TEST(AsignoIconos, StoreWithoutLogoLeavesTheBarWithoutPicture) {
    QWidget window;
    auto* bar = new Pintura1(&window);
    bar->agregoBotonEstandar(QStringLiteral("BtnSale"));
    AsignoIconos(&window, IconStore());
    EXPECT_TRUE(bar->logo().isNull());
    auto* exit = bar->findChild<QToolButton*>(QStringLiteral("BtnSale"));
    EXPECT_TRUE(exit->icon().isNull());
    EXPECT_TRUE(exit->text().isEmpty());
}

TEST(imgIconos, EveryKeyOfTheProgramHasAPicture) {
    const char* keys[] = {"Agregar",
                          "ET",
                          "Eliminar Todos",
                          "Exportar",
                          "Modificar",
                          "Eliminar",
                          "Imprimir",
                          "Aceptar",
                          "Cancelar",
                          "Salir",
                          "consultar",
                          "detallar",
                          "Importar",
                          "Copiar",
                          "Generar",
                          "Generar Disquete / Archivos",
                          "Imprimir Formulario",
                          "backup",
                          "restore",
                          "migrar",
                          "Logo",
                          "Disco",
                          "Todos",
                          "lt"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const std::optional<QIcon> icon = imgIconos().find(QString::fromUtf8(key));
        ASSERT_TRUE(icon.has_value());
        EXPECT_FALSE(icon->pixmap(32, 32).isNull());
    }
    EXPECT_FALSE(imgIconos().contains(QStringLiteral("Detallar")));
}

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
    const Case cases[] = {
        {"05", 2, 1},  {" 05 ", 2, 1}, {"5", 2, -1}, {"7", 2, 3},
        {"99", 2, -1}, {"001", 3, 4},  {"1", 3, -1}, {"", 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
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
    ASSERT_EQ(combo.count(), 24);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("00-CIUDAD AUTONOMA DE BUENOS AIRES"));
    EXPECT_EQ(combo.itemText(23), QStringLiteral("24-TIERRA DEL FUEGO"));
}

TEST(LimpioControles, EmptiesInputsAndLeavesCaptions) {
    QWidget window;
    auto* box = new QLineEdit(QStringLiteral("algo"), &window);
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
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(label->text(), QStringLiteral("Año"));
    EXPECT_EQ(button->text(), QStringLiteral("Si"));
}

TEST(OcultoVentana, CollapsesAndRestoresExactly) {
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
        const QSize size = window.size();
        const QPoint position = window.pos();

        int height = 0, width = 0, top = 0, left = 0;
        OcultoVentana(true, &window, height, width, top, left);
        EXPECT_EQ(QSize(width, height), size);
        EXPECT_EQ(QPoint(left, top), position);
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
    InstaloSeleccionAlEntrar(year);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTest::mouseClick(year, Qt::LeftButton, {}, QPoint(3, year->height() / 2));
    QTRY_COMPARE(year->selectedText(), QStringLiteral("2024"));
}

TEST(ColumnasDeFormato, HeadingsAlignmentsAndWidths) {
    const QList<ColumnaPlanilla> columnas =
        ColumnasDeFormato(QStringLiteral(" |^Año  |<Nombre    |>Importe"));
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
