/*
 * Drives the window that lists one agent's commissions with simulated keys and clicks, then
 * compares three things: what the widgets show, what the Comisiones table holds and which messages
 * were recorded. The fixture chooses period 2024 in the session before a test body runs. A test
 * seeds its rows through SubjectCommissions first and opens the window afterwards, so that the
 * opening load finds them. Entry runs from BtnAgregar or BtnModificar through the fields to BtnSi
 * or BtnNo, and the buttons on view tell which mode the window is in. Some tests drop a table or
 * change the regional separators at a chosen moment, and the order of those steps decides which
 * part of the window meets the change.
 */
#include "entry/ui/frmComisiones.h"

#include "data/Connections.h"
#include "entry/Comisiones.h"
#include "platform/Clock.h"
#include "session/SessionContext.h"
#include "support/CajaActiva.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"
#include "support/VentanaCargaTest.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace sorteval;

namespace {

// Agente is the agent whose window gets opened. As a number it sorts before OtroAgente, so its
// rows come first in what filas() returns.
const QString Agente = QStringLiteral("20123456786");
const QString OtroAgente = QStringLiteral("27234567891");
// The add test and the modify test expect this same refusal, compared whole with the recorded
// text.
const QString Duplicada =
    QStringLiteral("El Código del Juego ya ha sido informado para el Mes de Pago.");

// Each stored row of the period as "agent month game amount", in grid order.
QStringList filas() {
    // The period comes from the session at the moment of the call, and no agent is named, so a row
    // written to or deleted from another agent shows up too. Values come out as stored, not as
    // shown: game 1 and amount 1234.5 here are 001 and 1234.50 in the grid.
    return test::FilasDe(QStringLiteral("Select Cast(NumeroDocumento As Integer), MesPago, "
                                        "CodigoJuego, Importe From Comisiones Where ") +
                         session().PeriodFilter +
                         QStringLiteral(" Order By NumeroDocumento, MesPago, CodigoJuego"));
}

// The window is held by the inherited member ventana, which is empty until a test calls abro() or
// builds the window itself. Helpers that look up controls therefore need it opened first.
class VentanaComisionesTest : public test::VentanaCargaTest<frmComisiones> {
protected:
    // The window's heading and the filter in filas() both depend on the period chosen here, so it
    // has to be set before anything is seeded or opened.
    void SetUp() override { test::EligoPeriodo(QStringLiteral("2024")); }

    // Amounts are text written with the session's decimal separator, which is why the test of
    // totals builds its amount from the separator of the case. Seeding before changing the
    // separators would store under the old ones.
    void siembro(const QString& ndoc, const QString& mes, const QString& juego,
                 const QString& importe) {
        // A row the store refuses stops here, at its cause, rather than later as a puzzling
        // difference in the grid. The assertion leaves this helper alone; the calling test goes
        // on.
        ASSERT_EQ(SubjectCommissions(ndoc).add({mes, juego, importe}).result,
                  SubjectCommissions::Result::Stored);
    }

