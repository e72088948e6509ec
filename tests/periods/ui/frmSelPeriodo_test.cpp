/*
 * Drives the period window with clicks and keys and checks the four places where its state shows:
 * the controls, the session, the menu callbacks and the database. Headers are stored before
 * open(), because the window reads them as it loads and chooses the first year. Message boxes and
 * status texts go to a recorder, which also gives the scripted replies, and a fixed clock settles
 * which years lie in the future. The second fixture adds the copy of agents from an earlier year
 * to the same window.
 */
#include "periods/ui/frmSelPeriodo.h"

#include "data/Connections.h"
#include "platform/Clock.h"
#include "reports/ui/FrmListado.h"
#include "session/SessionContext.h"
#include "support/CajaActiva.h"
#include "support/ConVisor.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// The active informant, whose periods the window shows. headers() and the queries of these tests
// repeat the number as a literal.
const QString Cuit = QStringLiteral("30712345671");
// Owner of rows that the window must neither show nor delete.
const QString OtherInformant = QStringLiteral("30500010912");

// The year is text, so that a test can store one that is not a year. `generated` is year, month
// and day in eight digits, or "00000000" for a filing not generated yet; `noMovements` is "S" or
// "N".
struct Header {
    const char* year;
    int sequence;
    const char* generated;
    const char* noMovements;
};

// The texts are converted to QString during the call, so a pointer into a temporary is good enough
// for the fields of `h`.
void insertHeader(const Header& h, const QString& cuit = Cuit) {
    test::InsertoCabecera(cuit.toDouble(), QString::fromUtf8(h.year), h.sequence,
                          QString::fromUtf8(h.generated), QString::fromUtf8(h.noMovements));
}

void insertSubjectWithCommission(const QString& year, const QString& cuit = Cuit) {
    test::InsertoAgenteConComision(cuit.toDouble(), year);
}

// `where` goes into the statement as it stands, so the caller writes the quotes around a year.
int count(const QString& table, const QString& where) {
    return LocalDatabase()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where)
        .toInt();
}

// One row per header of the informant, by year, such as "2024/0/00000000/N": year, sequence, date
// of generation, without movements.
QStringList headers() {
    QStringList rows;
    Query q = LocalDatabase().query(
        QStringLiteral("SELECT Periodo, Secuencia, FechaGeneracion, SinMovimientos FROM Cabecera "
                       "WHERE CUIT = 30712345671 ORDER BY Periodo"));
    while (q.next())
        rows << q.value(0).toString() + u'/' + QString::number(q.value(1).toInt()) + u'/' +
                    q.value(2).toString() + u'/' + q.value(3).toString();
    return rows;
}

// The window is declared last because its callbacks write to the flags above it: members are
// destroyed in reverse order, so the flags outlive it.
class PeriodWindowTest : public ::testing::Test {
protected:
    test::TestInstallation installation;
    test::RecordingInteraction boxes;
    // Makes 2026 the current year: it can be added, while 2030 is refused as later than the
    // current one.
    FixedClock fixedClock{QDateTime(QDate(2026, 6, 15), QTime(10, 30))};
    // What the window last passed to each of its three callbacks; false until a callback is
    // called.
    bool m1 = false, m11 = false, m13 = false;
    std::unique_ptr<frmSelPeriodo> window;

    PeriodWindowTest() { installClock(&fixedClock); }
    ~PeriodWindowTest() override {
        // Destroyed by hand, so that the window is gone before its clock is taken away.
        window.reset();
        installClock(nullptr);
    }

