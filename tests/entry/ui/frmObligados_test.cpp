/*
 * Drives the window that keeps the agents of a period, from the empty period to lists longer than
 * one read of the grid, and checks widgets, stored rows and recorded messages. The fixture sets
 * period 2024, seeds agents through PeriodSubjects or in bulk by SQL, then shows the window, which
 * takes the period from the session. Changes go from a browse button through the fields to BtnSi,
 * where checks may refuse them and keep the entry open. Commissions hang on an agent's CUIT within
 * a period, so tests that modify or delete agents also read the Comisiones table, usually with a
 * 2023 row that must stay. Searching, sorting and the figures under the grid are tested on the
 * same window.
 */
#include "entry/ui/frmObligados.h"

#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/QueryModel.h"
#include "entry/Obligados.h"
#include "entry/ui/ControlCuit.h"
#include "entry/ui/frmComisiones.h"
#include "entry/ui/mdlRutinasUi.h"
#include "platform/Format.h"
#include "session/Messages.h"
#include "session/SessionContext.h"
#include "support/AlPintar.h"
#include "support/CajaActiva.h"
#include "support/ConVentanaModal.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"
#include "support/VentanaCargaTest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <memory>

using namespace sorteval;

namespace {

// As numbers they sort Agente, Nuevo, Otro. The tests rely on it: an agent stored as Nuevo lands
// between the other two.
const QString Agente = QStringLiteral("20123456786");
const QString Otro = QStringLiteral("27234567891");
const QString Nuevo = QStringLiteral("23345678905");
// The buttons on view when the period has agents. An empty period loses four of them: modify,
// delete, delete all and detail.
const QStringList Browse = {QStringLiteral("BtnAgregar"),  QStringLiteral("BtnModificar"),
                            QStringLiteral("BtnEliminar"), QStringLiteral("BtnTodos"),
                            QStringLiteral("btnImportar"), QStringLiteral("btnDetallar"),
                            QStringLiteral("BtnSale")};

// Fills what the tests need for a valid agent and leaves floor, office, sector, tower, block and
// district empty. The postal code begins with B to go with province 01; the window refuses an X
// there.
SubjectEntry agente(const QString& cuit, const QString& nombre) {
    SubjectEntry entry;
    entry.Cuit = cuit;
    entry.Denominacion = nombre;
    entry.Calle = QStringLiteral("CALLE");
    entry.NroPuerta = QStringLiteral("1");
    entry.CodigoPostal = QStringLiteral("B1636ABC");
    entry.Localidad = QStringLiteral("OLIVOS");
    entry.Provincia = QStringLiteral("01");
    return entry;
}

void comision(const QString& anio, const QString& cuit, const QString& mes) {
    // Each row made here has the amount 10, from which the test of the figures under the grid
    // works out its totals.
    test::InsertoComision(anio, cuit, mes, 1, 10);
}

// "year cuit month" of every commission row.
QStringList comisiones() {
    // The number is stored without text form, so the format pads it to the eleven digits of a
    // CUIT. No period or agent is filtered, which lets a test see rows that should have been left
    // alone.
    return test::FilasDe(QStringLiteral(
        "SELECT Periodo, Format(NumeroDocumento, '00000000000'), MesPago FROM Comisiones "
        "ORDER BY Periodo, NumeroDocumento, MesPago"));
}

// Adds the helpers for agents to the shared window fixture. A test seeds first, then calls abro();
// the test of the first painting builds the window itself.
class VentanaObligadosTest : public test::VentanaCargaTest<frmObligados> {
protected:
    void SetUp() override { test::EligoPeriodo(QStringLiteral("2024")); }

    void siembro(const QString& cuit, const QString& nombre) {
        // The store puts the name in capitals, so a row seeded as Gomez is expected as GOMEZ in
        // grid and table.
        ASSERT_EQ(PeriodSubjects().add(agente(cuit, nombre)).result,
                  PeriodSubjects::Result::Stored);
    }

    // More agents than the grid reads at once, written straight to the table in CUIT order:
    // the i-th is at row i.
    static void siembroMuchos(int cuantos) {
        // One transaction holds all the inserts. It has to be committed explicitly at the end,
        // before the window reads the table.
        Transaction unidad(LocalDatabase());
        for (int i = 0; i < cuantos; ++i)
            LocalDatabase().execute(
                QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, "
                               "Denominacion) VALUES (?, '2024', ?, ?)"),
                {session().InformantCuit, 20000000000.0 + i, QStringLiteral("AGENTE %1").arg(i)});
        unidad.commit();
    }

    // Unlike the commissions window, this one needs nothing handed over before it is shown: the
    // period and the informant come from the session.
    void abro() {
        ventana = std::make_unique<frmObligados>();
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    }

    // Reaches txtCuit as well, seen as a plain line edit; the test of refused fields uses that to
    // treat its fields alike.
    QLineEdit* campo(const QString& name) const { return control<QLineEdit>(name); }
    ControlCuit* cuit() const { return control<ControlCuit>(QStringLiteral("txtCuit")); }
    QComboBox* provincias() const { return control<QComboBox>(QStringLiteral("cmbProvincias")); }
    // A complete agent that passes every check, put straight into the fields.
    void llenoValido() {
        // Texts are set directly, so the rules that run on typing or on leaving a field are not
        // triggered. Sector, tower and block are not touched and keep what they held.
        cuit()->setText(Nuevo);
        const std::pair<const char*, const char*> values[] = {
            {"txtApyn", "NUEVO"},
            {"txtCalle", "CALLE"},
            {"txtNro", "1"},
            {"txtPiso", ""},
            {"txtDpto", ""},
            {"txtCodPos", "B1636ABC"},
            {"txtLocalidad", "OLIVOS"},
            {"txtPartido", "VICENTE LOPEZ"},
        };
        for (const auto& [name, value] : values)
            campo(QLatin1String(name))->setText(QString::fromUtf8(value));
        // The entry is found by its first two characters, so 01 picks 01-BUENOS AIRES.
        SeleccionoCombo(provincias(), QStringLiteral("01"), 2);
    }
};

} // namespace

// Opens a period with no agents and checks the title bar, the heading, the disabled frame and the
// ways out.
TEST_F(VentanaObligadosTest, PeriodWithoutAgentsOffersOnlyAddImportAndExit) {
    abro();
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Carga manual de Sujetos Informados"));
    // The flags are tested one at a time so that a failure names the one still present.
    for (const Qt::WindowType box : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                     Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(ventana->windowFlags() & box) << box;
    EXPECT_TRUE(ventana->isModal());
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblInformante"))->text(),
              QStringLiteral("30-71234567-1 LOTERIAS Y APUESTAS DEL P - Período: 2024"));
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("Frame1"))->title(),
              QStringLiteral("Agente de Lotería"));
    EXPECT_FALSE(control(QStringLiteral("Frame1"))->isEnabled());
    // The buttons that need an agent, among them the one for details, are absent until one exists.
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("BtnAgregar"), QStringLiteral("btnImportar"),
                                        QStringLiteral("BtnSale")}));
    // The import window is not part of the program yet: its button is placed but greyed.
    EXPECT_TRUE(control(QStringLiteral("btnImportar"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("btnImportar"))->isEnabled());
    EXPECT_TRUE(grilla(0).isEmpty());
    EXPECT_TRUE(cuit()->text().isEmpty());
    EXPECT_TRUE(campo(QStringLiteral("txtApyn"))->text().isEmpty());
    EXPECT_EQ(provincias()->itemText(0), QStringLiteral("00-CIUDAD AUTONOMA DE BUENOS AIRES"));
    // The provinces are loaded even though there is no agent, but none is chosen as there is no
    // row to mirror.
    EXPECT_EQ(provincias()->currentIndex(), -1);

    // Escape and the window manager's close leave it open: only BtnSale closes it.
    QTest::keyClick(ventana.get(), Qt::Key_Escape);
    ventana->close();
    EXPECT_TRUE(ventana->isVisible());
    pulso(QStringLiteral("BtnSale"));
    EXPECT_FALSE(ventana->isVisible());
}