    void abro(const QString& ndoc) {
        // The title and the agent are handed over before prepareWindow(), and the window is shown
        // last. The import test, which cannot use this helper, keeps the same order.
        ventana = std::make_unique<frmComisiones>();
        ventana->pTitulo = QStringLiteral("Detalle de las Comisiones Abonadas");
        ventana->pNDOC = ndoc;
        ventana->prepareWindow();
        ventana->show();
        // Until the window is active Qt reports no focus widget, so enfocado() and the keys sent
        // to the focused control would have nothing to work on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    }

    // From the keyboard alone, in the window's focus order, ending on the accept button.
    void escriboFila(const QString& mes, const QString& juego, const QString& importe) {
        // The focus is checked before typing, so a changed tab order fails at the field concerned
        // instead of sending text to the wrong one. tecleo() also leaves the field, which is how
        // the next check finds the focus moved on.
        ASSERT_EQ(enfocado(), QStringLiteral("txtMes"));
        tecleo(mes);

        ASSERT_EQ(enfocado(), QStringLiteral("txtJuego"));
        tecleo(juego);
        ASSERT_EQ(enfocado(), QStringLiteral("cmbJuegos"));
        // The list already follows the code typed before it, so it is passed with Tab and no
        // choice is made in it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(enfocado(), QStringLiteral("txtImporte"));
        tecleo(importe);
        ASSERT_EQ(enfocado(), QStringLiteral("BtnSi"));
        // Space presses the focused button. Whether the row was stored or refused is left for the
        // caller to find out from the recorder, the grid or the table.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
};

} // namespace

// Opens an agent that has no rows and checks the frame, the heading, the buttons, the column
// titles and the ways of closing.
TEST_F(VentanaComisionesTest, OpensOnTheAgentWithCaptionsHeadersAndBrowseButtons) {
    // The one row in the table belongs to the other agent, so the empty grid checked below proves
    // that the window filters by agent and not just by period.
    siembro(OtroAgente, QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("5"));
    abro(Agente);
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Detalle de las Comisiones Abonadas"));
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("Frame1"))->title(),
              QStringLiteral("CUIT del Informado: 20-12345678-6"));
    // While browsing the whole frame is disabled; its fields are a view of the current row until
    // Agregar or Modificar opens them.
    EXPECT_FALSE(control(QStringLiteral("Frame1"))->isEnabled());
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblInformante"))->text(),
              QStringLiteral("30-71234567-1 LOTERIAS Y APUESTAS DEL P - Período: 2024"));
    EXPECT_FALSE(ventana->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(grilla().isEmpty());
    // With no row to act on, the buttons for modifying and deleting are left out.
    // AddsFromTheKeyboardFormattingMonthAndGame shows the full set of six once rows exist.
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("BtnAgregar"), QStringLiteral("btnImportar"),
                                        QStringLiteral("BtnSale")}));
    // No import window handed in: its button is placed but greyed.
    EXPECT_TRUE(control(QStringLiteral("btnImportar"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("btnImportar"))->isEnabled());

    const QAbstractItemModel* model = control<QTableView>(QStringLiteral("Planilla"))->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(
        headers,
        (QStringList{QStringLiteral("CUIT del Informado"), QStringLiteral("Mes de Pago"),
                     QStringLiteral("Código de Juego"), QStringLiteral("Importe Comisiones")}));
    auto* combo = control<QComboBox>(QStringLiteral("cmbJuegos"));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("001-QUINIELA"));
    // The list is filled, yet nothing is chosen, because there is no current row whose game it
    // could show.
    EXPECT_EQ(combo->currentIndex(), -1);

    // Escape and the window manager's close leave it open: only BtnSale closes it.
    QTest::keyClick(ventana.get(), Qt::Key_Escape);
    ventana->close();
    EXPECT_TRUE(ventana->isVisible());
    pulso(QStringLiteral("BtnSale"));
    EXPECT_FALSE(ventana->isVisible());
    // BtnSale ends the dialog as accepted. Escape would by Qt's default end it as rejected, so the
    // result also tells which way out was taken.
    EXPECT_EQ(ventana->result(), QDialog::Accepted);
}

// Compares fields and columns with two tables of expectations. The row is seeded as game 12 and
// amount 7.5, so the cells 012 and 7.50 prove the formatting as well.
TEST_F(VentanaComisionesTest, FieldsAndGridFollowTheLayout) {
    siembro(Agente, QStringLiteral("03"), QStringLiteral("12"), QStringLiteral("7.5"));
    abro(Agente);
    QMap<QString, QString> labels;
    // Fields and captions are paired through the label's buddy, the link Qt uses for keyboard
    // shortcuts. A label with no buddy is skipped, and a field with no label yields an empty text
    // that fails the comparison below.
    for (const QLabel* label : control(QStringLiteral("Frame1"))->findChildren<QLabel*>()) {
        if (label->buddy())
            labels[label->buddy()->objectName()] = label->text();
    }
    // Field, its label, its maximum length, its alignment.
    const std::tuple<const char*, const char*, int, Qt::Alignment> fields[] = {
        {"txtMes", "Mes de Pago", 2, Qt::AlignLeft},
        {"txtJuego", "Código de Juego", 3, Qt::AlignLeft},
        {"txtImporte", "Importe Comisiones", 12, Qt::AlignRight},
    };
    for (const auto& [name, label, length, alignment] : fields) {
        auto* box = control<QLineEdit>(QLatin1String(name));
        EXPECT_EQ(labels.value(QLatin1String(name)), QString::fromUtf8(label)) << name;
        EXPECT_EQ(box->maxLength(), length) << name;
        // The mask drops the vertical part of the alignment: AlignLeft combined with AlignVCenter
        // still compares equal to AlignLeft.
        EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, alignment) << name;
    }
    EXPECT_EQ(control(QStringLiteral("cmbJuegos"))->toolTip(),
              QStringLiteral("Seleccione el tipo de comprobante"));

    const std::pair<const char*, Qt::Alignment> columns[] = {
        {"20123456786", Qt::AlignHCenter},
        {"03", Qt::AlignHCenter},
        {"012", Qt::AlignHCenter},
        {"7.50", Qt::AlignRight},
    };
    const QAbstractItemModel* model = control<QTableView>(QStringLiteral("Planilla"))->model();
    // This has to stop the test on a mismatch, since the loop below indexes the array by the
    // model's column number and would read past its end if the grid had gained a column.
    ASSERT_EQ(model->columnCount(), int(std::size(columns)));
    for (int c = 0; c < model->columnCount(); ++c) {
        const QModelIndex cell = model->index(0, c);
        EXPECT_EQ(cell.data().toString(), QLatin1String(columns[c].first));
        // The role's value arrives as a plain number inside a QVariant and is turned back into
        // alignment flags before the mask is applied.
        EXPECT_EQ(Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt()) &
                      Qt::AlignHorizontal_Mask,
                  columns[c].second)
            << c;
    }
    // Browse mode mirrors the row, the game chosen in the list by its code.
    EXPECT_EQ(texto(QStringLiteral("txtJuego")), QStringLiteral("012"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbJuegos"))->currentText(),
              QStringLiteral("012-RASPADITA"));
    EXPECT_EQ(texto(QStringLiteral("txtImporte")), QStringLiteral("7.50"));
}