    // A test that opens the window twice calls window.reset() first: the assignment below builds
    // the new window before it destroys the old one.
    void open() {
        window = std::make_unique<frmSelPeriodo>(PeriodMenus{[this](bool on) { m1 = on; },
                                                             [this](bool on) { m11 = on; },
                                                             [this](bool on) { m13 = on; }});
        window->show();
        window->activateWindow();
        // The tests of the focus need an active window. A failed assertion leaves only this
        // function; the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Looks a control up by its object name, so renaming a control in the window breaks the tests
    // that use it. A missing name is reported as a failure and null is returned.
    template <typename T> T* find(const char* name) {
        T* control = window->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QToolButton* button(const char* name) { return find<QToolButton>(name); }
    QLineEdit* year() { return find<QLineEdit>("txtAnio"); }
    QComboBox* sequence() { return find<QComboBox>("cmbSecuencia"); }
    QCheckBox* movements() { return find<QCheckBox>("chkSinMovimientos"); }
    QTableView* grid() { return find<QTableView>("Planilla"); }

    // True only when the button can be used. Where a test needs the button to be hidden, it asks
    // isVisible() itself.
    bool shown(const char* name) {
        QWidget* w = button(name);
        return w->isVisible() && w->isEnabled();
    }

    // What a user does: Agregar, type the year, pick the sequence, set the box, Aceptar.
    void accept(const QString& typedYear, int sequenceIndex, bool withMovements = true) {
        // The index of the combo is the sequence number: 0 is the original, 1 the first
        // rectification, and -1 leaves nothing chosen. The year goes in as keys, so it passes
        // through the filter of the box; the other two controls are set directly.
        QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
        QTest::keyClicks(year(), typedYear);
        sequence()->setCurrentIndex(sequenceIndex);
        movements()->setChecked(withMovements);
        QTest::mouseClick(button("BtnSi"), Qt::LeftButton);
    }

    void chooseRow(int row) {
        // visualRect answers in the coordinates of the viewport, so the click has to go to the
        // viewport and not to the grid itself.
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Empty when no widget of the application has the focus.
    QString focusName() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

} // namespace

TEST_F(PeriodWindowTest, LoadShowsPeriodsInYearOrderAndChoosesTheFirst) {
    // Stored with the later year first, so that the order in the grid cannot come from the order
    // of insertion. The row of the other informant must not be counted.
    insertHeader({"2025", 0, "00000000", "N"});
    insertHeader({"2023", 1, "20240105", "S"});
    insertHeader({"2020", 0, "00000000", "N"}, OtherInformant);
    open();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("DDJJ - C.U.I.T. 30-71234567-1"));
    QAbstractItemModel* model = grid()->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("2023"));
    // The sequence 1 is shown, and kept in the session, with two digits.
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("01"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("2025"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Año"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Sin Movimientos"));
    // Whether and when each filing was generated.
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Generada"));
    // "20240105" is shown as 05/01/2024, and the eight zeros of 2025 as "No".
    EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("05/01/2024"));
    EXPECT_EQ(model->index(1, 3).data().toString(), QStringLiteral("No"));

    // The original and 99 rectifications, so that index and sequence number are the same.
    ASSERT_EQ(sequence()->count(), 100);
    EXPECT_EQ(sequence()->itemText(0), QStringLiteral("Original"));
    EXPECT_EQ(sequence()->itemText(1), QStringLiteral("Rectificativa 1"));
    EXPECT_EQ(sequence()->itemText(99), QStringLiteral("Rectificativa 99"));

    const SessionContext& s = session();
    // Nobody has clicked yet: loading alone puts the first row in the session and in the fields,
    // which stay disabled.
    EXPECT_EQ(s.PeriodYear, QStringLiteral("2023"));
    EXPECT_EQ(s.PeriodSequence, QStringLiteral("01"));
    EXPECT_EQ(s.PeriodNoMovements, QStringLiteral("S"));
    EXPECT_EQ(s.PeriodFilter, QStringLiteral("CUIT = 30712345671 And Periodo = '2023'"));
    EXPECT_EQ(year()->text(), QStringLiteral("2023"));
    EXPECT_FALSE(year()->isEnabled());
    EXPECT_EQ(sequence()->currentText(), QStringLiteral("Rectificativa 1"));
    // Despite its name, the check box is ticked for a filing WITH movements. The period has "S",
    // so the box is not ticked and its text says SIN.
    EXPECT_FALSE(movements()->isChecked());
    EXPECT_EQ(movements()->text(), QStringLiteral("Presentación SIN Movimientos"));
    // Needed before the entry before the last is read.
    ASSERT_GE(boxes.statusTexts().size(), 2);
    EXPECT_EQ(boxes.statusTexts().last(),
              QStringLiteral("INFORMANTE ACTIVO: 30-71234567-1 LOTERIAS Y APUESTAS DEL P / "
                             "PERIODO : 2023"));
    EXPECT_EQ(boxes.statusTexts()[boxes.statusTexts().size() - 2],
              QStringLiteral("Aguarde un momento por favor ..."));
    // The wait announced in the status bar is over once the window has loaded.
    EXPECT_FALSE(boxes.busy());
}

// Without a period the three flags are false; with one without movements only `m1` is true; with
// movements all three are.
TEST_F(PeriodWindowTest, MenusFollowThePeriod) {
    open();
    EXPECT_FALSE(m1 || m11 || m13);
    EXPECT_FALSE(shown("BtnBorrar"));
    EXPECT_TRUE(shown("BtnAgregar"));
    EXPECT_FALSE(button("BtnSi")->isVisible());
    // The headers stored next are read when a window loads, so a new one has to be opened.
    window.reset();

    insertHeader({"2024", 0, "00000000", "S"});
    insertHeader({"2025", 0, "00000000", "N"});
    open();
    EXPECT_TRUE(shown("BtnBorrar"));
    EXPECT_TRUE(m1);
    EXPECT_FALSE(m11);
    EXPECT_FALSE(m13);

    chooseRow(1);
    EXPECT_EQ(session().PeriodYear, QStringLiteral("2025"));
    EXPECT_TRUE(m1 && m11 && m13);
    EXPECT_TRUE(movements()->isChecked());
    EXPECT_EQ(movements()->text(), QStringLiteral("Presentación CON Movimientos"));

    // Going back to the first row shows that the menus are also switched off again, not just on.
    chooseRow(0);
    EXPECT_TRUE(m1);
    EXPECT_FALSE(m11 || m13);
}