// A window manager that draws the boxes anyway (openbox keeps a close box whatever the window
// asks): its close is BtnSale while BtnSale is the way out, and minimising is undone without
// losing the row being typed.
TEST_F(VentanaObligadosTest, AWindowManagersBoxesNeverLoseTheWindow) {
    abro();
    // Imitates a click on a close box that the window manager draws, which the window has to tell
    // apart from a call to close() in the program.
    const auto closeBox = [this] {
        // As the window manager's box sends it: a spontaneous close.
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        // Handed to notify() directly because sendEvent() would clear the spontaneous mark just
        // set, and the window would take it for the program's own close.
        QCoreApplication::instance()->notify(ventana.get(), &close);
        QCoreApplication::processEvents();
    };
    pulso(QStringLiteral("BtnAgregar"));
    // A half-typed row is what is at stake: neither minimising nor the close box may throw it
    // away.
    campo(QStringLiteral("txtApyn"))->setText(QStringLiteral("A MEDIO ESCRIBIR"));
    ventana->setWindowState(Qt::WindowMinimized);
    // The platform answers the minimising and the restoring with events of its own.
    QTest::qWait(100);
    EXPECT_FALSE(ventana->isMinimized());
    EXPECT_EQ(campo(QStringLiteral("txtApyn"))->text(), QStringLiteral("A MEDIO ESCRIBIR"));
    closeBox();
    // While a row is being typed BtnSale is not offered, so the close box does nothing either.
    EXPECT_TRUE(ventana->isVisible());
    pulso(QStringLiteral("BtnNo"));
    // After BtnNo the window is browsing again and the same event now closes it, with the result
    // BtnSale would give.
    closeBox();
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(ventana->result(), QDialog::Accepted);
}

// Compares captions, length limits, headings, alignments and cell texts with two tables of
// expectations, using one seeded agent.
TEST_F(VentanaObligadosTest, FieldsAndGridFollowTheLayout) {
    siembro(Agente, QStringLiteral("Gomez"));
    abro();
    // Field, its label, its maximum length (0: not a text box).
    const std::tuple<const char*, const char*, int> fields[] = {
        {"txtCuit", "CUIT", 0},
        {"txtApyn", "Apellido y Nombre o Denominación", 30},
        {"txtCalle", "Calle", 30},
        {"txtNro", "Nº", 6},
        {"txtPiso", "Piso", 5},
        {"txtDpto", "Ofic/Dpto/Local", 5},
        {"txtSector", "Sector", 5},
        {"txtTorre", "Torre", 5},
        {"txtManzana", "Manzana", 5},
        {"txtCodPos", "Código Postal", 8},
        {"txtLocalidad", "Localidad", 30},
        {"txtPartido", "Partido o Departamento", 50},
        {"cmbProvincias", "Provincia", 0},
    };
    // Maps a field's object name to its caption through the label's buddy. Labels that belong to
    // no field are passed over.
    QMap<QString, QString> labels;
    for (const QLabel* label : control(QStringLiteral("Frame1"))->findChildren<QLabel*>()) {
        if (label->buddy())
            labels[label->buddy()->objectName()] = label->text();
    }
    for (const auto& [name, label, length] : fields) {
        EXPECT_EQ(labels.value(QLatin1String(name)), QString::fromUtf8(label)) << name;
        // The CUIT box and the list of provinces have 0 in the table, so just their captions are
        // compared.
        if (length) {
            EXPECT_EQ(campo(QLatin1String(name))->maxLength(), length) << name;
        }
    }
    EXPECT_EQ(cuit()->toolTip(), QStringLiteral("Completar con la CUIT del Informado"));

    struct Column {
        const char* header;
        Qt::Alignment alignment;
        const char* value;
    };
    const Column columns[] = {
        {"CUIT", Qt::AlignHCenter, "20123456786"},
        {"Apellido y Nombre o Denominación", Qt::AlignLeft, "GOMEZ"},
        {"Calle", Qt::AlignLeft, "CALLE"},
        {"N° de Puerta", Qt::AlignHCenter, "1"},
        {"Piso", Qt::AlignHCenter, ""},
        {"Dpto/Oficina/Local", Qt::AlignHCenter, ""},
        {"Sector", Qt::AlignHCenter, ""},
        {"Torre", Qt::AlignHCenter, ""},
        {"Manzana", Qt::AlignHCenter, ""},
        {"Código Posta", Qt::AlignHCenter, "B1636ABC"},
        {"Localidad", Qt::AlignLeft, "OLIVOS"},
        {"Partido", Qt::AlignLeft, ""},
        {"Provincia", Qt::AlignHCenter, "1"},
    };
    auto* grid = control<QTableView>(QStringLiteral("Planilla"));
    const QAbstractItemModel* model = grid->model();
    // Has to stop the test on a mismatch, because the loop uses the model's column number as an
    // index into the array of expectations.
    ASSERT_EQ(model->columnCount(), int(std::size(columns)));
    for (int c = 0; c < model->columnCount(); ++c) {
        SCOPED_TRACE(columns[c].header);
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(),
                  QString::fromUtf8(columns[c].header));
        const auto alignment =
            Qt::Alignment(model->index(0, c).data(Qt::TextAlignmentRole).toInt());
        // Removes the vertical flag, so that a cell centred vertically still compares equal to its
        // horizontal alignment.
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, columns[c].alignment);
        // The province cell shows the stored number 1, while the list below the grid shows the
        // same province as 01-BUENOS AIRES.
        EXPECT_EQ(model->index(0, c).data().toString(), QString::fromUtf8(columns[c].value));
    }
    // Widths follow the header lengths: the name column is the widest, the floor the narrowest.
    EXPECT_GT(grid->columnWidth(1), grid->columnWidth(11));
    EXPECT_GT(grid->columnWidth(11), grid->columnWidth(0));
    EXPECT_GT(grid->columnWidth(0), grid->columnWidth(4));
    // Browse mode mirrors the selected row.
    EXPECT_EQ(cuit()->text(), Agente);
    EXPECT_EQ(provincias()->currentText(), QStringLiteral("01-BUENOS AIRES"));
}

// Gives each column a different value, so that two fields mixed up in the mapping cannot both
// compare equal.
TEST_F(VentanaObligadosTest, TheSelectedRowShowsEachColumnInItsField) {
    // Everything is stored in lower case. Name, street, postal code, locality and district come
    // back in capitals; the door number and the floor, office, sector, tower and block keep their
    // case.
    ASSERT_EQ(PeriodSubjects()
                  .add({.Cuit = Agente,
                        .Denominacion = QStringLiteral("nombre"),
                        .Calle = QStringLiteral("calle"),
                        .NroPuerta = QStringLiteral("nro"),
                        .Piso = QStringLiteral("piso"),
                        .Dpto = QStringLiteral("dpto"),
                        .Sector = QStringLiteral("sect"),
                        .Torre = QStringLiteral("torre"),
                        .Manzana = QStringLiteral("manz"),
                        .CodigoPostal = QStringLiteral("cp"),
                        .Localidad = QStringLiteral("localidad"),
                        .Partido = QStringLiteral("partido"),
                        .Provincia = QStringLiteral("02")})
                  .result,
              PeriodSubjects::Result::Stored);
    abro();
    eligoFila(0);
    const std::pair<const char*, const char*> shown[] = {
        {"txtApyn", "NOMBRE"},         {"txtCalle", "CALLE"},     {"txtNro", "nro"},
        {"txtPiso", "piso"},           {"txtDpto", "dpto"},       {"txtSector", "sect"},
        {"txtTorre", "torre"},         {"txtManzana", "manz"},    {"txtCodPos", "CP"},
        {"txtLocalidad", "LOCALIDAD"}, {"txtPartido", "PARTIDO"},
    };
    for (const auto& [name, value] : shown)
        EXPECT_EQ(campo(QLatin1String(name))->text(), QLatin1String(value)) << name;
    EXPECT_EQ(cuit()->text(), Agente);
    // The first two characters of the entry are its code, which is enough to tell that province 02
    // was chosen.
    EXPECT_EQ(provincias()->currentText().left(2), QStringLiteral("02"));
}