TEST_F(VentanaComisionesTest, EveryLabelFieldAndHeadingCanBeReadAndTheGridNeedsNoSideScroll) {
    // Nine digits, a separator and two decimals make twelve characters, the full length txtImporte
    // accepts, so the amount column is tested with its widest content.
    siembro(Agente, QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("123456789.12"));
    abro(Agente);
    comprueboQueTodoSeLee();
    auto* grid = control<QTableView>(QStringLiteral("Planilla"));
    // A scroll bar whose maximum is 0 has nowhere to go, which means that all the columns fit in
    // the width of the grid.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

// Types a whole row without the mouse and follows it from the raw keys to the formatted field, the
// stored value and the grid.
TEST_F(VentanaComisionesTest, AddsFromTheKeyboardFormattingMonthAndGame) {
    // Month 09 is there so that the added month 07 has to sort in front of an existing row; the
    // new row being current is then different from the selection simply staying on the old row.
    siembro(Agente, QStringLiteral("09"), QStringLiteral("1"), QStringLiteral("5"));
    abro(Agente);
    pulso(QStringLiteral("BtnAgregar"));
    ASSERT_EQ(enfocado(), QStringLiteral("txtMes"));
    // Two fields are left in turn: 7 goes into the month, and 1 into the game, where leaving turns
    // it into 001 and chooses the matching entry in the list.
    tecleo(QStringLiteral("7"));
    tecleo(QStringLiteral("1"));
    EXPECT_EQ(texto(QStringLiteral("txtJuego")), QStringLiteral("001"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbJuegos"))->currentText(),
              QStringLiteral("001-QUINIELA"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    tecleo(QStringLiteral("1234.5"));
    EXPECT_EQ(texto(QStringLiteral("txtImporte")), QStringLiteral("1234.50"));
    // Leaving the amount put the focus on BtnSi, so this key accepts the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    // When this fails, the recorded messages are printed joined by a bar, which tells at once what
    // the window refused.
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("20123456786 07 1 1234.5"),
                                    QStringLiteral("20123456786 09 1 5")}));
    EXPECT_EQ(grilla(), (QStringList{QStringLiteral("20123456786 07 001 1234.50"),
                                     QStringLiteral("20123456786 09 001 5.00")}));
    EXPECT_EQ(mostrados(),
              (QStringList{QStringLiteral("BtnAgregar"), QStringLiteral("BtnModificar"),
                           QStringLiteral("BtnEliminar"), QStringLiteral("BtnTodos"),
                           QStringLiteral("btnImportar"), QStringLiteral("BtnSale")}));
    // Browse mode is on the row just added, sorted before the one that was current.
    EXPECT_EQ(control<QTableView>(QStringLiteral("Planilla"))->currentIndex().row(), 0);
    EXPECT_EQ(texto(QStringLiteral("txtMes")), QStringLiteral("07"));
    EXPECT_EQ(texto(QStringLiteral("txtImporte")), QStringLiteral("1234.50"));
}

// Checks the link between code and list in both directions, including a code that is on no entry.
TEST_F(VentanaComisionesTest, GameFieldAndListFollowEachOther) {
    abro(Agente);
    pulso(QStringLiteral("BtnAgregar"));
    auto* juego = control<QLineEdit>(QStringLiteral("txtJuego"));
    auto* combo = control<QComboBox>(QStringLiteral("cmbJuegos"));
    juego->setFocus();
    // The list reacts while the code is being typed, before the field is left: 12 already finds
    // 012.
    QTest::keyClicks(juego, QStringLiteral("12"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("012-RASPADITA"));
    QTest::keyClicks(juego, QStringLiteral("3"));
    // The third digit makes the code 123, which has no entry, so the earlier choice is cleared
    // rather than left standing beside a code it does not match.
    EXPECT_EQ(combo->currentIndex(), -1);
    // From the list back into the code: a key that moves the choice, and leaving the list.
    combo->setFocus();
    // From no choice at all, Down goes to the first entry, 001. The second Down moves to 002.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(juego->text(), QStringLiteral("001"));
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_EQ(juego->text(), QStringLiteral("002"));
    // A letter never reaches the digits-only field.
    juego->setFocus();
    QTest::keyClicks(juego, QStringLiteral("x"));
    EXPECT_EQ(juego->text(), QStringLiteral("002"));
    // One message for the whole test: neither the unmatched code 123 nor moving through the list
    // raised one, just the letter.
    EXPECT_EQ(recorder.texts(),
              QStringList{QStringLiteral("Este campo permite únicamente el ingreso de números.")});
}

// Runs three refusals through the same window, one wrong field at a time, and checks message,
// focus and mode after each.
TEST_F(VentanaComisionesTest, RefusedFieldsKeepTheModeAndFocusTheField) {
    struct Case {
        QString mes, juego, importe, message, focus;
    };
    const QString mesCampo = QStringLiteral("El campo MES DE PAGO DE COMISIONES");
    const QString importeCampo = QStringLiteral("El campo IMPORTE TOTAL DE COMISIONES");
    // In the first row the month is empty, in the last the amount. The middle row types 9, a
    // digit, and is still refused with the text about numbers, and the focus goes to the list
    // instead of the code box.
    const Case cases[] = {
        {QString(), QStringLiteral("1"), QStringLiteral("1"),
         mesCampo + QStringLiteral(" es inválido"), QStringLiteral("txtMes")},
        {QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("1"),
         QStringLiteral("El campo CODIGO DE JUEGO debe ser completado únicamente con números"),
         QStringLiteral("cmbJuegos")},
        {QStringLiteral("3"), QStringLiteral("1"), QString(),
         importeCampo + QStringLiteral(" no puede ser igual a cero (0)"),
         QStringLiteral("txtImporte")},
    };
    abro(Agente);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The recorder keeps adding up, so it is emptied before a case; otherwise the comparison
        // with a single message would fail from the second one on.
        recorder.clear();
        pulso(QStringLiteral("BtnAgregar"));
        escriboFila(c.mes, c.juego, c.importe);
        EXPECT_EQ(recorder.texts(), QStringList{c.message});
        EXPECT_EQ(enfocado(), c.focus);
        // BtnSi belongs to entry mode, so its being visible shows that the refusal did not drop
        // the user back to browsing.
        EXPECT_TRUE(control(QStringLiteral("BtnSi"))->isVisible());
        // Cancelling returns to browse mode, which the next turn needs in order to press
        // BtnAgregar again.
        pulso(QStringLiteral("BtnNo"));
    }
    EXPECT_TRUE(filas().isEmpty());
}

// A refused month comes back selected, also when the focus returns only as the error box goes:
// the next two keys replace it instead of being dropped at its limit of two.
TEST_F(VentanaComisionesTest, ARefusedMonthComesBackSelectedSoTheNextKeysReplaceIt) {
    abro(Agente);
    // Created before the accept that is going to be refused, so that it is in place when the error
    // box appears; cierro() then lets that box go and gives the focus back.
    test::CajaActiva caja(recorder);
    pulso(QStringLiteral("BtnAgregar"));
    escriboFila(QStringLiteral("13"), QStringLiteral("1"), QStringLiteral("5"));
    ASSERT_EQ(recorder.texts(),
              QStringList{QStringLiteral("El campo MES DE PAGO DE COMISIONES es inválido")});
    caja.cierro(ventana.get());
    auto* mes = control<QLineEdit>(QStringLiteral("txtMes"));
    EXPECT_EQ(enfocado(), QStringLiteral("txtMes"));
    EXPECT_EQ(mes->selectedText(), QStringLiteral("13"));
    // The limit of two is already used up by 13. Without the selection both keys would be lost and
    // the field would still read 13.
    QTest::keyClicks(mes, QStringLiteral("12"));
    EXPECT_EQ(mes->text(), QStringLiteral("12"));
}

TEST_F(VentanaComisionesTest, SameMonthAndGameRefusedForTheAgentButNotAcrossAgents) {
    // The other agent already holds month 07 and game 5, the key about to be typed, so the first
    // pass shows that the key is unique per agent.
    siembro(OtroAgente, QStringLiteral("07"), QStringLiteral("5"), QStringLiteral("9"));
    abro(Agente);
    // The same row is entered twice: the first pass stores it, the second meets it as a duplicate.
    for (int vez = 0; vez < 2; ++vez) {
        pulso(QStringLiteral("BtnAgregar"));
        escriboFila(QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("10"));
    }
    // A list of exactly one message proves that the first pass went through in silence.
    EXPECT_EQ(recorder.texts(), QStringList{Duplicada});
    EXPECT_EQ(enfocado(), QStringLiteral("txtMes"));
    EXPECT_TRUE(control(QStringLiteral("BtnSi"))->isVisible());
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("20123456786 07 5 10"),
                                    QStringLiteral("27234567891 07 5 9")}));
}