// The rules and their messages are the routine's (tests/periods/Periods_test.cpp); here one
// refusal of each kind: of the fields or of the year's header, on either field.
TEST_F(PeriodWindowTest, RefusalsShowTheirMessageAndFocusTheirField) {
    // 2024 is an original not generated yet, so it cannot be rectified. 2022 has rectification 1
    // generated, so the next one is 2, and 3 leaves a gap.
    insertHeader({"2024", 0, "00000000", "N"});
    insertHeader({"2022", 1, "20230110", "N"});
    open();
    const QStringList before = headers();
    struct Case {
        const char* year;
        int sequence;
        const char* message;
        const char* focus;
    };
    // The last two cases are refused by the stored header and yet focus different fields: the year
    // when the filing before it was not generated, the sequence when it does not follow.
    const Case cases[] = {
        {"", 0, "El Año debe ser ingresado.", "txtAnio"},
        {"2026", -1, "Debe informar la secuencia de la presentación", "cmbSecuencia"},
        {"2024", 1,
         "No puede generar una presentación RECTIFICATIVA, ya que aún no generó la presentación "
         "anterior.",
         "txtAnio"},
        {"2022", 3, "La secuencia no es correlativa con la DJ anterior.", "cmbSecuencia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Forgets the box of the previous case, so that the count of one belongs to this case.
        boxes.clear();
        accept(QString::fromUtf8(c.year), c.sequence);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.last().title, QStringLiteral("ERROR"));
        EXPECT_EQ(boxes.last().icon, MessageIcon::Critical);
        EXPECT_EQ(focusName(), QString::fromUtf8(c.focus));
        // Refused: still adding, nothing stored, no period chosen.
        EXPECT_TRUE(shown("BtnSi"));
        EXPECT_FALSE(grid()->isEnabled());
        // Loading had chosen 2022, the first year. While a period is being added the session has
        // none, and a refusal does not bring the old one back.
        EXPECT_TRUE(session().PeriodYear.isEmpty());
        EXPECT_TRUE(session().PeriodSequence.isEmpty());
        // Ends the adding, so that Agregar can be clicked again in the next case.
        QTest::mouseClick(button("BtnNo"), Qt::LeftButton);
    }
    EXPECT_EQ(headers(), before);
}

// A refused year comes back selected, also when the focus returns only as the error box goes:
// the next four keys replace it instead of being dropped at its limit.
TEST_F(PeriodWindowTest, ARefusedYearComesBackSelectedSoTheNextKeysReplaceIt) {
    open();
    test::CajaActiva caja(boxes);
    QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
    QTest::keyClicks(year(), QStringLiteral("2030"));
    sequence()->setCurrentIndex(0);
    // Aceptar from the keyboard, which takes the focus to the button first.
    QTest::keyClick(year(), Qt::Key_Return, Qt::ControlModifier);
    // The fixed clock stands in 2026, so 2030 is too late.
    ASSERT_EQ(boxes.texts(),
              QStringList{QStringLiteral("El Año no puede ser mayor al año actual.")});
    // The focus and the selection are checked only after the box is closed, since the window gets
    // the focus back at that point.
    caja.cierro(window.get());
    EXPECT_EQ(focusName(), QStringLiteral("txtAnio"));
    EXPECT_EQ(year()->selectedText(), QStringLiteral("2030"));
    QTest::keyClicks(year(), QStringLiteral("2025"));
    EXPECT_EQ(year()->text(), QStringLiteral("2025"));
}

// The fields are good and the header of 2024 is what refuses the rectification. By then the filter
// already names the typed year, while the mark of movements is still empty.
TEST_F(PeriodWindowTest, HeaderRefusalKeepsTheNewYearInTheFilter) {
    insertHeader({"2024", 0, "00000000", "N"});
    open();
    accept(QStringLiteral("2024"), 1);
    EXPECT_EQ(session().PeriodFilter, QStringLiteral("CUIT = 30712345671 And Periodo = '2024'"));
    EXPECT_TRUE(session().PeriodNoMovements.isEmpty());
    // The selection may be made only when pending events run, so the test lets them run until it
    // appears or the wait ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !year()->selectedText().isEmpty(); }));
    EXPECT_EQ(year()->selectedText(), QStringLiteral("2024"));
}