// Leaves the checking of captions, fields and headings to the shared helper, with one agent in the
// grid so that there is content to be read.
TEST_F(VentanaObligadosTest, EveryLabelFieldAndHeadingCanBeRead) {
    siembro(Agente, QStringLiteral("Gomez"));
    abro();
    comprueboQueTodoSeLee();
}

// Chooses the second agent, changes its street and accepts, without any click.
TEST_F(VentanaObligadosTest, KeyboardAloneChoosesARowAndModifiesIt) {
    siembro(Agente, QStringLiteral("Gomez"));
    siembro(Otro, QStringLiteral("Otra"));
    abro();
    // The grid has the focus as soon as the window opens, so the arrow keys work from the start.
    ASSERT_EQ(enfocado(), QStringLiteral("Planilla"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(cuit()->text(), Otro);
    // Tab leaves the grid for the bar; the disabled fields are passed over.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(enfocado(), QStringLiteral("BtnAgregar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(enfocado(), QStringLiteral("BtnModificar"));
    // Enter presses the focused button as the space bar does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(enfocado(), QStringLiteral("txtCuit"));
    EXPECT_EQ(cuit()->text(), Otro);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The second Tab enters and leaves the name box, which reloads the name known for the CUIT.
    // The agent was seeded through the store, and the accept below passes without a complaint
    // about the name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(enfocado(), QStringLiteral("txtCalle"));
    tecleo(QStringLiteral("nueva"));
    // Typing the street already moved on to the door number. From there ten Tabs pass number,
    // floor, office, sector, tower, block, postal code, locality, district and province, and end
    // on BtnSi.
    for (int field = 0; field < 10; ++field)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(enfocado(), QStringLiteral("BtnSi"));
    // This is the Enter of the numeric keypad, which Qt reports as another key than Return; the
    // button must obey both.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);

    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    // Both agents are read, so a street written to the wrong row would show: the first keeps
    // CALLE.
    EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT Format(NumeroDocumento, '00000000000'), Calle "
                                           "FROM Obligados ORDER BY NumeroDocumento")),
              (QStringList{Agente + QStringLiteral(" CALLE"), Otro + QStringLiteral(" NUEVA")}));
    // The focus returns to the grid after the accept, and the user can choose the next row with
    // the arrows.
    EXPECT_EQ(enfocado(), QStringLiteral("Planilla"));
    EXPECT_EQ(mostrados(), Browse);
}