// Goes through three modifications: onto another row's key, with the key unchanged, and of a row
// that no longer exists.
TEST_F(VentanaComisionesTest, ModifyRefusesAnotherRowsKeyAndLetsTheAmountChangeAlone) {
    siembro(Agente, QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("100"));
    siembro(Agente, QStringLiteral("02"), QStringLiteral("1"), QStringLiteral("200"));
    abro(Agente);

    eligoFila(1);
    pulso(QStringLiteral("BtnModificar"));
    EXPECT_EQ(texto(QStringLiteral("txtMes")), QStringLiteral("02"));
    // Month 1 is completed to 01 when the field is left, which makes the key that of the first
    // row.
    escriboFila(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("250"));
    EXPECT_EQ(recorder.texts(), QStringList{Duplicada});
    EXPECT_EQ(enfocado(), QStringLiteral("txtMes"));
    pulso(QStringLiteral("BtnNo"));

    recorder.clear();
    eligoFila(1);
    pulso(QStringLiteral("BtnModificar"));
    // Retyping its own key must not count as a duplicate: the row being modified is left out of
    // that check, and just the amount goes from 200 to 250.
    escriboFila(QStringLiteral("02"), QStringLiteral("001"), QStringLiteral("250"));
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("20123456786 01 1 100"),
                                    QStringLiteral("20123456786 02 1 250")}));

    // The row vanished behind the window's back (another window deleted it).
    eligoFila(1);
    pulso(QStringLiteral("BtnModificar"));
    // The row is removed after BtnModificar has loaded it and before the accept, so the window
    // still holds a key the table has lost.
    SubjectCommissions(Agente).remove(QStringLiteral("02"), QStringLiteral("001"));
    escriboFila(QStringLiteral("03"), QStringLiteral("001"), QStringLiteral("300"));
    EXPECT_EQ(recorder.texts(),
              QStringList{
                  QStringLiteral("El Código del Juego no ha sido informado para el Mes de Pago")});
    // Month 03 is not stored: a modification that finds no row is refused and does not turn into
    // an insertion.
    EXPECT_EQ(filas(), QStringList{QStringLiteral("20123456786 01 1 100")});
}