TEST_F(PeriodWindowTest, YearBoxTakesDigitsOnly) {
    open();
    QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
    // The "a" is dropped with a message and the digits around it stay, which leaves "20".
    QTest::keyClicks(year(), QStringLiteral("2a0"));
    EXPECT_EQ(year()->text(), QStringLiteral("20"));
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Este campo permite únicamente el ingreso de números.")});
    // After "20" there is room for two digits more: "26" goes in and "12" is dropped, which gives
    // "2026".
    QTest::keyClicks(year(), QStringLiteral("2612"));
    EXPECT_EQ(year()->text(), QStringLiteral("2026"));
}

TEST_F(PeriodWindowTest, NewOriginalBecomesTheCurrentPeriod) {
    insertHeader({"2024", 0, "00000000", "N"});
    open();
    accept(QStringLiteral("2026"), 0, false);
    // On a failure this prints the texts of the boxes that appeared, which tell why the window
    // refused.
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    // Accepted without movements, so the new header has "S" and, not being generated yet, eight
    // zeros for the date.
    EXPECT_EQ(headers(), QStringList({QStringLiteral("2024/0/00000000/N"),
                                      QStringLiteral("2026/0/00000000/S")}));
    EXPECT_EQ(session().PeriodYear, QStringLiteral("2026"));
    EXPECT_EQ(session().PeriodSequence, QStringLiteral("00"));
    EXPECT_EQ(session().PeriodNoMovements, QStringLiteral("S"));
    // 2026 comes after 2024 in the grid, so the new period is on row 1 and is the current one.
    EXPECT_EQ(grid()->currentIndex().row(), 1);
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_FALSE(button("BtnSi")->isVisible());
    EXPECT_TRUE(shown("BtnAgregar") && shown("BtnBorrar"));
    EXPECT_TRUE(m1);
    EXPECT_FALSE(m11 || m13);
    EXPECT_TRUE(boxes.statusTexts().last().endsWith(QStringLiteral("PERIODO : 2026")));
}

// A year has one header: a rectification rewrites it instead of adding a row. From
// 2025/1/20260301/N it becomes 2025/2/00000000/S, with the date back to zeros because the new
// filing has not been generated. It is allowed because sequence 1 was generated and 2 follows it.
TEST_F(PeriodWindowTest, RectificationRewritesTheYearAndBecomesTheCurrentPeriod) {
    insertHeader({"2025", 1, "20260301", "N"});
    open();
    accept(QStringLiteral("2025"), 2, false);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(headers(), QStringList{QStringLiteral("2025/2/00000000/S")});
    EXPECT_EQ(session().PeriodSequence, QStringLiteral("02"));
    EXPECT_EQ(session().PeriodNoMovements, QStringLiteral("S"));
    EXPECT_EQ(sequence()->currentText(), QStringLiteral("Rectificativa 2"));
}

TEST_F(PeriodWindowTest, CancelWritesNothing) {
    open();
    QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
    // Agregar starts with the box ticked, that is with movements, and with the focus on the year.
    EXPECT_TRUE(movements()->isChecked());
    EXPECT_EQ(focusName(), QStringLiteral("txtAnio"));
    QTest::keyClicks(year(), QStringLiteral("2026"));
    sequence()->setCurrentIndex(0);
    QTest::mouseClick(button("BtnNo"), Qt::LeftButton);
    // With no period stored there is nothing to go back to, so cancelling leaves the fields empty
    // and disabled.
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_TRUE(year()->text().isEmpty());
    EXPECT_FALSE(find<QGroupBox>("Frame1")->isEnabled());
    EXPECT_TRUE(shown("BtnAgregar"));
    EXPECT_FALSE(button("BtnNo")->isVisible());
}

// Cancelling an add goes back to the year the user had chosen, not to the first one, which
// may be a period without movements that greys the data menus.
TEST_F(PeriodWindowTest, CancelKeepsTheChosenYear) {
    // The first year is the one without movements, so a cancel that went back to the first row
    // would show in the session.
    insertHeader({"2023", 0, "00000000", "S"});
    insertHeader({"2024", 0, "00000000", "N"});
    open();
    chooseRow(1);
    ASSERT_EQ(session().PeriodYear, QStringLiteral("2024"));
    QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
    QTest::keyClicks(year(), QStringLiteral("2025"));
    QTest::mouseClick(button("BtnNo"), Qt::LeftButton);
    EXPECT_EQ(grid()->currentIndex().row(), 1);
    EXPECT_EQ(session().PeriodYear, QStringLiteral("2024"));
    // The typed 2025 is gone and the field shows the chosen period again.
    EXPECT_EQ(year()->text(), QStringLiteral("2024"));
}