// Enters a full agent by keyboard, compares box and table, then tries the same CUIT a second time.
TEST_F(VentanaObligadosTest, AddsFromTheKeyboardUpperCasingWhereTheRuleSays) {
    abro();
    pulso(QStringLiteral("BtnAgregar"));
    ASSERT_EQ(enfocado(), QStringLiteral("txtCuit"));
    tecleo(Agente);
    ASSERT_EQ(enfocado(), QStringLiteral("txtApyn"));
    tecleo(QStringLiteral("gómez ñandú"));
    // Accented letters and the ñ have to be capitalised too, not just the plain alphabet.
    EXPECT_EQ(campo(QStringLiteral("txtApyn"))->text(), QStringLiteral("GÓMEZ ÑANDÚ"));
    // Field, typed text, what the box shows once left.
    const std::tuple<const char*, const char*, const char*> fields[] = {
        {"txtCalle", "av. de mayo", "AV. DE MAYO"},
        {"txtNro", "12b", "12b"},
        {"txtPiso", "pb", "pb"},
        {"txtDpto", "of a", "of a"},
        {"txtSector", "s1", "s1"},
        {"txtTorre", "t2", "t2"},
        {"txtManzana", "mz", "mz"},
        {"txtCodPos", "b1636abc", "b1636abc"},
        {"txtLocalidad", "san josé", "SAN JOSÉ"},
        {"txtPartido", "vicente lópez", "VICENTE LÓPEZ"},
    };
    for (const auto& [name, typed, shown] : fields) {
        // The table is also the tab order: leaving one field must lead to the next line of it.
        ASSERT_EQ(enfocado(), QLatin1String(name));
        tecleo(QString::fromUtf8(typed));
        EXPECT_EQ(campo(QLatin1String(name))->text(), QString::fromUtf8(shown)) << name;
    }
    ASSERT_EQ(enfocado(), QStringLiteral("cmbProvincias"));
    // The list searches by the characters typed, so the code is enough to reach its entry.
    QTest::keyClicks(provincias(), QStringLiteral("01"));
    EXPECT_EQ(provincias()->currentText(), QStringLiteral("01-BUENOS AIRES"));
    QTest::keyClick(provincias(), Qt::Key_Tab);
    ASSERT_EQ(enfocado(), QStringLiteral("BtnSi"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    Query q = LocalDatabase().query(QStringLiteral("SELECT * FROM Obligados"));
    ASSERT_TRUE(q.next());
    // The postal code, left in lower case in its box, is stored in capitals. The province loses
    // its leading zero because it is kept as a number.
    const std::pair<const char*, const char*> stored[] = {
        {"Periodo", "2024"},
        {"Denominacion", "GÓMEZ ÑANDÚ"},
        {"Calle", "AV. DE MAYO"},
        {"NroPuerta", "12b"},
        {"Piso", "pb"},
        {"Dpto", "of a"},
        {"Sector", "s1"},
        {"Torre", "t2"},
        {"Manzana", "mz"},
        {"CodigoPostal", "B1636ABC"},
        {"Localidad", "SAN JOSÉ"},
        {"Partido", "VICENTE LÓPEZ"},
        {"Provincia", "1"},
    };
    for (const auto& [field, value] : stored)
        EXPECT_EQ(q.value(QLatin1String(field)).toString(), QString::fromUtf8(value)) << field;
    // Compared as whole numbers, since the text form of a large floating value may come out in
    // exponent notation.
    EXPECT_EQ(qint64(q.value(QStringLiteral("NumeroDocumento")).toDouble()), Agente.toLongLong());
    // One row and no more: the accept did not write twice.
    EXPECT_FALSE(q.next());
    // Storing an agent also records its name under the CUIT, which is where the name box later
    // gets it from.
    EXPECT_EQ(dataServices().getInformados(Agente), QStringLiteral("GÓMEZ ÑANDÚ"));
    EXPECT_EQ(grilla(0), QStringList{Agente});
    EXPECT_EQ(mostrados(), Browse);

    // The same CUIT again: refused, still adding, focus on the CUIT.
    pulso(QStringLiteral("BtnAgregar"));
    // All other fields are filled with valid values first, so that the repeated CUIT is the one
    // thing left to refuse.
    llenoValido();
    cuit()->setText(Agente);
    pulso(QStringLiteral("BtnSi"));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Sujeto Duplicado.")});
    EXPECT_EQ(recorder.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(enfocado(), QStringLiteral("txtCuit"));
    EXPECT_TRUE(control(QStringLiteral("BtnSi"))->isVisible());
    // The table still has the first row alone, with its own name and not NUEVO.
    EXPECT_EQ(test::ObligadosGrabados(),
              QStringList{QStringLiteral("2024 20123456786 GÓMEZ ÑANDÚ")});
}

// Changes an agent's CUIT, first to one that is taken and then to a free one, and follows its
// commissions.
TEST_F(VentanaObligadosTest, ModifyRefusesAnotherAgentsCuitAndMovesCommissionsToANewOne) {
    siembro(Agente, QStringLiteral("Gomez"));
    siembro(Otro, QStringLiteral("Otra"));
    comision(QStringLiteral("2024"), Agente, QStringLiteral("01"));
    comision(QStringLiteral("2024"), Agente, QStringLiteral("02"));
    comision(QStringLiteral("2024"), Otro, QStringLiteral("01"));
    test::EligoPeriodo(QStringLiteral("2023"));
    // A commission of another period under the same CUIT. It must keep the old number, because the
    // change concerns the agent of 2024.
    comision(QStringLiteral("2023"), Agente, QStringLiteral("05"));
    // The period has to be back at 2024 before the window opens, as it reads the agents of the
    // period in the session.
    test::EligoPeriodo(QStringLiteral("2024"));
    abro();

    eligoFila(0);
    pulso(QStringLiteral("BtnModificar"));
    EXPECT_EQ(enfocado(), QStringLiteral("txtCuit"));
    EXPECT_EQ(campo(QStringLiteral("txtApyn"))->text(), QStringLiteral("GOMEZ"));
    cuit()->setText(Otro);
    pulso(QStringLiteral("BtnSi"));
    // A CUIT that is taken has a different text here than in an add, where it is Sujeto Duplicado.
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Sujeto Existente.")});
    EXPECT_EQ(enfocado(), QStringLiteral("txtCuit"));
    EXPECT_TRUE(control(QStringLiteral("BtnSi"))->isVisible());

    recorder.clear();
    // BtnModificar is not pressed again: the refusal left the entry open, and the same one is
    // corrected and accepted.
    cuit()->setText(Nuevo);
    campo(QStringLiteral("txtCalle"))->setText(QStringLiteral("otra calle"));
    pulso(QStringLiteral("BtnSi"));
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    // The old CUIT is gone and the new one sorts before Otro, so the row was changed in place and
    // not added beside the old one.
    EXPECT_EQ(grilla(0), (QStringList{Nuevo, Otro}));
    EXPECT_EQ(comisiones(), (QStringList{QStringLiteral("2023 20123456786 05"),
                                         QStringLiteral("2024 23345678905 01"),
                                         QStringLiteral("2024 23345678905 02"),
                                         QStringLiteral("2024 27234567891 01")}));
    EXPECT_EQ(LocalDatabase()
                  .scalar(QStringLiteral("SELECT Calle FROM Obligados WHERE NumeroDocumento = ?"),
                          {Nuevo.toDouble()})
                  .toString(),
              QStringLiteral("OTRA CALLE"));
    EXPECT_EQ(mostrados(), Browse);
}

// Answers the question with No and then with Yes, and looks at agents and commissions after both.
TEST_F(VentanaObligadosTest, DeleteAsksAndTakesTheAgentsCommissionsOfThePeriod) {
    siembro(Agente, QStringLiteral("Gomez"));
    siembro(Otro, QStringLiteral("Otra"));
    comision(QStringLiteral("2024"), Agente, QStringLiteral("01"));
    comision(QStringLiteral("2024"), Otro, QStringLiteral("01"));
    // The agent also has a commission in 2023, which deleting the agent from 2024 must not take
    // along.
    comision(QStringLiteral("2023"), Agente, QStringLiteral("05"));
    abro();

    eligoFila(0);
    pulso(QStringLiteral("BtnEliminar")); // unscripted: the answer is No
    ASSERT_EQ(recorder.boxes().size(), 1);
    EXPECT_EQ(recorder.last().text,
              QStringLiteral("¿Confirma eliminar el comprobante seleccionado?"));
    EXPECT_EQ(recorder.last().title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(recorder.last().buttons, MessageButtons::YesNo);
    // No is the default answer, so pressing Enter without reading deletes nothing.
    EXPECT_EQ(recorder.last().defaultReply, Reply::No);
    EXPECT_EQ(grilla(0), (QStringList{Agente, Otro}));
    EXPECT_EQ(test::ObligadosGrabados(), (QStringList{QStringLiteral("2024 20123456786 GOMEZ"),
                                                      QStringLiteral("2024 27234567891 OTRA")}));

    // The answer is queued before the click, since the question is asked while the click is being
    // handled.
    recorder.scriptReplies({Reply::Yes});
    eligoFila(0);
    pulso(QStringLiteral("BtnEliminar"));
    EXPECT_EQ(grilla(0), QStringList{Otro});
    EXPECT_EQ(test::ObligadosGrabados(), QStringList{QStringLiteral("2024 27234567891 OTRA")});
    // Of the three commissions, the one of this agent in 2024 is gone; the other period and the
    // other agent keep theirs.
    EXPECT_EQ(comisiones(), (QStringList{QStringLiteral("2023 20123456786 05"),
                                         QStringLiteral("2024 27234567891 01")}));
    EXPECT_EQ(mostrados(), Browse);
}

// Empties the period with one answer and checks that agents and commissions go together.
TEST_F(VentanaObligadosTest, DeleteAllEmptiesThePeriodAndLeavesOnlyAdd) {
    siembro(Agente, QStringLiteral("Gomez"));
    siembro(Otro, QStringLiteral("Otra"));
    comision(QStringLiteral("2024"), Agente, QStringLiteral("01"));
    // Belongs to an agent that is about to be deleted, but to another period, so it has to be the
    // one row left.
    comision(QStringLiteral("2023"), Otro, QStringLiteral("05"));
    abro();

    recorder.scriptReplies({Reply::Yes});
    pulso(QStringLiteral("BtnTodos"));
    EXPECT_EQ(recorder.texts(),
              QStringList{QStringLiteral("¿Confirma la eliminación de todos los comprobantes?")});
    EXPECT_TRUE(grilla(0).isEmpty());
    EXPECT_TRUE(test::ObligadosGrabados().isEmpty());
    EXPECT_EQ(comisiones(), QStringList{QStringLiteral("2023 27234567891 05")});
    // The window is back to the buttons of an empty period, just as it opens when there are no
    // agents.
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("BtnAgregar"), QStringLiteral("btnImportar"),
                                        QStringLiteral("BtnSale")}));
}

// Breaks one field of a valid agent at a time and expects one message and the focus on that field;
// then checks the order in which the checks run.
TEST_F(VentanaObligadosTest, EachFailingCheckNamesItsFieldAndKeepsTheMode) {
    struct Case {
        const char* field; // the field changed from a valid agent
        const char* value;
        const char* province;
        const char* message;
        const char* focus;
    };
    // Three asterisks do not count as a name, nor two blanks as a street. The row with an empty
    // field name changes the province alone. The last one pairs a C postal code with province 00,
    // which passes the postal check, so the filled locality is what gets refused.
    const Case cases[] = {
        {"txtCuit", "", "01",
         "El campo CUIT AGENTE DE LOTERIA debe ser completado únicamente con números", "txtCuit"},
        {"txtApyn", "***", "01",
         "El campo APELLIDO Y NOMBRE o DENOMINACION DEL AGENTE DE LOTERIA debe ser informado",
         "txtApyn"},
        {"txtCalle", "  ", "01", "El campo CALLE  debe ser informado", "txtCalle"},
        {"txtNro", "", "01", "El campo NUMERO DE PUERTA  debe ser informado", "txtNro"},
        {"", "", "", "El campo CODIGO DE PROVINCIA debe ser informado", "cmbProvincias"},
        {"txtCodPos", "X1636ABC", "01", "El Código Postal es erróneo", "txtCodPos"},
        {"txtLocalidad", "", "01", "El campo LOCALIDAD debe ser informado", "txtLocalidad"},
        {"txtCodPos", "C1084ABC", "00",
         "El campo LOCALIDAD no debe ser informado para la provincia indicada", "txtLocalidad"},
    };
    abro();
    // Pressed once for all the cases: a refusal keeps the entry open, and the next case is typed
    // into it.
    pulso(QStringLiteral("BtnAgregar"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        recorder.clear();
        // Restores the valid values, so that the field broken by the previous case does not fail
        // again.
        llenoValido();
        // The CUIT goes through its own class, since QLineEdit::setText() is not virtual and would
        // pass by a version that ControlCuit defines.
        if (QLatin1String(c.field) == QLatin1String("txtCuit"))
            cuit()->setText(QString::fromUtf8(c.value));
        else if (*c.field)
            campo(QLatin1String(c.field))->setText(QString::fromUtf8(c.value));
        // Set last because llenoValido() chooses province 01; an empty code leaves no province
        // chosen.
        SeleccionoCombo(provincias(), QLatin1String(c.province), 2);
        pulso(QStringLiteral("BtnSi"));
        EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(enfocado(), QLatin1String(c.focus));
        EXPECT_TRUE(control(QStringLiteral("BtnSi"))->isVisible());
    }

    // Province 00 takes neither locality nor district; the street is checked before the
    // postal code.
    recorder.clear();
    llenoValido();
    SeleccionoCombo(provincias(), QStringLiteral("00"), 2);
    campo(QStringLiteral("txtCodPos"))->setText(QStringLiteral("C1084ABC"));
    // With the locality emptied, the district that llenoValido() filled in is the next thing
    // province 00 does not admit. The locality is checked first, as the last case above shows with
    // both filled.
    campo(QStringLiteral("txtLocalidad"))->clear();
    pulso(QStringLiteral("BtnSi"));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("El campo PARTIDO O DEPARTAMENTO no "
                                                           "debe ser informado para la provincia "
                                                           "indicada")});
    EXPECT_EQ(enfocado(), QStringLiteral("txtPartido"));
    recorder.clear();
    llenoValido();
    campo(QStringLiteral("txtCalle"))->clear();
    // Street and postal code are both wrong here. The one message about the street shows the
    // order, and that the first failure ends the checks.
    campo(QStringLiteral("txtCodPos"))->clear();
    pulso(QStringLiteral("BtnSi"));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("El campo CALLE  debe ser informado")});
    // After all those attempts nothing may have reached the table.
    EXPECT_TRUE(test::ObligadosGrabados().isEmpty());
}

