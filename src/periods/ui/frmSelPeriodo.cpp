/*
 * Shows the informant's periods in a grid and lets the user choose, add or delete one; the row
 * chosen becomes the session's current period. The window is either browsing, with the grid live
 * and the fields disabled, or adding, the other way round: ControloPeriodo sets the first state
 * and BtnAgregar_Click the second. In browsing, the grid's events reach MuevoDatos, which
 * publishes the row to the session and sets the menus. Cancelling, storing and deleting end in
 * returnToBrowse, which reloads the grid and goes to a row, while a refused new period leaves the
 * window adding so the user can correct it.
 */
#include "periods/ui/frmSelPeriodo.h"

#include "data/Connections.h"
#include "data/QueryModel.h"
#include "entry/ui/KeyFilters.h"
#include "entry/ui/mdlRutinasUi.h"
#include "periods/Periods.h"
#include "periods/SubjectsCopy.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Interaction.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"
#include "reports/ui/MuestroErrores.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorteval {

namespace {

constexpr int HelpTopic = 14;
constexpr int VisibleRows = 8;

const QString Headings = QStringLiteral(" |^Año               |^Secuencia  ") + QString(15, u' ') +
                         QStringLiteral(" |^Sin Movimientos |^Generada   ");

// Wide enough for every column at its heading's width, with room for the vertical scroll bar,
// so the grid never needs a horizontal one; tall enough for a few rows.
void sizeGrid(QTableView* grid, const QList<GridColumnLayout>& columnas) {
    grid->setFixedWidth(neededGridWidth(grid, columnas));
    // With a frame of 1, a header of 24 and rows of 30 pixels this gives 2 + 24 + 8 * 30 = 266;
    // further rows scroll.
    grid->setFixedHeight(2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height() +
                         VisibleRows * grid->verticalHeader()->defaultSectionSize());
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The last column takes the scroll bar's room while there is no scroll bar.
    grid->horizontalHeader()->setStretchLastSection(true);
}

// A checked box means with movements, the reverse of the stored flag and of the control's name:
// "S" unchecks it in MuevoDatos, and BtnSi_Click negates it for NewPeriod.
void setCaptionForState(QCheckBox* box) {
    box->setText(box->isChecked() ? QStringLiteral("Presentación CON Movimientos")
                                  : QStringLiteral("Presentación SIN Movimientos"));
}

} // namespace

frmSelPeriodo::frmSelPeriodo(PeriodMenus menus, QWidget* parent)
    : QWidget(parent)
    , m_menus(std::move(menus)) {
    setObjectName(QStringLiteral("frmSelPeriodo"));
    buildControls();

    AsignoIconos(this);
    setWindowTitle(QStringLiteral("DDJJ - C.U.I.T. ") +
                   Format(session().InformantCuit, QStringLiteral("##-########-#")));
    LlenocmbSecuencia();

    // The query is fixed to the informant of this moment; ControloPeriodo only reloads it, so
    // another informant needs a new window.
    m_model =
        new QueryModel(LocalDatabase(), periodGridQuery(session().informantCuitDigits()), this);
    const QList<GridColumnLayout> columnas = columnsFromFormat(Headings);
    prepareGrid(Planilla, m_model, columnas);
    sizeGrid(Planilla, columnas);
    watchGrid(Planilla, [this] { MuevoDatos(); });

    LimpioControles(this);
    BtnAgregar->setEnabled(true);
    setHelpTopic(this, HelpTopic);
}