// A period is deleted together with its agents and their commissions. The rows of the same
// informant in 2025 and those of the other informant in 2024 show that the deletion is limited by
// CUIT and by year at once.
TEST_F(PeriodWindowTest, DeleteRemovesTheYearOnlyAndOnlyOnYes) {
    insertHeader({"2024", 0, "00000000", "N"});
    insertHeader({"2025", 1, "20260101", "N"});
    insertHeader({"2024", 0, "00000000", "N"}, OtherInformant);
    for (const QString& y : {QStringLiteral("2024"), QStringLiteral("2025")})
        insertSubjectWithCommission(y);
    insertSubjectWithCommission(QStringLiteral("2024"), OtherInformant);
    open();

    chooseRow(0);
    // The reply has to be ready before the click, because the box is answered while the click is
    // being handled.
    boxes.scriptReplies({Reply::No});
    QTest::mouseClick(button("BtnBorrar"), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("¿Está seguro que desea eliminar el período seleccionado?"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Warning);
    EXPECT_EQ(boxes.last().buttons, MessageButtons::YesNo);
    // No is the default, so accepting the box without choosing deletes nothing.
    EXPECT_EQ(boxes.last().defaultReply, Reply::No);
    EXPECT_EQ(headers().size(), 2);
    EXPECT_TRUE(shown("BtnAgregar"));

    chooseRow(0);
    boxes.scriptReplies({Reply::Yes});
    QTest::mouseClick(button("BtnBorrar"), Qt::LeftButton);
    EXPECT_EQ(headers(), QStringList{QStringLiteral("2025/1/20260101/N")});
    // Ends just before the value, so that each count adds its own year in quotes.
    const QString mine = QStringLiteral("CUIT = 30712345671 AND Periodo = ");
    EXPECT_EQ(count(QStringLiteral("Obligados"), mine + QStringLiteral("'2024'")), 0);
    EXPECT_EQ(count(QStringLiteral("Comisiones"), mine + QStringLiteral("'2024'")), 0);
    EXPECT_EQ(count(QStringLiteral("Obligados"), mine + QStringLiteral("'2025'")), 1);
    EXPECT_EQ(count(QStringLiteral("Comisiones"), mine + QStringLiteral("'2025'")), 1);
    EXPECT_EQ(count(QStringLiteral("Cabecera"), QStringLiteral("CUIT = 30500010912")), 1);
    EXPECT_EQ(count(QStringLiteral("Comisiones"), QStringLiteral("CUIT = 30500010912")), 1);
    // The year that remains is chosen at once, and the session does not stay on the deleted one.
    EXPECT_EQ(session().PeriodYear, QStringLiteral("2025"));
    EXPECT_EQ(grid()->model()->rowCount(), 1);
}

TEST_F(PeriodWindowTest, GridShowsEveryColumnWithoutHorizontalScrolling) {
    // More years than the grid shows at once, so the vertical scroll bar takes its room too.
    for (int y = 2009; y <= 2026; ++y)
        insertHeader({QByteArray::number(y).constData(), 0, "00000000", "N"});
    open();
    QTableView* planilla = grid();
    ASSERT_EQ(planilla->model()->columnCount(), 4);
    // A condition of the test: the scroll bar narrows the viewport, and without it the columns
    // would have more room than in the case meant here.
    ASSERT_TRUE(planilla->verticalScrollBar()->isVisible());
    for (int column = 0; column < 4; ++column) {
        // The right edge of the column, measured from the left of the viewport: a column that
        // starts at 100 and is 60 wide ends at 160, which must not pass the width of the viewport.
        const int right = planilla->columnViewportPosition(column) + planilla->columnWidth(column);
        EXPECT_LE(right, planilla->viewport()->width()) << column;
        const QString heading = planilla->model()->headerData(column, Qt::Horizontal).toString();
        // Keeps the columns from fitting only because they were made narrower than their headings.
        EXPECT_GE(planilla->columnWidth(column),
                  planilla->horizontalHeader()->fontMetrics().horizontalAdvance(heading))
            << column;
    }
    // A maximum of 0 means that there is nothing to scroll to.
    EXPECT_EQ(planilla->horizontalScrollBar()->maximum(), 0);
}

// With no row left to choose, the four values of the session are emptied, the status text ends
// after "PERIODO : " and the menus go grey, as in a window opened without periods.
TEST_F(PeriodWindowTest, DeletingTheLastPeriodLeavesNoPeriodInTheSession) {
    insertHeader({"2024", 0, "00000000", "N"});
    open();
    ASSERT_EQ(session().PeriodYear, QStringLiteral("2024"));
    boxes.scriptReplies({Reply::Yes});
    QTest::mouseClick(button("BtnBorrar"), Qt::LeftButton);
    ASSERT_TRUE(headers().isEmpty());
    const SessionContext& s = session();
    EXPECT_TRUE(s.PeriodYear.isEmpty());
    EXPECT_TRUE(s.PeriodSequence.isEmpty());
    EXPECT_TRUE(s.PeriodNoMovements.isEmpty());
    EXPECT_TRUE(s.PeriodFilter.isEmpty());
    EXPECT_EQ(boxes.statusTexts().last(),
              QStringLiteral("INFORMANTE ACTIVO: 30-71234567-1 LOTERIAS Y APUESTAS DEL P / "
                             "PERIODO : "));
    EXPECT_FALSE(m1 || m11 || m13);
    EXPECT_FALSE(button("BtnBorrar")->isVisible());
}

TEST_F(PeriodWindowTest, DataMenusAreGreyedWhileAPeriodIsBeingAdded) {
    insertHeader({"2024", 0, "00000000", "N"});
    open();
    // The menus must be on first; otherwise finding them off below would prove nothing.
    ASSERT_TRUE(m1 && m11 && m13);
    QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
    EXPECT_FALSE(m1 || m11 || m13);
    // A refused accept keeps the window adding, and the menus greyed.
    QTest::mouseClick(button("BtnSi"), Qt::LeftButton);
    ASSERT_EQ(boxes.last().text, QStringLiteral("El Año debe ser ingresado."));
    EXPECT_FALSE(m1 || m11 || m13);
    // Cancelling chooses the period again, and that brings the menus back.
    QTest::mouseClick(button("BtnNo"), Qt::LeftButton);
    EXPECT_TRUE(m1 && m11 && m13);
    EXPECT_EQ(session().PeriodYear, QStringLiteral("2024"));
}

TEST_F(PeriodWindowTest, AStoredYearThatIsNoYearCannotBeChosenNorDeleted) {
    // Pasted into the filter, the first two texts would hold for every year of the informant.
    const char* const hostile[] = {"'<>'", "'<'", "20 4"};
    for (const char* text : hostile) {
        const QString bad = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        // Empties the three tables, since the rows of the previous text are still there.
        for (const char* table : {"Cabecera", "Obligados", "Comisiones"})
            LocalDatabase().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // Two good years stand beside the bad one, so that a filter reaching too far would show in
        // the rows compared later.
        for (const char* y : {"2023", "2025", text}) {
            insertHeader({y, 0, "00000000", "N"});
            insertSubjectWithCommission(QString::fromUtf8(y));
        }
        insertHeader({"2023", 0, "00000000", "N"}, OtherInformant);
        insertSubjectWithCommission(QStringLiteral("2023"), OtherInformant);
        const QStringList before = test::FilasDePeriodos();
        const QString reason = QStringLiteral("El período \"") + bad +
                               QStringLiteral("\" no es un año de cuatro dígitos.");
        open();
        int row = -1;
        // The row is looked up by its text, because its place depends on how the text sorts among
        // the years.
        for (int i = 0; i < grid()->model()->rowCount(); ++i)
            if (grid()->model()->index(i, 0).data().toString() == bad)
                row = i;
        ASSERT_GE(row, 0);
        // Another row of the grid, which holds a good year.
        const int good = row == 0 ? 1 : 0;
        // Starts from a good period, so that the session has something to lose when the bad row is
        // chosen.
        chooseRow(good);
        boxes.clear();
        chooseRow(row);
        // Focus, click and row change: one box, and no period at all, not the one before.
        EXPECT_EQ(boxes.texts(), QStringList{reason});
        EXPECT_TRUE(session().PeriodYear.isEmpty());
        EXPECT_TRUE(session().PeriodFilter.isEmpty());
        EXPECT_FALSE(m1 || m11 || m13);

        boxes.clear();
        // The question is not expected, but a Yes is ready: if the window did ask, the rows would
        // be deleted and the comparison with `before` would fail.
        boxes.scriptReplies({Reply::Yes});
        QTest::mouseClick(button("BtnBorrar"), Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{reason});
        EXPECT_EQ(test::FilasDePeriodos(), before);
        // The bad row stays the current one, still without a period in the session.
        EXPECT_EQ(grid()->currentIndex().row(), row);
        EXPECT_TRUE(session().PeriodFilter.isEmpty());

        // A good row is a period again.
        chooseRow(good);
        EXPECT_FALSE(session().PeriodFilter.isEmpty());
        EXPECT_TRUE(m1 && m11 && m13);
        window.reset();
    }
}

namespace {

// A valid agent of Santa Fe in the year, with street `calle`.
void insertAgent(const QString& year, const QString& calle = QStringLiteral("SAN MARTIN")) {
    // Only the year and the street are parameters. The other values satisfy the rules, so an empty
    // street makes an agent with exactly one error.
    LocalDatabase().execute(
        QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, NumeroDocumento, "
                       "Calle, NroPuerta, CodigoPostal, Localidad, Partido, Provincia) VALUES "
                       "(30712345671, ?, 'AGENCIA UNO', 20500000059, ?, '123', 'S2000ABC', "
                       "'ROSARIO', 'ROSARIO', 12)"),
        {year, calle});
}

} // namespace