// The field a check refuses gets the focus back with its text selected, also when the focus
// comes back only as the error box goes: the next keys replace the text instead of being
// dropped at the field's limit.
TEST_F(VentanaObligadosTest, ARefusedFieldComesBackSelectedSoTheNextKeysReplaceIt) {
    struct Case {
        const char* field;
        const char* value;
        const char* postal;
        const char* province;
        const char* typed;
        const char* shown; // the field's text after the keys
    };
    // To get a locality refused, the second case needs a postal code that province 00 accepts. In
    // the third, the digit after 20-12345678 should be 6, as in Agente, so 9 is wrong; the new
    // digits are typed without dashes and the mask adds them.
    const Case cases[] = {
        {"txtCodPos", "X1636ABC", "X1636ABC", "01", "B1636XYZ", "B1636XYZ"},
        {"txtLocalidad", "OLIVOS", "C1084ABC", "00", "X", "X"},
        // A wrong check digit, in the box's mask.
        {"txtCuit", "20-12345678-9", "B1636ABC", "01", "27400000021", "27-40000002-1"},
    };
    abro();
    pulso(QStringLiteral("BtnAgregar"));
    // Put in place before the first accept, so that it is there when the error boxes appear;
    // cierro() closes the box and brings the focus back.
    test::CajaActiva caja(recorder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        recorder.clear();
        llenoValido();
        // The postal code comes first and the tested field second: in the first case both are the
        // same box, and the tested value has to be the one that stays.
        campo(QStringLiteral("txtCodPos"))->setText(QLatin1String(c.postal));
        campo(QLatin1String(c.field))->setText(QLatin1String(c.value));
        // setText() marks a line edit as unmodified, whereas real keys mark it as modified.
        // Setting the mark makes the box look as if the user had typed the value.
        campo(QLatin1String(c.field))->setModified(true); // as typed
        SeleccionoCombo(provincias(), QLatin1String(c.province), 2);
        pulso(QStringLiteral("BtnSi"));
        ASSERT_EQ(recorder.boxes().size(), 1);
        caja.cierro(ventana.get());
        QLineEdit* box = campo(QLatin1String(c.field));
        EXPECT_EQ(enfocado(), QLatin1String(c.field));
        // The whole refused text is selected. A postal code of eight characters fills its box, so
        // without the selection none of the new keys would be taken.
        EXPECT_EQ(box->selectedText(), QLatin1String(c.value));
        QTest::keyClicks(box, QLatin1String(c.typed));
        EXPECT_EQ(box->text(), QLatin1String(c.shown));
    }
}

// Follows the rule that entering the name box loads the name known for the CUIT, for an add and
// for a modification.
TEST_F(VentanaObligadosTest, NameFieldShowsTheKnownNameOnEntryAlsoWhenModifying) {
    dataServices().setInformados(Agente, QStringLiteral("Conocido SA"));
    // An agent stored without a known name, as an import leaves it.
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, "
                                           "NumeroDocumento, Denominacion, Provincia) "
                                           "VALUES (?, '2024', ?, 'IMPORTADO', 1)"),
                            {session().InformantCuit, Otro.toDouble()});
    abro();
    auto* nombre = campo(QStringLiteral("txtApyn"));

    pulso(QStringLiteral("BtnAgregar"));
    tecleo(Agente);
    ASSERT_EQ(enfocado(), QStringLiteral("txtApyn"));
    EXPECT_EQ(nombre->text(), QStringLiteral("CONOCIDO SA"));
    // The selection may come a moment after the focus, so it is waited for instead of being
    // checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return nombre->selectedText() == QStringLiteral("CONOCIDO SA");
    })) << nombre->selectedText().toStdString();
    // A typed name is replaced again on the next entry.
    QTest::keyClicks(nombre, QStringLiteral("otro"));
    QTest::keyClick(nombre, Qt::Key_Tab);
    // Going one field forward and back enters the name box anew, which overwrites what was typed
    // with the known name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(nombre->text(), QStringLiteral("CONOCIDO SA"));
    pulso(QStringLiteral("BtnNo"));

    // Row 0 is the imported agent: the add of the other one was cancelled, so it never reached the
    // grid.
    eligoFila(0);
    pulso(QStringLiteral("BtnModificar"));
    // Opening the modification shows the stored name. It is entering the box, and not the loading
    // of the row, that consults the known names.
    EXPECT_EQ(nombre->text(), QStringLiteral("IMPORTADO"));
    QTest::keyClick(cuit(), Qt::Key_Tab);
    // No name is known for this CUIT, so entering the box empties it, even though the row has a
    // name stored.
    EXPECT_EQ(nombre->text(), QString());
}