// Follows No, Yes and delete-all over the same rows, checking the table or the grid after each.
TEST_F(VentanaComisionesTest, DeletesOnlyWhatTheAnswerAndTheAgentAllow) {
    siembro(Agente, QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1"));
    siembro(Agente, QStringLiteral("02"), QStringLiteral("5"), QStringLiteral("2"));
    siembro(Agente, QStringLiteral("03"), QStringLiteral("7"), QStringLiteral("3"));
    // The other agent's row has the same month and game as this agent's first one, so a deletion
    // that forgot the agent would be noticed.
    siembro(OtroAgente, QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("4"));
    abro(Agente);

    eligoFila(1);
    // The reply is queued before the click because the question is asked and answered while the
    // click is being handled.
    recorder.scriptReplies({Reply::No});
    pulso(QStringLiteral("BtnEliminar"));
    EXPECT_EQ(recorder.last().text, QStringLiteral("¿Confirma eliminar el registro seleccionado?"));
    EXPECT_EQ(recorder.last().title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(
        filas(),
        (QStringList{QStringLiteral("20123456786 01 1 1"), QStringLiteral("20123456786 02 5 2"),
                     QStringLiteral("20123456786 03 7 3"), QStringLiteral("27234567891 01 1 4")}));

    eligoFila(1);
    recorder.scriptReplies({Reply::Yes});
    pulso(QStringLiteral("BtnEliminar"));
    EXPECT_EQ(grilla(), (QStringList{QStringLiteral("20123456786 01 001 1.00"),
                                     QStringLiteral("20123456786 03 007 3.00")}));

    recorder.scriptReplies({Reply::Yes});
    pulso(QStringLiteral("BtnTodos"));
    EXPECT_EQ(recorder.last().text,
              QStringLiteral("¿Confirma la eliminación de todos los registros?"));
    // Deleting all means all of this agent: the other agent's row of the same period stays.
    EXPECT_EQ(filas(), QStringList{QStringLiteral("27234567891 01 1 4")});
    EXPECT_TRUE(grilla().isEmpty());
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("BtnAgregar"), QStringLiteral("btnImportar"),
                                        QStringLiteral("BtnSale")}));
}