// Adds the controls of the copy to the fixture of the window, and keeps its clock, recorder and
// helpers.
class PeriodCopyTest : public PeriodWindowTest {
protected:
    QCheckBox* copy() { return find<QCheckBox>("chkCopiarSujetos"); }
    QComboBox* source() { return find<QComboBox>("cmbPeriodoOrigen"); }

    // The years offered, in the order of the list, which is part of what is tested.
    QStringList sources() {
        QStringList years;
        for (int i = 0; i < source()->count(); ++i)
            years << source()->itemText(i);
        return years;
    }

    // Agregar, the year, the original with movements, the copy from `from`, Aceptar.
    void acceptWithCopy(const QString& typedYear, const QString& from) {
        // The box of movements is left as Agregar sets it, ticked, because the copy is offered
        // only with movements.
        QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
        QTest::keyClicks(year(), typedYear);
        sequence()->setCurrentIndex(0);
        copy()->setChecked(true);
        // A year that is not offered gives -1, which leaves the list without a choice.
        source()->setCurrentIndex(source()->findText(from));
        QTest::mouseClick(button("BtnSi"), Qt::LeftButton);
    }
};

// Follows the two controls of the copy through their states: the check box depends on adding a
// period with movements and on there being a year to copy from, and the list of years depends on
// the check box.
TEST_F(PeriodCopyTest, TheCopyIsOfferedWhileAddingAPeriodWithMovements) {
    open();
    QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
    EXPECT_FALSE(copy()->isEnabled()) << "no period to copy from";
    QTest::mouseClick(button("BtnNo"), Qt::LeftButton);
    window.reset();

    insertHeader({"2022", 0, "00000000", "S"});
    insertHeader({"2024", 0, "00000000", "N"});
    insertHeader({"2023", 0, "00000000", "N"});
    open();
    EXPECT_FALSE(copy()->isEnabled());
    EXPECT_FALSE(source()->isEnabled());
    QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
    EXPECT_EQ(copy()->text(), QStringLiteral("Copiar los sujetos informados del período"));
    EXPECT_TRUE(copy()->isEnabled());
    EXPECT_FALSE(copy()->isChecked());
    // The latest year comes first, the reverse of the grid. 2022 is offered although it has no
    // movements.
    EXPECT_EQ(sources(), (QStringList{"2024", "2023", "2022"}));
    EXPECT_FALSE(source()->isEnabled());
    copy()->setChecked(true);
    EXPECT_TRUE(source()->isEnabled());
    QTest::keyClicks(year(), QStringLiteral("2025"));
    sequence()->setCurrentIndex(0);
    test::GuardoFoto(*window, "period-copy.png");
    // A filing without movements informs no agents.
    movements()->setChecked(false);
    // Unticking the movements also unticks the copy, so a copy chosen before cannot remain behind
    // a disabled box.
    EXPECT_FALSE(copy()->isEnabled());
    EXPECT_FALSE(copy()->isChecked());
    EXPECT_FALSE(source()->isEnabled());
    movements()->setChecked(true);
    EXPECT_TRUE(copy()->isEnabled());
    QTest::mouseClick(button("BtnNo"), Qt::LeftButton);
    EXPECT_FALSE(copy()->isEnabled());
    // The list is emptied when the adding ends.
    EXPECT_EQ(source()->count(), 0);
}