// Leaves the CUIT with the mouse, straight to the street, so that the rule for entering the name
// box never runs.
TEST_F(VentanaObligadosTest, LeavingTheCuitFillsOnlyAnEmptyName) {
    dataServices().setInformados(Agente, QStringLiteral("Conocido SA"));
    abro();
    pulso(QStringLiteral("BtnAgregar"));
    auto* nombre = campo(QStringLiteral("txtApyn"));
    auto* calle = campo(QStringLiteral("txtCalle"));

    QTest::keyClicks(cuit(), Agente);
    QTest::mouseClick(calle, Qt::LeftButton);
    ASSERT_EQ(enfocado(), QStringLiteral("txtCalle"));
    // The name box was empty and was not visited, so the text comes from leaving the CUIT.
    EXPECT_EQ(nombre->text(), QStringLiteral("CONOCIDO SA"));

    nombre->setText(QStringLiteral("PROPIO"));
    QTest::mouseClick(cuit(), Qt::LeftButton);
    QTest::mouseClick(calle, Qt::LeftButton);
    // Leaving the CUIT a second time finds a name there and keeps it, unlike entering the name
    // box, which replaces what it holds.
    EXPECT_EQ(nombre->text(), QStringLiteral("PROPIO"));
}

// Opens the commissions of the second agent from its row and checks both windows during and after.
TEST_F(VentanaObligadosTest, DetailOpensTheSelectedAgentsCommissionsAndComesBack) {
    siembro(Agente, QStringLiteral("Gomez"));
    siembro(Otro, QStringLiteral("Otra"));
    comision(QStringLiteral("2024"), Otro, QStringLiteral("03"));
    abro();
    // Kept so that the size after the detail closes can be compared with the one before.
    const QSize size = ventana->size();
    eligoFila(1);

    QString caption, frame;
    // Starts at a value no grid can report, so a second function that never ran cannot pass for an
    // empty grid.
    int rows = -1;
    QSize hidden;
    // The click does not return while the modal window is open, so what has to be looked at inside
    // it goes in the second function. That function must also close the window, or the click would
    // never come back.
    EXPECT_TRUE(test::conVentanaModal<frmComisiones>(
        [&] { pulso(QStringLiteral("btnDetallar")); },
        [&](frmComisiones& detalle) {
            caption = detalle.windowTitle();
            frame = detalle.findChild<QGroupBox*>(QStringLiteral("Frame1"))->title();
            rows = detalle.findChild<QTableView*>(QStringLiteral("Planilla"))->model()->rowCount();
            // Measured from inside the detail, the one moment at which this window is collapsed.
            hidden = ventana->size();
            QTest::mouseClick(detalle.findChild<QToolButton*>(QStringLiteral("BtnSale")),
                              Qt::LeftButton);
        }));

    EXPECT_EQ(caption, QStringLiteral("Detalle de las Comisiones Abonadas"));
    EXPECT_EQ(frame, QStringLiteral("CUIT del Informado: 27-23456789-1 - OTRA"));
    // The single row is the other agent's commission, so the detail was opened for the row chosen.
    EXPECT_EQ(rows, 1);
    // Collapsed while the detail is open (a platform may keep a window at one pixel).
    EXPECT_LE(hidden.width(), 1);
    EXPECT_LE(hidden.height(), 1);
    EXPECT_EQ(ventana->size(), size);
    EXPECT_EQ(mostrados(), Browse);
    // Back on the agent whose commissions were open, not on the first row.
    EXPECT_EQ(control<QTableView>(QStringLiteral("Planilla"))->currentIndex().row(), 1);
    EXPECT_EQ(control<ControlCuit>(QStringLiteral("txtCuit"))->text(), Otro);
}

// After Agregar or Modificar the row stored is current wherever it sorts, so Detallar (Alt+L)
// opens that agent, whose name the commissions window shows beside the CUIT.
TEST_F(VentanaObligadosTest, TheRowStoredIsCurrentAndDetailOpensThatAgent) {
    struct Case {
        const char* what;
        const char* boton;
        QString cuit;
        const char* nombre;
        int fila;
        const char* marco;
    };
    // The list begins with Agente and Otro. Nuevo sorts between them, at row 1. Then row 0 is
    // given 27-99999999-4, which is above Otro, so it ends at row 2 of three.
    const Case cases[] = {
        {"added between two", "BtnAgregar", Nuevo, "NUEVA", 1,
         "CUIT del Informado: 23-34567890-5 - NUEVA"},
        {"first row moved to the end", "BtnModificar", QStringLiteral("27999999994"), "MOVIDA", 2,
         "CUIT del Informado: 27-99999999-4 - MOVIDA"},
    };
    siembro(Agente, QStringLiteral("Gomez"));
    siembro(Otro, QStringLiteral("Otra"));
    abro();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Row 0 is the one the second case modifies. In the first case it makes sure that the
        // selection has to move to reach row 1.
        eligoFila(0);
        pulso(QLatin1String(c.boton));
        // Gives a complete valid agent, of which the next two lines replace the CUIT and the name
        // by those of the case.
        llenoValido();
        cuit()->setText(c.cuit);
        campo(QStringLiteral("txtApyn"))->setText(QLatin1String(c.nombre));
        pulso(QStringLiteral("BtnSi"));
        ASSERT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
        EXPECT_EQ(control<QTableView>(QStringLiteral("Planilla"))->currentIndex().row(), c.fila);
        EXPECT_EQ(cuit()->text(), c.cuit);
        // The detail opened in the previous turn took the activation; the shortcut needs this
        // window active again.
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        QString frame;
        EXPECT_TRUE(test::conVentanaModal<frmComisiones>(
            [&] { QTest::keyClick(ventana.get(), Qt::Key_L, Qt::AltModifier); },
            [&](frmComisiones& detalle) {
                frame = detalle.findChild<QGroupBox*>(QStringLiteral("Frame1"))->title();
                detalle.findChild<QToolButton*>(QStringLiteral("BtnSale"))->click();
            }));
        EXPECT_EQ(frame, QLatin1String(c.marco));
    }
}