TEST_F(VentanaComisionesTest, DatabaseFailureOnAcceptIsReportedAndBrowseModeReturns) {
    abro(Agente);
    pulso(QStringLiteral("BtnAgregar"));
    // The table goes after the window has loaded and entry has begun, so the error arises in the
    // accept and not in the opening load.
    LocalDatabase().execute(QStringLiteral("Drop Table Comisiones"));
    escriboFila(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("10"));
    // Stops the test when nothing was recorded, as first() must not be called on an empty list.
    ASSERT_FALSE(recorder.boxes().isEmpty());
    EXPECT_EQ(recorder.boxes().first().title, QStringLiteral("ERROR"));
    // The number of the error ends the text with a thousands separator, unlike the loading message
    // in the next test, which writes 3078 without one.
    EXPECT_TRUE(recorder.boxes().first().text.endsWith(QStringLiteral(" (3,078)")))
        << recorder.boxes().first().text.toStdString();
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("BtnAgregar"), QStringLiteral("btnImportar"),
                                        QStringLiteral("BtnSale")}));
}

TEST_F(VentanaComisionesTest, LoadingGoesOnPastAFailingStep) {
    // The list of games lives in another database than the commissions, so dropping it before
    // opening breaks that one step of the load and leaves the rows readable.
    TablesDatabase().execute(QStringLiteral("Drop Table TblJuegos"));
    abro(Agente);
    // Exactly one box means that the later steps ran without an error of their own, and the
    // buttons below show that the window reached browse mode.
    ASSERT_EQ(recorder.boxes().size(), 1);
    EXPECT_TRUE(
        recorder.last().text.startsWith(QStringLiteral("Ocurrió el siguiente error 3078 - ")))
        << recorder.last().text.toStdString();
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbJuegos"))->count(), 0);
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("BtnAgregar"), QStringLiteral("btnImportar"),
                                        QStringLiteral("BtnSale")}));
}

TEST_F(VentanaComisionesTest, AmountFollowsACommaDecimalSeparator) {
    // The locale and the two session separators are set together and before opening, since
    // formatting and parsing must agree on the comma.
    installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    session().DecimalSeparator = QStringLiteral(",");
    session().ThousandsSeparator = QStringLiteral(".");
    abro(Agente);
    pulso(QStringLiteral("BtnAgregar"));
    // The amount is typed with a point although the separator is a comma. The point counts as the
    // decimal key, so 1234,50 is stored as 1234.5 and not as 12345.
    escriboFila(QStringLiteral("12"), QStringLiteral("101"), QStringLiteral("1234.5"));
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(filas(), QStringList{QStringLiteral("20123456786 12 101 1234.5")});
    EXPECT_EQ(grilla(), QStringList{QStringLiteral("20123456786 12 101 1234,50")});
}

