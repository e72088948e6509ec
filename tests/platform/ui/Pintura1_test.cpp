#include "entry/ui/mdlRutinasUi.h"
#include "platform/ui/Pintura1.h"
#include "support/VentanaActiva.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// A shown, active window with a field and the bar of every standard button.
class BarraTest : public ::testing::Test {
protected:
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    Pintura1* bar = new Pintura1(&window);

    void SetUp() override {
        for (const char* name : {"BtnAgregar", "BtnModificar", "BtnEliminar", "BtnTodos",
                                 "btnImportar", "btnDetallar", "BtnSi", "BtnNo", "BtnSale"})
            bar->addStandardButton(QLatin1String(name));
        ASSERT_TRUE(test::MuestroActiva(window, {field, bar}));
        AsignoIconos(&window, IconStore());
        field->setFocus();
    }

    QToolButton* button(const char* name) const {
        return bar->findChild<QToolButton*>(QLatin1String(name));
    }
};

struct BotonDeBarra {
    const char* name;
    const char* accessibleName;
    const char* tooltip;
    QKeySequence keys;
};

} // namespace

// Every bar button says its name to a screen reader and its key in its tooltip, and its key
// presses it only while it is shown, taking the focus first as a click does.
TEST_F(BarraTest, EachButtonHasItsNameAndAKeyThatPressesItWhileShown) {
    const BotonDeBarra cases[] = {
        {"BtnAgregar", "Agregar", "Agregar (Alt+G)", QKeySequence(Qt::ALT | Qt::Key_G)},
        {"BtnModificar", "Modificar", "Modificar (Alt+M)", QKeySequence(Qt::ALT | Qt::Key_M)},
        {"BtnEliminar", "Eliminar", "Eliminar (Alt+E)", QKeySequence(Qt::ALT | Qt::Key_E)},
        {"BtnTodos", "Eliminar Todos", "Eliminar Todos (Alt+T)", QKeySequence(Qt::ALT | Qt::Key_T)},
        {"btnImportar", "Importar", "Importar (Alt+I)", QKeySequence(Qt::ALT | Qt::Key_I)},
        {"btnDetallar", "Detallar", "Detallar (Alt+L)", QKeySequence(Qt::ALT | Qt::Key_L)},
        {"BtnSi", "Aceptar", "Aceptar (Ctrl+Return)", QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {"BtnSi", "Aceptar", "Aceptar (Ctrl+Return)", QKeySequence(Qt::CTRL | Qt::Key_Enter)},
        {"BtnNo", "Cancelar", "Cancelar (Esc)", QKeySequence(Qt::Key_Escape)},
        {"BtnSale", "Salir", "Salir (Alt+S)", QKeySequence(Qt::ALT | Qt::Key_S)},
    };
    for (const BotonDeBarra& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton* boton = button(c.name);
        ASSERT_NE(boton, nullptr);
        EXPECT_EQ(boton->accessibleName(), QString::fromUtf8(c.accessibleName));
        EXPECT_EQ(boton->toolTip(), QString::fromUtf8(c.tooltip));
        QSignalSpy clicked(boton, &QToolButton::clicked);
        field->setFocus();
        QTest::keySequence(&window, c.keys);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_TRUE(boton->hasFocus());
        HabilitoControl(boton, false);
        QTest::keySequence(&window, c.keys);
        EXPECT_EQ(clicked.count(), 1);
        HabilitoControl(boton, true);
    }
    // Given again (a window may assign its icons twice), the tooltip keeps one key.
    AsignoIconos(&window, IconStore());
    EXPECT_EQ(button("BtnAgregar")->toolTip(), QStringLiteral("Agregar (Alt+G)"));
}

// A button hidden in a mode keeps its room: the others stay where the user's hand finds them.
TEST_F(BarraTest, HiddenButtonsKeepTheirPlace) {
    const int salir = button("BtnSale")->y();
    const int si = button("BtnSi")->y();
    for (const char* name : {"BtnAgregar", "BtnModificar", "BtnEliminar", "BtnTodos"})
        HabilitoControl(button(name), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(button("BtnSale")->y(), salir);
    EXPECT_EQ(button("BtnSi")->y(), si);
}

// The button that has the focus looks different: the user sees where Enter goes.
TEST_F(BarraTest, TheFocusedButtonShowsARing) {
    QToolButton* boton = button("BtnAgregar");
    const QImage sinFoco = boton->grab().toImage();
    boton->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(boton->hasFocus());
    EXPECT_NE(boton->grab().toImage(), sinFoco);
}