TEST_F(PeriodCopyTest, ANewYearTakesTheAgentsOfTheChosenYearWithoutTheirCommissions) {
    insertHeader({"2023", 0, "00000000", "N"});
    insertHeader({"2024", 0, "20250301", "N"});
    insertAgent(QStringLiteral("2024"));
    // A commission of the agent in the source year, which must have no counterpart in 2025.
    test::InsertoComision(QStringLiteral("2024"), QStringLiteral("20500000059"),
                          QStringLiteral("05"), 7, 99.5);
    open();

    // 2024 is chosen by name. The new year is a period of its own, with sequence 0 and not
    // generated, whatever its source has.
    acceptWithCopy(QStringLiteral("2025"), QStringLiteral("2024"));

    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Sujetos informados copiados del período 2024: 1.")});
    EXPECT_EQ(headers(),
              (QStringList{"2023/0/00000000/N", "2024/0/20250301/N", "2025/0/00000000/N"}));
    EXPECT_EQ(count(QStringLiteral("Obligados"),
                    QStringLiteral("Periodo = '2025' AND Calle = 'SAN MARTIN'")),
              1);
    EXPECT_EQ(count(QStringLiteral("Comisiones"), QStringLiteral("Periodo = '2025'")), 0);
    // The progress of the copy reaches the status texts as "done de total"; with one agent that is
    // "1 de 1".
    EXPECT_TRUE(
        boxes.statusTexts().contains(QStringLiteral("Revisando los sujetos informados: 1 de 1")));
    EXPECT_FALSE(boxes.busy());
    EXPECT_EQ(session().PeriodYear, QStringLiteral("2025"));
    EXPECT_TRUE(shown("BtnAgregar"));
    // The choice to copy does not carry over to the next period added.
    EXPECT_FALSE(copy()->isChecked());
}