// An amount typed with its thousands ("1.234,56") keeps only 1,23: every key the filter refuses
// beeps and says why in the status line, which names the informant again once the box is left.
TEST_F(VentanaComisionesTest, EveryAmountKeyTheFilterRefusesSaysWhy) {
    installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    session().DecimalSeparator = QStringLiteral(",");
    session().ThousandsSeparator = QStringLiteral(".");
    const QString decimales = QStringLiteral("El importe admite 2 decimales; el punto y la coma "
                                             "escriben el separador decimal, no escriba el de los "
                                             "miles.");
    const QString separador = QStringLiteral("El importe ya tiene su separador decimal; el punto y "
                                             "la coma escriben el separador decimal, no escriba el "
                                             "de los miles.");
    struct Case {
        QString typed, shown;
        QStringList hints;
    };
    // In 1.234,56 the point writes the comma, 2 and 3 fill the two decimals, 4 is refused for the
    // decimals, the typed comma because a separator is there, then 5 and 6 for the decimals again:
    // 1,23 and four hints. In the second case the tenth digit exceeds the nine whole ones, in the
    // third the letter is refused.
    const Case cases[] = {
        {QStringLiteral("1.234,56"),
         QStringLiteral("1,23"),
         {decimales, separador, decimales, decimales}},
        {QStringLiteral("1234567890"),
         QStringLiteral("123456789"),
         {QStringLiteral("El importe admite hasta 9 cifras enteras.")}},
        {QStringLiteral("12a"),
         QStringLiteral("12"),
         {QStringLiteral("El importe admite únicamente números y un separador decimal.")}},
    };
    abro(Agente);
    pulso(QStringLiteral("BtnAgregar"));
    auto* importe = control<QLineEdit>(QStringLiteral("txtImporte"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        importe->setFocus(Qt::TabFocusReason);
        importe->clear();
        // Counted after the focus has entered the box, so that mid() below returns just the texts
        // caused by the keys typed.
        const qsizetype before = recorder.statusTexts().size();
        QTest::keyClicks(importe, c.typed);
        EXPECT_EQ(importe->text(), c.shown);
        EXPECT_EQ(recorder.statusTexts().mid(before), c.hints);
        QTest::keyClick(importe, Qt::Key_Tab);
        EXPECT_FALSE(c.hints.contains(recorder.statusTexts().last()));
    }
    EXPECT_TRUE(recorder.boxes().isEmpty());
}

// Control+Enter accepts from the field the user is in, after that field's leaving rules;
// Escape cancels an add and does nothing while browsing.
TEST_F(VentanaComisionesTest, ControlEnterAcceptsAndEscapeCancels) {
    abro(Agente);
    pulso(QStringLiteral("BtnAgregar"));
    // Typing the month leaves something unsaved in the fields, so the cancel has a row to throw
    // away.
    tecleo(QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("BtnAgregar"), QStringLiteral("btnImportar"),
                                        QStringLiteral("BtnSale")}));
    EXPECT_TRUE(filas().isEmpty());
    // The same key again, now in browse mode, where the dialog must neither close nor change.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(ventana->isVisible());

    pulso(QStringLiteral("BtnAgregar"));
    tecleo(QStringLiteral("7"));
    tecleo(QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Sent as bare keys and not through tecleo(), which would leave the field: the shortcut has to
    // be pressed with the cursor still in the amount.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    ASSERT_EQ(enfocado(), QStringLiteral("txtImporte"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    // Lets anything the accept has posted to the event loop run before the table is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(filas(), QStringList{QStringLiteral("20123456786 07 1 12")});
}

