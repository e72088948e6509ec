#pragma once

#include "entry/ui/ModeMachine.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace sorteval::test {

// A fixture that drives an entry window as a user does: its controls found by name, clicks,
// typing in the focus order, rows picked in the grid. The test creates and shows `ventana`.
template <class Ventana> class VentanaCargaTest : public ::testing::Test {
protected:
    template <class T = QWidget> T* control(const QString& name) const {
        T* found = ventana->template findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString texto(const QString& name) const { return control<QLineEdit>(name)->text(); }
    static QString enfocado() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // The buttons of the right-hand bar that the modes show, in the bar's order: visible and
    // enabled, or visible and greyed for a command that is not part of the program yet.
    QStringList mostrados() const {
        static const char* const botones[] = {"BtnAgregar", "BtnModificar", "BtnEliminar",
                                              "BtnTodos",   "btnImportar",  "btnDetallar",
                                              "BtnSi",      "BtnNo",        "BtnSale"};
        QStringList result;
        for (const char* name : botones) {
            const auto* button = ventana->template findChild<QWidget*>(QLatin1String(name));
            if (button && button->isVisible() &&
                (button->isEnabled() || ModeMachine::SinComando(button)))
                result << QLatin1String(name);
        }
        return result;
    }
    // As after a real click, the events it posted run before the next keystroke.
    void pulso(const QString& button) {
        QTest::mouseClick(control(button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Types into whatever has the focus, accented letters too, once the field has selected its
    // text on entry as a user sees it, then leaves it with Tab.
    void tecleo(const QString& text) {
        QWidget* widget = QApplication::focusWidget();
        auto* box = qobject_cast<QLineEdit*>(widget);
        EXPECT_TRUE(QTest::qWaitFor(
            [box] { return !box || box->text().isEmpty() || box->hasSelectedText(); }));
        for (const QChar c : text) {
            const Qt::Key key =
                c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(widget, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void eligoFila(int row) {
        auto* grid = control<QTableView>(QStringLiteral("Planilla"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
    }
    // The grid's rows, top down, their cells joined by blanks; or one column of them.
    QStringList grilla(int columna = -1) const {
        QStringList result;
        const QAbstractItemModel* model = control<QTableView>(QStringLiteral("Planilla"))->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (columna < 0 || c == columna)
                    cells << model->index(r, c).data().toString();
            }
            result << cells.join(u' ');
        }
        return result;
    }

    TestInstallation installation;
    RecordingInteraction recorder;
    std::unique_ptr<Ventana> ventana;
};

} // namespace sorteval::test