void frmSelPeriodo::buildControls() {
    Planilla = new QTableView(this);
    Planilla->setObjectName(QStringLiteral("Planilla"));
    Planilla->setAccessibleName(QStringLiteral("Períodos"));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setEnabled(false);
    auto* label0 = new QLabel(QStringLiteral("Año"), Frame1);
    label0->setObjectName(QStringLiteral("Label1_0"));
    txtAnio = new QLineEdit(Frame1);
    txtAnio->setObjectName(QStringLiteral("txtAnio"));
    txtAnio->setMaxLength(4);
    showLengthLimit(txtAnio);
    label0->setBuddy(txtAnio);
    txtAnio->setFixedWidth(txtAnio->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    installDigitFilter(txtAnio);
    installSelectOnFocus(txtAnio);
    auto* label2 = new QLabel(QStringLiteral("Secuencia"), Frame1);
    label2->setObjectName(QStringLiteral("Label1_2"));
    cmbSecuencia = new QComboBox(Frame1);
    cmbSecuencia->setObjectName(QStringLiteral("cmbSecuencia"));
    label2->setBuddy(cmbSecuencia);
    cmbSecuencia->setToolTip(QStringLiteral("Indicar el mes del período a informar"));
    chkSinMovimientos = new QCheckBox(Frame1);
    chkSinMovimientos->setObjectName(QStringLiteral("chkSinMovimientos"));
    chkSinMovimientos->setLayoutDirection(Qt::RightToLeft);
    // Checked before the toggled signal is connected, so the caption is set by hand on the next
    // line, and offerCopy does not run before the copy's box and list exist.
    chkSinMovimientos->setChecked(true);
    setCaptionForState(chkSinMovimientos);
    connect(chkSinMovimientos, &QCheckBox::toggled, this,
            [this] { setCaptionForState(chkSinMovimientos); });

    chkCopiarSujetos =
        new QCheckBox(QStringLiteral("Copiar los sujetos informados del período"), Frame1);
    chkCopiarSujetos->setObjectName(QStringLiteral("chkCopiarSujetos"));
    chkCopiarSujetos->setToolTip(
        QStringLiteral("Los agentes del período elegido, revisados como en una importación; "
                       "las comisiones no se copian"));
    cmbPeriodoOrigen = new QComboBox(Frame1);
    cmbPeriodoOrigen->setObjectName(QStringLiteral("cmbPeriodoOrigen"));
    cmbPeriodoOrigen->setAccessibleName(QStringLiteral("Período del que se copian los sujetos"));
    connect(chkCopiarSujetos, &QCheckBox::toggled, this, [this] { enableCopyChoice(); });
    // A filing without movements informs no agents.
    connect(chkSinMovimientos, &QCheckBox::toggled, this, [this] { offerCopy(); });

    auto* fields = new QGridLayout(Frame1);
    fields->addWidget(label0, 0, 0);
    fields->addWidget(txtAnio, 0, 1, Qt::AlignLeft);
    fields->addWidget(label2, 1, 0);
    fields->addWidget(cmbSecuencia, 1, 1);
    fields->addWidget(chkSinMovimientos, 2, 0, 1, 2, Qt::AlignLeft);
    auto* copy = new QHBoxLayout;
    copy->addWidget(chkCopiarSujetos);
    copy->addWidget(cmbPeriodoOrigen);
    copy->addStretch();
    fields->addLayout(copy, 3, 0, 1, 2);

    auto* bar = new Pintura1(this);
    BtnAgregar = bar->addStandardButton(QStringLiteral("BtnAgregar"));
    BtnBorrar = bar->addBarButton(QStringLiteral("BtnBorrar"), QStringLiteral("Eliminar"),
                                  QStringLiteral("Eli"), {}, QKeySequence(Qt::ALT | Qt::Key_E));
    BtnSi = bar->addStandardButton(QStringLiteral("BtnSi"));
    BtnNo = bar->addStandardButton(QStringLiteral("BtnNo"));
    connect(BtnAgregar, &QToolButton::clicked, this, &frmSelPeriodo::BtnAgregar_Click);
    connect(BtnBorrar, &QToolButton::clicked, this, &frmSelPeriodo::BtnBorrar_Click);
    connect(BtnSi, &QToolButton::clicked, this, &frmSelPeriodo::BtnSi_Click);
    connect(BtnNo, &QToolButton::clicked, this, &frmSelPeriodo::BtnNo_Click);

    auto* left = new QVBoxLayout;
    left->addWidget(Planilla);
    left->addWidget(Frame1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(bar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The index of an item is used as the sequence itself by MuevoDatos and BtnSi_Click, so nothing
// may be put ahead of the list or sorted: index 0 is "Original", index 2 "Rectificativa 2".
void frmSelPeriodo::LlenocmbSecuencia() {
    cmbSecuencia->clear();
    cmbSecuencia->addItems(sequenceItems());
}

void frmSelPeriodo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimized window, and
    // must not throw away a period half typed.
    if (!event->spontaneous())
        returnToBrowse(session().PeriodYear);
}

void frmSelPeriodo::enableMenus(bool detalle, bool sujetos, bool listar) {
    if (m_menus.setDetalleEnabled)
        m_menus.setDetalleEnabled(detalle);
    if (m_menus.setSujetosEnabled)
        m_menus.setSujetosEnabled(sujetos);
    if (m_menus.setListarEnabled)
        m_menus.setListarEnabled(listar);
}

void frmSelPeriodo::clearPeriod() {
    session().PeriodYear.clear();
    session().PeriodSequence.clear();
    session().PeriodNoMovements.clear();
}

// Goes further than clearPeriod: it also empties PeriodFilter, the condition that the queries of a
// period use.
void frmSelPeriodo::leaveWithoutPeriod() {
    clearPeriod();
    session().PeriodFilter.clear();
    MuestroEstado(2);
}

void frmSelPeriodo::refuseRow(const QString& motivo) {
    // Nothing may go on pointing at the period chosen before, while the grid shows this row.
    leaveWithoutPeriod();
    enableMenus(false, false, false);
    // The grid's focus, click and row change all come here: one box for the row, not three,
    // and none when the box hands the focus back.
    if (motivo == m_rechazoMostrado)
        return;
    // Kept before the box opens, because closing it returns the focus to the grid and can bring
    // the same row back here. MuevoDatos forgets it on a good row, BtnBorrar_Click on a new
    // attempt.
    m_rechazoMostrado = motivo;
    MensajeError(motivo);
}

QString frmSelPeriodo::currentRowYear() const {
    const QModelIndex current = Planilla->currentIndex();
    return current.isValid() ? m_model->value(current.row(), 0).toString() : QString();
}

void frmSelPeriodo::ControloPeriodo() {
    HabilitoControl(BtnAgregar, true);
    HabilitoControl(BtnSi, false);
    HabilitoControl(BtnNo, false);
    guarded([this] { m_model->reload(); });
    const bool hayPeriodos = m_model->hasRows();
    Planilla->setEnabled(true);
    prepareGrid(Planilla, m_model, columnsFromFormat(Headings));
    txtAnio->clear();
    txtAnio->setEnabled(false);
    cmbSecuencia->setCurrentIndex(-1);
    cmbSecuencia->setEnabled(false);
    chkSinMovimientos->setChecked(false);
    chkSinMovimientos->setEnabled(false);
    chkCopiarSujetos->setChecked(false);
    chkCopiarSujetos->setEnabled(false);
    cmbPeriodoOrigen->clear();
    cmbPeriodoOrigen->setEnabled(false);
    HabilitoControl(BtnBorrar, hayPeriodos);
    enableMenus(hayPeriodos, hayPeriodos, hayPeriodos);
    Frame1->setEnabled(false);
}

void frmSelPeriodo::returnToBrowse(const QString& year) {
    ControloPeriodo();
    if (!m_model->hasRows()) {
        // The last period is gone: nothing may go on pointing at it.
        leaveWithoutPeriod();
    }
    // Stays -1 for an empty year or one no longer in the grid.
    int row = -1;
    for (int i = 0; i < m_model->rowCount() && !year.isEmpty(); ++i) {
        if (m_model->value(i, 0).toString() == year) {
            row = i;
            break;
        }
    }
    // The move makes the watched grid call MuevoDatos, which publishes the row; this is how the
    // session gets a period back after BtnAgregar_Click cleared it.
    walkColumns(Planilla, row);
}

void frmSelPeriodo::MuevoDatos() {
    const QModelIndex current = Planilla->currentIndex();
    if (!m_model->hasRows() || !current.isValid())
        return;
    const int row = current.row();
    const QString anio = m_model->value(row, 0).toString();
    bool esNumero = false;
    // A sequence that is not a number becomes -1, which selects nothing in the list and which
    // publishPeriod refuses as outside 0 to 99; "01" reads as 1, "Rectificativa 1".
    const int leida = m_model->value(row, 1).toString().toInt(&esNumero);
    const int secuencia = esNumero ? leida : -1;
    const QString sinMovimientos = m_model->value(row, 2).toString();
    txtAnio->setText(anio);
    cmbSecuencia->setCurrentIndex(secuencia);
    chkSinMovimientos->setChecked(sinMovimientos != QLatin1String("S"));

    if (const std::optional<Failure> rechazo = publishPeriod(anio, secuencia, sinMovimientos)) {
        refuseRow(rechazo->text());
        return;
    }
    // Forgotten so that coming back to a refused row explains it again.
    m_rechazoMostrado.clear();
    // Needs "N" exactly, while the box above is unchecked only by "S": with another value the box
    // is checked but the subjects and listing menus stay off.
    const bool conMovimientos = sinMovimientos == QLatin1String("N");
    enableMenus(true, conMovimientos, conMovimientos);
    update();
    MuestroEstado(1);
    MuestroEstado(2);
}

void frmSelPeriodo::BtnAgregar_Click() {
    m_anioAntesDeAgregar = currentRowYear();
    clearPeriod();
    // No period is chosen while one is being added: a data command would write rows of no year.
    enableMenus(false, false, false);
    Frame1->setEnabled(true);
    cmbSecuencia->setCurrentIndex(-1);
    cmbSecuencia->setEnabled(true);
    chkSinMovimientos->setChecked(true);
    chkSinMovimientos->setEnabled(true);
    cmbPeriodoOrigen->clear();
    guarded([this] {
        cmbPeriodoOrigen->addItems(
            informantYears(LocalDatabase(), session().informantCuitDigits()));
    });
    // Called by hand once the years are loaded: the movements box signals only a change, and it
    // was set before the list was filled.
    offerCopy();
    HabilitoControl(BtnSi, true);
    HabilitoControl(BtnNo, true);
    HabilitoControl(BtnBorrar, false);
    // A disabled grid takes no clicks or keys, so the user cannot publish another row over the
    // period being added.
    Planilla->setEnabled(false);
    BtnAgregar->setEnabled(false);
    txtAnio->setEnabled(true);
    txtAnio->clear();
    txtAnio->setFocus(Qt::OtherFocusReason);
}

void frmSelPeriodo::refuse(const PeriodRefusal& rechazo) {
    MensajeError(rechazo.mensaje);
    focusForCorrection(rechazo.foco == PeriodField::Secuencia ? static_cast<QWidget*>(cmbSecuencia)
                                                              : txtAnio);
}

void frmSelPeriodo::BtnSi_Click() {
    if (auto rechazo =
            checkPeriodFields(txtAnio->text(), cmbSecuencia->currentIndex(), clock().today())) {
        refuse(*rechazo);
        return;
    }

    // The year is put into four digits, the form a period filter accepts, and the list's index
    // goes in as the sequence: 0 for "Original".
    const NewPeriod periodo{
        session().informantCuitDigits(),
        QStringLiteral("%1").arg(txtAnio->text().trimmed().toInt(), 4, 10, QLatin1Char('0')),
        cmbSecuencia->currentIndex(), !chkSinMovimientos->isChecked()};
    // The session points at the period before it is stored, so each failed store below must call
    // clearPeriod. A refusal here needs none: the session stays as BtnAgregar_Click left it,
    // without a period.
    if (const std::optional<Failure> motivo =
            publishPeriod(periodo.anio, periodo.secuencia,
                          periodo.sinMovimientos ? QStringLiteral("S") : QStringLiteral("N"))) {
        refuse({motivo->text(), PeriodField::Anio});
        return;
    }
    if (chkCopiarSujetos->isChecked()) {
        if (!storeWithCopiedSubjects(periodo)) {
            clearPeriod();
            return;
        }
    } else {
        std::optional<PeriodRefusal> rechazo;
        // A database failure is turned into a refusal, so both leave by the same path and the
        // window stays adding.
        if (const std::optional<Failure> failure =
                caught([&] { rechazo = storePeriod(LocalDatabase(), periodo); }))
            rechazo = PeriodRefusal{failure->text(), PeriodField::Anio};
        if (rechazo) {
            clearPeriod();
            refuse(*rechazo);
            return;
        }
    }
    MuestroEstado(1);
    MuestroEstado(2);
    returnToBrowse(periodo.anio);
}

// Returns true only when the header and the agents were both stored; otherwise it has told the
// user the reason and set the focus, and the caller clears the session.
bool frmSelPeriodo::storeWithCopiedSubjects(const NewPeriod& periodo) {
    const SubjectsCopy copia{periodo.cuitDigits, cmbPeriodoOrigen->currentText(), periodo.anio,
                             [](qint64 revisados, qint64 total) {
                                 interaction().showStatus(
                                     QStringLiteral("Revisando los sujetos informados: %1 de %2")
                                         .arg(Format(revisados, QStringLiteral("#,##0")),
                                              Format(total, QStringLiteral("#,##0"))));
                             }};
    NewPeriodWithSubjects hecho;
    MuestroEstado(1);
    // hecho is assigned only when the call returns; after an exception it still holds its empty
    // values, and the failure goes into rechazo so the tests below see one refusal.
    const std::optional<Failure> failure =
        caught([&] { hecho = storePeriodWithSubjects(LocalDatabase(), periodo, copia); });
    MuestroEstado(2);
    if (failure)
        hecho.rechazo = PeriodRefusal{failure->text(), PeriodField::Anio};
    if (hecho.rechazo) {
        refuse(*hecho.rechazo);
        return false;
    }
    if (hecho.copia.refusal) {
        MensajeError(hecho.copia.refusal->text());
    } else if (hecho.copia.errores > 0) {
        MensajeError(QStringLiteral("Los sujetos informados del período %1 tienen errores: no se "
                                    "copió ninguno ni se agregó el período.")
                         .arg(copia.desde));
        showErrorListing(subjectsCopyErrorTitles(copia.desde), this);
    } else {
        MensajeInformacion(
            QStringLiteral("Sujetos informados copiados del período %1: %2.")
                .arg(copia.desde, Format(hecho.copia.copiados, QStringLiteral("#,##0"))),
            QStringLiteral("I"));
        return true;
    }
    // A refused copy or errors in the agents may be cured by choosing another year, so the focus
    // goes to that list.
    cmbPeriodoOrigen->setFocus(Qt::OtherFocusReason);
    return false;
}

void frmSelPeriodo::offerCopy() {
    // Three conditions: a period is being added, it has movements, and there is a year to copy
    // from. Unchecking the movements drops the copy's tick, and checking them again offers it
    // unticked.
    const bool ofrecida =
        Frame1->isEnabled() && chkSinMovimientos->isChecked() && cmbPeriodoOrigen->count() > 0;
    // Unticked and not just disabled, because BtnSi_Click looks at the tick alone.
    if (!ofrecida)
        chkCopiarSujetos->setChecked(false);
    chkCopiarSujetos->setEnabled(ofrecida);
    // Needed besides the toggled signal, which enabling or disabling a box does not send.
    enableCopyChoice();
}

void frmSelPeriodo::enableCopyChoice() {
    cmbPeriodoOrigen->setEnabled(chkCopiarSujetos->isEnabled() && chkCopiarSujetos->isChecked());
}

void frmSelPeriodo::BtnNo_Click() {
    returnToBrowse(m_anioAntesDeAgregar);
}

void frmSelPeriodo::BtnBorrar_Click() {
    HabilitoControl(BtnAgregar, false);
    BtnBorrar->setEnabled(false);
    // Asked again, the user hears again why the row cannot go.
    m_rechazoMostrado.clear();
    // Publishes the current row again, so the year to delete is the one the grid shows.
    MuevoDatos();
    const QString anio = session().PeriodYear;
    // Empty after a refused row, which is then not deleted; the year to return to comes from the
    // grid, as the session has none.
    if (anio.isEmpty()) {
        returnToBrowse(currentRowYear());
        return;
    }
    const bool yes =
        interaction().question(MessageIcon::Warning, QStringLiteral("ADVERTENCIA"),
                               QStringLiteral("¿Está seguro que desea eliminar el período "
                                              "seleccionado?"),
                               Reply::No) == Reply::Yes;
    if (yes) {
        guarded([&anio] {
            // A refusal comes back as a value and not as an exception, so it has to be shown by
            // hand.
            if (const std::optional<Failure> motivo =
                    deletePeriod(LocalDatabase(), session().informantCuitDigits(), anio))
                showFailure(*motivo);
        });
    }
    // After a deletion the year is not found and no row is matched; after a No or a failure the
    // window returns to the same row.
    returnToBrowse(anio);
}

} // namespace sorteval