// Under the grid the agent's total, grouped as the grid shows each amount, kept current; both
// follow the regional separators. Also the README's picture of the window.
TEST_F(VentanaComisionesTest, AmountsAreGroupedAndTheAgentsTotalFollowsEveryChange) {
    struct Regional {
        QLocale locale;
        const char* decimal;
        const char* thousands;
        const char* shownAmount;
        const char* totalAfterAdd;
    };
    // The seeded 1234.5 and an added 10 make 1244.5, which the two cases write with opposite
    // separators.
    const Regional cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), ".", ",", "1,234.50",
         "Total del agente: 1,244.50"},
        {QLocale(QLocale::Spanish, QLocale::Argentina), ",", ".", "1.234,50",
         "Total del agente: 1.244,50"},
    };
    for (const Regional& c : cases) {
        SCOPED_TRACE(c.decimal);
        // The previous case leaves the other agent's row behind, as BtnTodos deletes one agent's
        // rows. Without this cleaning, seeding that row again would be refused as a duplicate.
        LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones"));
        installRegionalLocale(c.locale);
        session().DecimalSeparator = QLatin1String(c.decimal);
        session().ThousandsSeparator = QLatin1String(c.thousands);
        siembro(Agente, QStringLiteral("01"), QStringLiteral("1"),
                QStringLiteral("1234") + QLatin1String(c.decimal) + QStringLiteral("5"));
        // This 99 must stay out of the figure: a total over the whole period would read 1,333.50
        // instead of 1,234.50.
        siembro(OtroAgente, QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("99"));
        abro(Agente);
        auto* grid = control<QTableView>(QStringLiteral("Planilla"));
        // The model's own text has no grouping, so the grouped form has to be asked of the
        // delegate that draws column 3.
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(3));
        ASSERT_NE(delegate, nullptr);
        EXPECT_EQ(delegate->displayText(grid->model()->index(0, 3).data(), c.locale),
                  QLatin1String(c.shownAmount));
        EXPECT_EQ(totales(), QStringLiteral("Total del agente: ") + QLatin1String(c.shownAmount));
        EXPECT_TRUE(control(QStringLiteral("lblTotales"))->isVisible());
        pulso(QStringLiteral("BtnAgregar"));
        escriboFila(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("10"));
        EXPECT_EQ(totales(), QLatin1String(c.totalAfterAdd));
        // c is a reference into the array, so comparing addresses picks out the first case and the
        // picture is taken once.
        if (&c == &cases[0])
            test::GuardoFoto(*ventana, "commissions-window.png");
        recorder.scriptReplies({Reply::Yes});
        pulso(QStringLiteral("BtnTodos"));
        EXPECT_EQ(totales(), QStringLiteral("Total del agente: 0") + QLatin1String(c.decimal) +
                                 QStringLiteral("00"));
        // The window is destroyed before the next case installs other separators, so no window
        // formatted for the old ones lives on.
        ventana.reset();
    }
}

TEST_F(VentanaComisionesTest, ImportButtonOpensTheImportOfCommissionsAndShowsItsRowsAfter) {
    // Built by hand rather than with abro(), because the opener has to be set before
    // prepareWindow(); a window without one shows its import button greyed.
    ventana = std::make_unique<frmComisiones>();
    ventana->pNDOC = Agente;
    QStringList abiertas;
    // Stands in for the import window: it notes the type it was asked for, checks its parent and
    // stores a row, as an import would while it is open.
    ventana->setImportOpener([&](QWidget* sobre, const QString& tipo, const QString&) {
        abiertas << tipo;
        EXPECT_EQ(sobre, ventana.get());
        siembro(Agente, QStringLiteral("02"), QStringLiteral("1"), QStringLiteral("5"));
    });
    ventana->prepareWindow();
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    ASSERT_TRUE(control(QStringLiteral("btnImportar"))->isEnabled());
    pulso(QStringLiteral("btnImportar"));
    EXPECT_EQ(abiertas, QStringList{QStringLiteral("3")});
    // The row was written behind the grid, so seeing it proves that the window reads its rows
    // again when the opener returns.
    EXPECT_EQ(grilla().size(), 1);
}

// The month, game and amount headings sort the agent's rows; the CUIT heading does not.
TEST_F(VentanaComisionesTest, MonthGameAndAmountHeadingsSortTheRows) {
    // The three orders all differ: by month 01, 02, 03; by game 02, 01, 03; by amount 02, 03, 01.
    // A sort on the wrong column cannot pass by chance.
    siembro(Agente, QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("30"));
    siembro(Agente, QStringLiteral("02"), QStringLiteral("1"), QStringLiteral("10"));
    siembro(Agente, QStringLiteral("03"), QStringLiteral("3"), QStringLiteral("20"));
    abro(Agente);
    const QStringList byMonth{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    EXPECT_EQ(grilla(1), byMonth);
    pulsoEncabezado(3);
    EXPECT_EQ(grilla(1),
              (QStringList{QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("01")}));
    // The fields show month 02, the first row of the new order, so sorting also moves the current
    // row.
    EXPECT_EQ(texto(QStringLiteral("txtMes")), QStringLiteral("02"));
    pulsoEncabezado(3);
    EXPECT_EQ(grilla(1),
              (QStringList{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("02")}));
    pulsoEncabezado(2);
    EXPECT_EQ(grilla(2),
              (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
    pulsoEncabezado(0);
    // Game 001 is still first after the click on the CUIT heading. A return to month order would
    // put game 002 there.
    EXPECT_EQ(grilla(2).first(), QStringLiteral("001"));
    pulsoEncabezado(1);
    EXPECT_EQ(grilla(1), byMonth);
    pulsoEncabezado(1);
    EXPECT_EQ(grilla(1),
              (QStringList{QStringLiteral("03"), QStringLiteral("02"), QStringLiteral("01")}));
}
