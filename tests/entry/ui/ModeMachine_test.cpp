/*
 * Checks how ModeMachine switches an entry window between browsing, adding, modifying and
 * deleting. A small fake window supplies the buttons, the grid and one field, and hands the
 * machine hooks that requery, set headings, fill the field from the current row and name the field
 * to focus. The tests call the machine directly, then look at button states, field text, hook
 * counters and recorded message boxes. The window has to be shown first, because Qt reports the
 * children of a hidden window as not visible.
 */
#include "entry/ui/ModeMachine.h"
#include "platform/ui/Pintura1.h"

#include "support/QtPrinters.h"
#include "support/RecordingInteraction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// The order matters: buttonStates() writes one letter per name in this order, and the expected
// strings of the mode test are read by position.
const QStringList Controls = {"BtnAgregar", "BtnModificar", "BtnEliminar",
                              "BtnTodos",   "btnDetallar",  "btnImportar",
                              "BtnSi",      "BtnNo",        "BtnSale"};

// A minimal entry window: the nine buttons, a grid of two columns and one field.
class FakeEntryWindow : public QWidget {
public:
    explicit FakeEntryWindow(int rows) {
        auto* layout = new QHBoxLayout(this);
        auto* left = new QVBoxLayout;
        grid = new QTableView(this);
        // The machine is given just the window and the hooks, so the grid, the frame and the
        // buttons carry the names of a real entry window.
        grid->setObjectName(QStringLiteral("Planilla"));
        grid->setModel(&model);
        frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("Frame1"));
        field = new QLineEdit(frame);
        (new QVBoxLayout(frame))->addWidget(field);
        left->addWidget(grid);
        left->addWidget(frame);
        layout->addLayout(left);
        auto* bar = new Pintura1(this);
        for (const QString& name : Controls)
            bar->addStandardButton(name);
        layout->addWidget(bar);
        setRows(rows);
        // Created last, when the widgets and the model that the hooks use already exist.
        machine = std::make_unique<ModeMachine>(
            this, ModeMachine::Hooks{[this] {
                                         // The result tells the machine whether there are rows to
                                         // work on; rowsFound() is expected to agree with it.
                                         ++requeries;
                                         return model.rowCount() > 0;
                                     },
                                     [this] { ++headings; },
                                     [this] {
                                         // Reads column 0 whichever cell of the row is current.
                                         // Without a current row the field keeps its text, so
                                         // emptying it is not this hook's work.
                                         const QModelIndex current = grid->currentIndex();
                                         if (current.isValid())
                                             field->setText(model.item(current.row(), 0)->text());
                                     },
                                     [this] { return field; }});
    }

    // clear() also resets the view's current cell, so a test that changes the rows has to return
    // to browsing or choose a row again.
    void setRows(int rows) {
        model.clear();
        for (int i = 0; i < rows; ++i)
            model.appendRow({new QStandardItem(QStringLiteral("fila%1").arg(i)),
                             new QStandardItem(QStringLiteral("x"))});
    }

    // "S" shown, "H" hidden, "D" visible but disabled, as the buttons end up.
    QString buttonStates() const {
        // H demands that a hidden button is disabled as well. One that is hidden but still enabled
        // gives "?", which matches no expected string and so fails the test.
        QString states;
        for (const QString& name : Controls) {
            const QWidget* w = findChild<QWidget*>(name);
            states +=
                !w->isVisible() ? (w->isEnabled() ? u'?' : u'H') : (w->isEnabled() ? u'S' : u'D');
        }
        return states;
    }

    QStandardItemModel model;
    QTableView* grid;
    QGroupBox* frame;
    QLineEdit* field;
    std::unique_ptr<ModeMachine> machine;
    int requeries = 0;
    int headings = 0;
};

} // namespace