// Makes the change of CUIT fail halfway and checks that the agent is not left changed.
TEST_F(VentanaObligadosTest, ADatabaseFailureOnWriteIsShownAndBrowseModeReturns) {
    siembro(Agente, QStringLiteral("Gomez"));
    abro();
    // A change of CUIT also has to move the commissions, so without their table the write fails
    // while the table of agents is intact.
    LocalDatabase().execute(QStringLiteral("DROP TABLE Comisiones"));
    eligoFila(0);
    pulso(QStringLiteral("BtnModificar"));
    cuit()->setText(Nuevo);
    pulso(QStringLiteral("BtnSi"));

    ASSERT_EQ(recorder.boxes().size(), 1);
    EXPECT_EQ(recorder.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(recorder.last().text.endsWith(QStringLiteral(" (3,078)")))
        << recorder.last().text.toStdString();
    EXPECT_EQ(mostrados(), Browse);
    // The grid still has the old CUIT: when the commissions cannot be moved, the agent keeps its
    // number too.
    EXPECT_EQ(grilla(0), QStringList{Agente});
}

// Takes the table away while the grid has rows still to read, and checks that the error is told
// once.
TEST_F(VentanaObligadosTest, ATableGoneUnderTheGridIsShownOnceWhenScrolledTo) {
    // Four batches are more than the first read brings, so there is something left to fetch when
    // the table disappears.
    siembroMuchos(4 * QueryModel::BatchSize);
    abro();
    auto* grid = control<QTableView>(QStringLiteral("Planilla"));
    ASSERT_TRUE(grid->model()->canFetchMore({}));
    const int shown = grid->model()->rowCount();
    LocalDatabase().execute(QStringLiteral("DROP TABLE Obligados"));
    // The second turn asks for more rows after the failure, and must not bring up a second box.
    for (int scroll = 0; scroll < 2; ++scroll) {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }

    ASSERT_EQ(recorder.boxes().size(), 1);
    EXPECT_EQ(recorder.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(recorder.last().text.endsWith(QStringLiteral(" (3,078)")))
        << recorder.last().text.toStdString();
    // The rows already read stay on the screen, and the failed read adds none.
    EXPECT_EQ(grid->model()->rowCount(), shown);
    // After the failure the model says there is nothing more to fetch, which keeps the view from
    // asking again on each scroll.
    EXPECT_FALSE(grid->model()->canFetchMore({}));
    EXPECT_EQ(mostrados(), Browse);
}

// A long period from the keyboard: Ctrl+End reaches its last agent, and writing or cancelling
// there brings the user back to the same agent, or to the one after a deleted one.
TEST_F(VentanaObligadosTest, CtrlEndReachesTheLastAgentAndChangesKeepTheUsersRow) {
    // The five extra rows make the last batch an incomplete one.
    const int agentes = 3 * QueryModel::BatchSize + 5;
    siembroMuchos(agentes);
    abro();
    auto* grid = control<QTableView>(QStringLiteral("Planilla"));
    ASSERT_EQ(enfocado(), QStringLiteral("Planilla"));
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->model()->rowCount(), agentes);
    EXPECT_EQ(grid->currentIndex().row(), agentes - 1);
    // Row i has the CUIT 20000000000 + i, so the last one is known from the number of agents.
    EXPECT_EQ(cuit()->text(), QString::number(20000000000LL + agentes - 1));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_Up);
    // Three rows up from agentes - 1. A row near the end, but not the last, shows that the
    // position is kept and not just the end of the list.
    const int fila = agentes - 4;
    const auto nombre = [grid](int row) { return grid->model()->index(row, 1).data().toString(); };

    pulso(QStringLiteral("BtnModificar"));
    pulso(QStringLiteral("BtnNo"));
    // Cancelling reloads nothing that could move the user: the row is still the one reached with
    // the arrows.
    EXPECT_EQ(grid->currentIndex().row(), fila);

    pulso(QStringLiteral("BtnModificar"));
    llenoValido();
    // The agent keeps its own CUIT and gets another name, so it must stay at the same row.
    cuit()->setText(QString::number(20000000000LL + fila));
    pulso(QStringLiteral("BtnSi"));
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(grid->currentIndex().row(), fila);
    EXPECT_EQ(nombre(fila), QStringLiteral("NUEVO"));
    EXPECT_EQ(texto(QStringLiteral("txtApyn")), QStringLiteral("NUEVO"));

    // Another agent's CUIT is refused in place; a new one sorts the agent last, and the grid
    // follows it there.
    pulso(QStringLiteral("BtnModificar"));
    llenoValido();
    // This number belongs to the agent at row 100, hence the refusal.
    cuit()->setText(QStringLiteral("20000000100"));
    pulso(QStringLiteral("BtnSi"));
    ASSERT_EQ(recorder.texts(), QStringList{QStringLiteral("Sujeto Existente.")});
    // The entry is still open after the refusal. The new number starts with 23 and is above all
    // the seeded ones, which start with 20.
    cuit()->setText(Nuevo);
    pulso(QStringLiteral("BtnSi"));
    EXPECT_EQ(grid->currentIndex().row(), agentes - 1);
    EXPECT_EQ(cuit()->text(), Nuevo);

    recorder.scriptReplies({Reply::Yes});
    pulso(QStringLiteral("BtnEliminar"));
    EXPECT_EQ(grid->model()->rowCount(), agentes - 1);
    EXPECT_EQ(grid->currentIndex().row(), agentes - 2);
    // The deleted agent was the last, with none after it, so the one before becomes current.
    // Having lost the agent that was moved and then deleted, the list ends at row agentes - 2 with
    // the number 20000000000 + agentes - 1.
    EXPECT_EQ(cuit()->text(), QString::number(20000000000LL + agentes - 1));
}

// Drops the table before opening, so the load of the agents fails while the other steps can still
// run.
TEST_F(VentanaObligadosTest, AFailingLoadStepIsShownAndTheWindowStillOpens) {
    LocalDatabase().execute(QStringLiteral("DROP TABLE Obligados"));
    abro();
    ASSERT_FALSE(recorder.boxes().isEmpty());
    EXPECT_TRUE(recorder.boxes().first().text.startsWith(
        QStringLiteral("Ocurrió el siguiente error 3078 - ")))
        << recorder.boxes().first().text.toStdString();
    EXPECT_EQ(recorder.boxes().first().title, QStringLiteral("ERROR"));
    // The busy state has to be ended on the failing path too, or the user would be left with a
    // window that seems to be working.
    EXPECT_FALSE(recorder.busy());
    // The provinces do not depend on the lost table and are all there.
    EXPECT_EQ(provincias()->count(), 24);
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("BtnAgregar"), QStringLiteral("btnImportar"),
                                        QStringLiteral("BtnSale")}));
}

// Under the grid the figures the filing will carry, read again after every change, once the
// rows are on the screen: adding up every commission of the period must not keep the rows
// from showing. Also the README's picture of the window.
TEST_F(VentanaObligadosTest, PeriodFiguresUnderTheGridFollowEveryChangeAfterTheRowsArePainted) {
    siembro(Agente, QStringLiteral("Gomez"));
    siembro(Otro, QStringLiteral("Otra"));
    comision(QStringLiteral("2024"), Agente, QStringLiteral("01"));
    comision(QStringLiteral("2024"), Agente, QStringLiteral("02"));
    comision(QStringLiteral("2024"), Otro, QStringLiteral("01"));
    comision(QStringLiteral("2023"), Otro, QStringLiteral("01"));
    // With the three rows of 10 above, this makes four rows and 1,030.00 for 2024. The 2023 row is
    // left out of both figures.
    test::InsertoComision(QStringLiteral("2024"), Otro, QStringLiteral("03"), 1, 1000);
    // Not opened with abro(), because the hook on painting has to be in place before the window is
    // shown for the first time.
    ventana = std::make_unique<frmObligados>();
    const auto* figures = control<QLabel>(QStringLiteral("lblTotales"));
    auto* grid = control<QTableView>(QStringLiteral("Planilla"));
    QStringList atFirstPaint;
    // The viewport is watched and not the table, since that is the widget a Qt item view paints
    // its rows on.
    test::AlPintar pintado(grid->viewport(), [&] {
        // Later paintings are ignored; the test is about what the user sees first.
        if (atFirstPaint.isEmpty())
            atFirstPaint << figures->text() << grid->model()->index(0, 1).data().toString();
    });
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    // At the first painting the rows are there and the figures are not yet: the label still says
    // that it is calculating.
    EXPECT_EQ(atFirstPaint, (QStringList{QStringLiteral("calculando…"), QStringLiteral("GOMEZ")}));
    EXPECT_EQ(totales(), QStringLiteral("Agentes: 2    Registros de comisiones: 4    "
                                        "Importe total: 1,030.00"));
    EXPECT_TRUE(figures->isVisible());
    test::GuardoFoto(*ventana, "subjects-window.png");
    eligoFila(0);
    recorder.scriptReplies({Reply::Yes});
    pulso(QStringLiteral("BtnEliminar"));
    // Deleting the first agent takes its two rows of 10 along. What is left is 10 and 1000.
    EXPECT_EQ(totales(), QStringLiteral("Agentes: 1    Registros de comisiones: 2    "
                                        "Importe total: 1,010.00"));
}

