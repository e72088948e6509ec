#pragma once

#include "entry/ui/ModeMachine.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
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
                (button->isEnabled() || ModeMachine::hasNoCommand(button)))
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
    // A click on the grid's heading of the column.
    void pulsoEncabezado(int columna) {
        const QHeaderView* headings =
            control<QTableView>(QStringLiteral("Planilla"))->horizontalHeader();
        QTest::mouseClick(
            headings->viewport(), Qt::LeftButton, {},
            QPoint(headings->sectionViewportPosition(columna) + headings->sectionSize(columna) / 2,
                   headings->height() / 2));
        QCoreApplication::processEvents();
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

    // The figures under the grid, once they have been read after the rows were painted.
    QString totales() const {
        const auto* label = control<QLabel>(QStringLiteral("lblTotales"));
        EXPECT_TRUE(
            QTest::qWaitFor([label] { return label->text() != QStringLiteral("calculando…"); }));
        return label->text();
    }

    // What a user must be able to read in the shown window: every label whole, the frame's
    // labels in the text colour also while the frame is disabled, every box of the frame wide
    // enough for its text (ten characters at most), the grid's narrow fixed column and every
    // heading whole.
    void comprueboQueTodoSeLee() const {
        for (const QLabel* label : ventana->template findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
        const QWidget* frame = control(QStringLiteral("Frame1"));
        for (const QLabel* label : frame->findChildren<QLabel*>()) {
            EXPECT_EQ(label->palette().color(QPalette::Disabled, QPalette::WindowText),
                      label->palette().color(QPalette::Active, QPalette::WindowText))
                << label->text().toStdString();
        }
        for (const QLineEdit* box : frame->findChildren<QLineEdit*>()) {
            if (qobject_cast<const QComboBox*>(box->parentWidget()))
                continue;
            const int digits = qMin(box->maxLength(), 10);
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QString(digits, u'0')))
                << box->objectName().toStdString();
        }
        const auto* grid = control<QTableView>(QStringLiteral("Planilla"));
        EXPECT_TRUE(grid->verticalHeader()->isVisible());
        EXPECT_GT(grid->verticalHeader()->width(), 0);
        const QHeaderView* headings = grid->horizontalHeader();
        for (int c = 0; c < headings->count(); ++c) {
            EXPECT_GE(headings->sectionSize(c), headings->sectionSizeHint(c))
                << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        }
    }

    TestInstallation installation;
    RecordingInteraction recorder;
    std::unique_ptr<Ventana> ventana;
};

} // namespace sorteval::test