TEST(ModeMachine, ControlsOfEachMode) {
    // Order of the letters: Agregar, Modificar, Eliminar, Todos, Detallar, Importar, Si, No,
    // Sale.
    struct Case {
        const char* name;
        int rows;
        std::function<void(ModeMachine&)> enter;
        const char* buttons;
        bool gridEnabled;
        bool frameEnabled;
        int currentOperation;
    };
    // Adding, for example, reads DHHHHHSSH: Agregar stays visible but disabled, Si and No appear,
    // the rest are hidden. An operation of -1 means that the number is not checked for that case.
    // The two delete cases are read after the question has been answered, so they show that
    // confirming does not itself return to browsing.
    const Case cases[] = {
        {"browse with rows", 2, [](ModeMachine& m) { m.returnToBrowse(); }, "SSSSSSHHS", true,
         false, -1},
        {"browse without rows", 0, [](ModeMachine& m) { m.returnToBrowse(); }, "SHHHHSHHS", true,
         false, -1},
        {"add", 2, [](ModeMachine& m) { m.startAdding(); }, "DHHHHHSSH", false, true, 0},
        {"modify", 2, [](ModeMachine& m) { m.startModifying(); }, "HDHHHHSSH", false, true, 1},
        {"delete", 2, [](ModeMachine& m) { m.confirmDelete(QStringLiteral("¿?")); }, "HHDHHHHHH",
         false, false, 2},
        {"delete all", 2, [](ModeMachine& m) { m.confirmDeleteAll(QStringLiteral("¿?")); },
         "HHHDSSHHH", false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingInteraction boxes;
        FakeEntryWindow window(c.rows);
        window.show();
        // Each mode is entered from browsing, as in a real window, and not from the state the
        // constructor leaves.
        window.machine->returnToBrowse();
        c.enter(*window.machine);
        EXPECT_EQ(window.buttonStates(), QString::fromUtf8(c.buttons));
        EXPECT_EQ(window.grid->isEnabled(), c.gridEnabled);
        EXPECT_EQ(window.frame->isEnabled(), c.frameEnabled);
        if (c.currentOperation >= 0) {
            EXPECT_EQ(window.machine->currentOperation(), c.currentOperation);
        }
    }
}

TEST(ModeMachine, BrowseRequeriesAndShowsTheFirstRow) {
    test::RecordingInteraction boxes;
    FakeEntryWindow window(0);
    window.show();
    window.machine->returnToBrowse();
    EXPECT_TRUE(window.field->text().isEmpty());
    EXPECT_FALSE(window.machine->rowsFound());

    window.setRows(3);
    window.machine->returnToBrowse();
    // One requery and one heading call per return to browsing: the first return, with no rows,
    // counts too, and creating the machine adds none.
    EXPECT_EQ(window.requeries, 2);
    EXPECT_EQ(window.headings, 2);
    EXPECT_TRUE(window.machine->rowsFound());
    EXPECT_EQ(window.field->text(), QStringLiteral("fila0"));
    EXPECT_EQ(window.grid->currentIndex().column(), 0);

    // Moving to column 1 of row 2 must refresh the field without any call to the machine, and the
    // text still comes from column 0.
    window.grid->setCurrentIndex(window.model.index(2, 1));
    EXPECT_EQ(window.field->text(), QStringLiteral("fila2"));
}

TEST(ModeMachine, AddEmptiesModifyFillsBothFocusTheFirstField) {
    test::RecordingInteraction boxes;
    FakeEntryWindow window(2);
    window.show();
    window.activateWindow();
    // Focus can only be checked in an active window, and activation arrives asynchronously from
    // the window system.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.machine->returnToBrowse();
    window.grid->setCurrentIndex(window.model.index(1, 0));

    window.machine->startAdding();
    // Row 1 was current and its text was in the field, so an empty field proves that adding
    // cleared it.
    EXPECT_TRUE(window.field->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.field->hasFocus(); }));

    window.machine->returnToBrowse();
    // The row is chosen again after browsing, so the text expected below does not depend on which
    // row browsing made current.
    window.grid->setCurrentIndex(window.model.index(1, 0));
    window.machine->startModifying();
    EXPECT_EQ(window.field->text(), QStringLiteral("fila1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.field->hasFocus(); }));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(ModeMachine, DeleteAsksAndReportsTheAnswer) {
    test::RecordingInteraction boxes;
    FakeEntryWindow window(2);
    window.show();
    window.machine->returnToBrowse();
    window.grid->setCurrentIndex(window.model.index(1, 0));

    // The replies are used in order: Yes for the single delete, No for deleting all, and each call
    // returns whether the answer was Yes.
    boxes.scriptReplies({Reply::Yes, Reply::No});
    EXPECT_TRUE(window.machine->confirmDelete(QStringLiteral("¿Borro?")));
    // The question must leave the chosen row in place, since the caller deletes that row after a
    // Yes.
    EXPECT_EQ(window.field->text(), QStringLiteral("fila1"));
    EXPECT_FALSE(window.machine->confirmDeleteAll(QStringLiteral("¿Todos?")));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("¿Borro?"));
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(boxes.boxes()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes.boxes()[0].buttons, MessageButtons::YesNo);
    // No is the default reply in both questions, so a hasty Enter deletes nothing.
    for (const test::RecordedBox& box : boxes.boxes())
        EXPECT_EQ(box.defaultReply, Reply::No) << box.text.toStdString();
}