// Ctrl+F reaches the search box; Enter finds by CUIT with or without dashes or by part of the
// name, beyond the rows read so far, makes the row current and shows it in the fields; again
// finds the next one, round to the first.
TEST_F(VentanaObligadosTest, SearchFindsAnAgentByCuitOrNameAndMakesItCurrent) {
    // Names carry the row number, AGENTE 0 onwards, so the row a search should reach can be read
    // from its text.
    siembroMuchos(3 * QueryModel::BatchSize);
    abro();
    auto* grid = control<QTableView>(QStringLiteral("Planilla"));
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(enfocado(), QStringLiteral("txtBuscar"));
    struct Case {
        const char* typed;
        int row;
    };
    // The search starts after the current row. From 5, agente 70 first matches row 70, and the
    // next time row 700, as AGENTE 170 does not contain it. An empty text moves nothing. From 761,
    // Agente 5 finds nothing further down and goes round to row 5.
    const Case cases[] = {
        {"agente 700", 700},
        {"20-00000012-3", 123},
        {"20000000005", 5},
        {"agente 70", 70},
        {"", 70},
        {"agente 70", 700},
        {"agente 76", 760},
        {"agente 76", 761},
        {"Agente 5", 5},
    };
    auto* box = control<QLineEdit>(QStringLiteral("txtBuscar"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().row(), c.row);
        // Row and CUIT number run in step, so this confirms that the fields follow the row the
        // search chose.
        EXPECT_EQ(cuit()->text(), QString::number(20000000000LL + c.row));
        EXPECT_EQ(texto(QStringLiteral("txtApyn")), QStringLiteral("AGENTE %1").arg(c.row));
    }
    EXPECT_TRUE(recorder.boxes().isEmpty());
    // F3 repeats the last search from the grid: after row 5, the next name containing AGENTE 5 is
    // at row 50.
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(grid->currentIndex().row(), 50);

    box->setText(QStringLiteral("nadie"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(recorder.texts(), QStringList{QStringLiteral("Ninguna fila coincide con «nadie».")});
    // A search without a match tells the user and leaves the current row where it was.
    EXPECT_EQ(grid->currentIndex().row(), 50);
}

// While a row is being typed the search can move nothing: what the user typed stays.
TEST_F(VentanaObligadosTest, SearchWaitsWhileARowIsBeingTyped) {
    siembro(Agente, QStringLiteral("Gomez"));
    siembro(Otro, QStringLiteral("Otra"));
    abro();
    pulso(QStringLiteral("BtnAgregar"));
    // Fills the fields so that a search or a sort that moved the current row would visibly
    // overwrite them.
    llenoValido();
    auto* box = control<QLineEdit>(QStringLiteral("txtBuscar"));
    EXPECT_FALSE(box->isEnabled());
    // The keys go to the focused widget, as a user's would. The search box is disabled, so it
    // cannot take the focus, and the cursor stays in the CUIT.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    pulsoEncabezado(1);
    EXPECT_EQ(enfocado(), QStringLiteral("txtCuit"));
    EXPECT_EQ(cuit()->text(), Nuevo);
    EXPECT_EQ(texto(QStringLiteral("txtApyn")), QStringLiteral("NUEVO"));
    EXPECT_EQ(grilla(1), (QStringList{QStringLiteral("GOMEZ"), QStringLiteral("OTRA")}));
    pulso(QStringLiteral("BtnNo"));
    // The search comes back as soon as the entry is cancelled.
    EXPECT_TRUE(box->isEnabled());
}

// A click on the CUIT, name or province heading sorts by it (names as they are alphabetised),
// again the other way; Ctrl+O on the grid sorts by the current column; other columns keep
// the order. The first row becomes current; changes keep the order chosen.
TEST_F(VentanaObligadosTest, HeadingsAndCtrlOSortTheRowsByCuitNameOrProvince) {
    // By CUIT the names run Zapata, Ñandú, Álvarez, the reverse of their alphabetical order. By
    // plain character codes Zapata would come first, so the expected order also proves that
    // accents are alphabetised.
    siembro(Agente, QStringLiteral("Zapata"));
    siembro(Otro, QStringLiteral("Álvarez"));
    siembro(Nuevo, QStringLiteral("Ñandú"));
    // The other two agents stay in province 1, so this one is last when sorted by province and
    // first the other way round.
    LocalDatabase().execute(
        QStringLiteral("UPDATE Obligados SET Provincia = 3 WHERE NumeroDocumento = ?"),
        {Otro.toDouble()});
    abro();
    auto* grid = control<QTableView>(QStringLiteral("Planilla"));
    const QHeaderView* headings = grid->horizontalHeader();
    EXPECT_EQ(headings->sortIndicatorSection(), 0);
    EXPECT_EQ(grilla(1), (QStringList{QStringLiteral("ZAPATA"), QStringLiteral("ÑANDÚ"),
                                      QStringLiteral("ÁLVAREZ")}));
    pulsoEncabezado(1);
    EXPECT_EQ(grilla(1), (QStringList{QStringLiteral("ÁLVAREZ"), QStringLiteral("ÑANDÚ"),
                                      QStringLiteral("ZAPATA")}));
    EXPECT_EQ(headings->sortIndicatorSection(), 1);
    EXPECT_EQ(headings->sortIndicatorOrder(), Qt::AscendingOrder);
    // Sorting makes the first row current and the fields follow it: Álvarez, whose CUIT is Otro.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(cuit()->text(), Otro);
    pulsoEncabezado(1);
    EXPECT_EQ(grilla(1), (QStringList{QStringLiteral("ZAPATA"), QStringLiteral("ÑANDÚ"),
                                      QStringLiteral("ÁLVAREZ")}));
    EXPECT_EQ(headings->sortIndicatorOrder(), Qt::DescendingOrder);
    pulsoEncabezado(2);
    // The street is not a column to sort by, so the arrow stays on the name.
    EXPECT_EQ(headings->sortIndicatorSection(), 1);

    // Ctrl+O sorts by the column of the current cell, so the cell is first moved to the province,
    // column 12.
    grid->setCurrentIndex(grid->model()->index(0, 12));
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    // Two agents share province 1 and come in CUIT order, Zapata before Ñandú.
    EXPECT_EQ(grilla(1), (QStringList{QStringLiteral("ZAPATA"), QStringLiteral("ÑANDÚ"),
                                      QStringLiteral("ÁLVAREZ")}));
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    // Just the first row is compared: the one agent in province 3 has to lead when the order is
    // descending.
    EXPECT_EQ(grilla(1).first(), QStringLiteral("ÁLVAREZ"));
    EXPECT_EQ(headings->sortIndicatorSection(), 12);
    EXPECT_EQ(headings->sortIndicatorOrder(), Qt::DescendingOrder);

    // Back to ascending names, which makes Álvarez current and so the agent deleted next.
    pulsoEncabezado(1);
    recorder.scriptReplies({Reply::Yes});
    pulso(QStringLiteral("BtnEliminar"));
    // After the reload the rows are still in name order. By CUIT, Zapata would come first.
    EXPECT_EQ(grilla(1), (QStringList{QStringLiteral("ÑANDÚ"), QStringLiteral("ZAPATA")}));
    pulsoEncabezado(0);
    // A heading chosen anew starts ascending, whatever the direction of the previous one, and the
    // second click turns it round.
    EXPECT_EQ(grilla(0), (QStringList{Agente, Nuevo}));
    pulsoEncabezado(0);
    EXPECT_EQ(grilla(0), (QStringList{Nuevo, Agente}));
}