TEST_F(PeriodCopyTest, AgentsWithErrorsAreListedAndNothingIsStoredOrLost) {
    insertHeader({"2024", 0, "20250301", "N"});
    // The null street is the one error, so the list must have a single row.
    insertAgent(QStringLiteral("2024"), QString());
    open();
    // Taken after the window has loaded, so that only the refused attempt lies between the two
    // snapshots.
    const QStringList before = test::DatosGuardados();

    QString caption;
    QString heading;
    // The title and the heading are copied out while the viewer is open and compared after it is
    // done.
    ASSERT_TRUE(
        test::conVisor([&] { acceptWithCopy(QStringLiteral("2025"), QStringLiteral("2024")); },
                       [&](FrmListado& viewer) {
                           caption = viewer.windowTitle();
                           heading = viewer.pTituloReporte;
                       }));

    EXPECT_EQ(caption, QStringLiteral("Listado de errores de la copia de sujetos informados"));
    EXPECT_EQ(heading, QStringLiteral("Reporte de ERRORES detectados en los sujetos informados "
                                      "del período 2024 (registro: la CUIT del agente)"));
    EXPECT_EQ(boxes.boxes().first().text,
              QStringLiteral("Los sujetos informados del período 2024 tienen errores: no se "
                             "copió ninguno ni se agregó el período."));
    // The record number is the CUIT of the agent, as the heading of the listing says.
    EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT CAST(NREG_ERR AS INTEGER), DESC_ERR FROM "
                                           "tblErrores")),
              QStringList{QStringLiteral("20500000059 EL CAMPO CALLE  DEBE SER INFORMADO")});
    // The snapshot does not count the row just read from tblErrores: the listing is written
    // although nothing of the period is.
    EXPECT_EQ(test::DatosGuardados(), before);
    // Still adding, with what was typed: the copy can be unticked and the year accepted.
    EXPECT_TRUE(shown("BtnSi"));
    EXPECT_EQ(year()->text(), QStringLiteral("2025"));
    EXPECT_TRUE(copy()->isChecked());
    // The field the window gives the keys to once the listing is closed.
    ASSERT_NE(window->focusWidget(), nullptr);
    // Asked of the window and not through focusName(), because a window remembers its focused
    // child even while it is not the active one.
    EXPECT_EQ(window->focusWidget()->objectName(), QStringLiteral("cmbPeriodoOrigen"));
    EXPECT_TRUE(session().PeriodYear.isEmpty());

    boxes.clear();
    // The year and the sequence are still in their fields, so unticking the copy is enough for the
    // period to be accepted, without agents.
    copy()->setChecked(false);
    QTest::mouseClick(button("BtnSi"), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(headers().last(), QStringLiteral("2025/0/00000000/N"));
}

TEST_F(PeriodCopyTest, ACopyIntoAYearThatHasAgentsIsRefusedBeforeAnyCheck) {
    // 2024 has been generated, so rectification 1 would be accepted by itself: the refusal comes
    // from the copy.
    insertHeader({"2024", 0, "20250301", "N"});
    insertAgent(QStringLiteral("2024"));
    open();
    chooseRow(0);
    const QStringList before = test::DatosGuardados();
    boxes.clear();

    // A rectification of 2024 is a new period of a year whose agents are there already.
    QTest::mouseClick(button("BtnAgregar"), Qt::LeftButton);
    QTest::keyClicks(year(), QStringLiteral("2024"));
    sequence()->setCurrentIndex(1);
    // No source is picked, because 2024 is the only year offered. Source and destination are then
    // the same year, which is what the message objects to.
    copy()->setChecked(true);
    QTest::mouseClick(button("BtnSi"), Qt::LeftButton);

    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Los sujetos informados se copian de otro "
                                                        "período.")});
    // The header has not moved to sequence 1 either: the refused copy holds back the rectification
    // too.
    EXPECT_EQ(test::DatosGuardados(), before);
    EXPECT_TRUE(shown("BtnSi"));
}
