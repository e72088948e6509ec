/*
 * Runs a modal entry dialog made of a grid of stored rows, a frame of fields and a bar of command
 * buttons. The constructor makes the grid and the frame, buildWindow() lays out the rest, and
 * loadData() then creates the row model and the ModeMachine, so they must run in that order.
 * Buttons lead to the ModeMachine, which is given refreshRows(), setHeadings() and other hooks to
 * call back. Storing, deleting, checking and totals go through storeRow(), deleteRow(),
 * checkAllFields() and totalsText(). m_filaGrabada and m_filaTrasConsulta carry the row to return
 * to from a write to the next browsing.
 */
#include "entry/ui/EntryWindow.h"

#include "data/Connections.h"
#include "data/QueryModel.h"
#include "entry/ui/KeyFilters.h"
#include "entry/ui/ModeMachine.h"
#include "platform/ui/AfterPaint.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"
#include "rules/mdlValidaciones.h"
#include "rules/RecordKind.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorteval {

namespace {

// Entering a field is the focus coming from another control of this window; a message box or
// a list's popup handing it back is no entering.
bool entersTheField(const QEvent* event) {
    // The type is tested first because only a focus event may be cast to QFocusEvent.
    return event->type() == QEvent::FocusIn &&
           movesBetweenControls(static_cast<const QFocusEvent*>(event));
}

const QString TotalsPending = QStringLiteral("calculando…");

// The headings, with a frame around the one of the current column: the column Ctrl+O sorts by,
// which the selected whole row does not show.
class SortingHeader : public QHeaderView {
public:
    explicit SortingHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent) {
        // A header created by hand does not react to clicks by default; without this
        // sectionClicked is not emitted and sortGrid() is reached by keyboard alone.
        setSectionsClickable(true);
        setHighlightSections(true);
        setToolTip(QStringLiteral("Clic en un título: ordenar por esa columna; otra vez, al "
                                  "revés. En la grilla, Ctrl+O ordena por la columna marcada."));
    }

    // Repaints the whole header, so the frame of the former column disappears as the new one is
    // drawn. A column of -1, as an invalid index gives, marks none.
    void markColumn(int column) {
        m_marked = column;
        viewport()->update();
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // The style leaves the painter clipped to nothing once it has drawn a section.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        if (logicalIndex != m_marked)
            return;
        painter->save();
        painter->setPen(QPen(palette().color(QPalette::Highlight), 2));
        // Drawn inside the section, as the 2-pixel pen is centred on the line: a section of 100 by
        // 20 gets a rectangle of 97 by 17, starting one pixel in, and its neighbours are not
        // painted over.
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }

private:
    int m_marked = -1;
};

bool isSortKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+O is left to other handlers.
    return key->key() == Qt::Key_O && key->modifiers() == Qt::ControlModifier;
}

} // namespace

EntryWindow::EntryWindow(const QString& name, const QString& caption, DeleteQuestions preguntas,
                         int temaDeAyuda, QWidget* parent)
    : QDialog(parent)
    , m_preguntas(std::move(preguntas)) {
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setHelpTopic(this, temaDeAyuda);
    // Without this no drag reaches dragEnterEvent().
    setAcceptDrops(true);
    // Grid and frame exist from here on, before buildWindow(), because addField() puts its boxes
    // in Frame1 and buildWindow() only lays the two out.
    Planilla = new QTableView(this);
    Planilla->setObjectName(QStringLiteral("Planilla"));
    Planilla->setAccessibleName(QStringLiteral("Filas cargadas"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Disabled while browsing, the frame still says what each field is: its caption and labels
    // keep the window's text colour.
    QPalette legible = Frame1->palette();
    legible.setColor(QPalette::Disabled, QPalette::WindowText,
                     legible.color(QPalette::Active, QPalette::WindowText));
    Frame1->setPalette(legible);
}

// Defined here, where ModeMachine is a complete type, as the unique_ptr that owns it needs in
// order to delete it.
EntryWindow::~EntryWindow() = default;

// Stacks informant line, grid, totals and field frame on the left, with the button bar on the
// right; the grid takes the spare height. To be called once, before loadData() and addSearchBox(),
// which use the label and the line made here.
void EntryWindow::buildWindow(QList<GridColumnLayout> columnas, QWidget* primerCampo,
                              QWidget* ultimoCampo, std::function<void()> detallar) {
    m_columnas = std::move(columnas);
    m_primerCampo = primerCampo;
    auto* activo = new QLabel(QStringLiteral(" Informante Activo "), this);
    activo->setObjectName(QStringLiteral("lblInformanteActivo"));
    lblInformante = new QLabel(this);
    lblInformante->setObjectName(QStringLiteral("lblInformante"));

    auto* izquierda = new QVBoxLayout;
    m_informantLine = new QHBoxLayout;
    m_informantLine->addWidget(activo);
    m_informantLine->addWidget(lblInformante, 1);
    izquierda->addLayout(m_informantLine);
    izquierda->addWidget(Planilla, 1);
    lblTotales = new QLabel(this);
    lblTotales->setObjectName(QStringLiteral("lblTotales"));
    lblTotales->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    izquierda->addWidget(lblTotales);
    izquierda->addWidget(Frame1);

    auto* ventana = new QHBoxLayout(this);
    ventana->addLayout(izquierda, 1);
    // Has to come before the next line, which finds the bar among the window's children.
    buildButtons(ultimoCampo, std::move(detallar));
    ventana->addWidget(findChild<Pintura1*>());
}

void EntryWindow::buildButtons(QWidget* ultimoCampo, std::function<void()> detallar) {
    auto* barra = new Pintura1(this);
    // The order of this table is both the order of the buttons on the bar and their tab order.
    const std::pair<const char*, std::function<void()>> botones[] = {
        {"BtnAgregar", [this] { BtnAgregar_Click(); }},
        {"BtnModificar", [this] { BtnModificar_Click(); }},
        {"BtnEliminar", [this] { BtnEliminar_Click(); }},
        {"BtnTodos", [this] { BtnTodos_Click(); }},
        {"btnImportar", [this] { btnImportar_Click(); }},
        {"btnDetallar", detallar},
        {"BtnSi", [this] { BtnSi_Click(); }},
        {"BtnNo", [this] { BtnNo_Click(); }},
        {"BtnSale", [this] { BtnSale_Click(); }},
    };
    QWidget* anterior = ultimoCampo;
    for (const auto& [nombre, handler] : botones) {
        // A window that passes no detail action gets no such button, rather than a greyed one.
        if (QLatin1String(nombre) == QLatin1String("btnDetallar") && !detallar)
            continue;
        QToolButton* boton = barra->addStandardButton(QLatin1String(nombre));
        // Taken by a click as a command button is, so the field being left runs its leaving
        // rules before the command.
        boton->setFocusPolicy(Qt::StrongFocus);
        if (handler)
            connect(boton, &QToolButton::clicked, this, handler);
        // Greyed until the import window is handed in.
        if (!handler || boton->objectName() == QLatin1String("btnImportar"))
            ModeMachine::markWithoutCommand(boton);
        // Chains the buttons behind the last field: each follows the one before it, and a skipped
        // button leaves no gap.
        setTabOrder(anterior, boton);
        anterior = boton;
    }
}

void EntryWindow::loadData(QComboBox* lista, const QString& seleccionLista, GridQuery consulta) {
    lblInformante->setText(informantLine() + QStringLiteral(" - ") + QStringLiteral("Período: ") +
                           session().PeriodYear);
    // List and grid are loaded under separate guards, so a failure in one does not stop the other.
    // The ModeMachine below is created in either case, which is why other methods test m_data1
    // before using it.
    guarded([&] { LlenoCombo(lista, seleccionLista); }, showLoadFailure);
    guarded(
        [&] {
            m_data1 = new QueryModel(LocalDatabase(), std::move(consulta), this);
            m_data1->setObjectName(QStringLiteral("Data1"));
            Planilla->setModel(m_data1);
            // The rows have just been read, so the first refreshRows() takes them as they are
            // instead of reading them again.
            m_filasDeLaCarga = true;
            // Only after setModel(), which gives the grid a new selection model; a connection made
            // to the earlier one would not follow the current cell.
            prepareSorting();
        },
        showLoadFailure);
    // The hooks capture this and read the members when called, so the machine sees the row that
    // the latest refreshRows() left in m_filaTrasConsulta.
    m_modos = std::make_unique<ModeMachine>(
        this, ModeMachine::Hooks{[this] { return refreshRows(); }, [this] { setHeadings(); },
                                 [this] { MuevoDatos(); }, [this] { return m_primerCampo; },
                                 [this] { return m_filaTrasConsulta; }});
    MuestroEstado(2);
    Frame1->setEnabled(false);
}

QLineEdit* EntryWindow::addField(const QString& name, int maxLength) {
    // As a child of Frame1 the box is enabled and disabled along with the frame.
    auto* box = new QLineEdit(Frame1);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    showLengthLimit(box);
    return box;
}

// Needs buildWindow() first, as m_informantLine is created there. The searcher is set before any
// signal that leads to findNext() is connected, so findNext() can count on both searcher and box.
void EntryWindow::addSearchBox(RowSearcher buscar) {
    m_searcher = std::move(buscar);
    auto* etiqueta = new QLabel(QStringLiteral("&Buscar:"), this);
    txtBuscar = new QLineEdit(this);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setPlaceholderText(QStringLiteral("CUIT o parte del nombre"));
    txtBuscar->setToolTip(QStringLiteral("Buscar por CUIT (con o sin guiones) o por parte del "
                                         "nombre (Ctrl+F). Enter o F3: el siguiente."));
    txtBuscar->setAccessibleName(QStringLiteral("Buscar"));
    // Wide enough for 26 digits in the current font, so it grows with the font size.
    txtBuscar->setMinimumWidth(txtBuscar->fontMetrics().horizontalAdvance(QString(26, u'0')));
    etiqueta->setBuddy(txtBuscar);
    m_informantLine->addWidget(etiqueta);
    m_informantLine->addWidget(txtBuscar);
    setTabOrder(txtBuscar, Planilla);
    connect(txtBuscar, &QLineEdit::returnPressed, this, [this] { findNext(); });
    auto* siguiente = new QShortcut(QKeySequence::FindNext, this);
    connect(siguiente, &QShortcut::activated, this, [this] { findNext(); });
    auto* alBuscador = new QShortcut(QKeySequence::Find, this);
    connect(alBuscador, &QShortcut::activated, this, [this] {
        if (!txtBuscar->isEnabled())
            return;
        txtBuscar->setFocus(Qt::ShortcutFocusReason);
        // What is typed next replaces the former search.
        txtBuscar->selectAll();
    });
}

void EntryWindow::findNext() {
    if (!m_data1 || !txtBuscar->isEnabled())
        return;
    // A blank search gives no value, and the command then ends without a message.
    const std::optional<GridSearch> busqueda = m_searcher(txtBuscar->text());
    if (!busqueda)
        return;
    int fila = -1;
    // The search starts from the chosen row, or from -1 when none is chosen. On failure the
    // current row stays where it is.
    if (!guarded([&] { fila = m_data1->findRow(chosenRow(), *busqueda); }))
        return;
    if (fila < 0) {
        MensajeInformacion(
            QStringLiteral("Ninguna fila coincide con «%1».").arg(txtBuscar->text().trimmed()),
            QStringLiteral("I"));
        return;
    }
    // Keeps the current column, and with it the one Ctrl+O sorts by. With no current cell column()
    // is -1, which would make an invalid index, so column 0 is used.
    const QModelIndex encontrada =
        m_data1->index(fila, std::max(0, Planilla->currentIndex().column()));
    Planilla->setCurrentIndex(encontrada);
    Planilla->scrollTo(encontrada);
}

void EntryWindow::prepareSorting() {
    auto* encabezado = new SortingHeader(Planilla);
    Planilla->setHorizontalHeader(encabezado);
    // Not before: a new header takes the grid's own sorting, which is off.
    encabezado->setSortIndicatorShown(true);
    // Before any sorting by the user, the arrow shows the order the query itself gives.
    encabezado->setSortIndicator(m_data1->queryOrderColumn(), Qt::AscendingOrder);
    connect(encabezado, &QHeaderView::sectionClicked, this, &EntryWindow::sortGrid);
    connect(Planilla->selectionModel(), &QItemSelectionModel::currentChanged, encabezado,
            [encabezado](const QModelIndex& actual) { encabezado->markColumn(actual.column()); });
    // Lets eventFilter() see Ctrl+O before the grid does.
    Planilla->installEventFilter(this);
}

void EntryWindow::sortGrid(int columna) {
    if (!m_data1 || !Planilla->isEnabled())
        return;
    // A negative sortColumn() means no sorting has been asked for: the rows are in the query's
    // order, taken as ascending.
    const int mostrada =
        m_data1->sortColumn() >= 0 ? m_data1->sortColumn() : m_data1->queryOrderColumn();
    const Qt::SortOrder actual =
        m_data1->sortColumn() >= 0 ? m_data1->sortOrder() : Qt::AscendingOrder;
    QHeaderView* encabezado = Planilla->horizontalHeader();
    // A click has turned the heading's arrow already; it shows the rows' order, not the click.
    encabezado->setSortIndicator(mostrada, actual);
    // -1 arrives here from Ctrl+O when the grid has no current cell.
    if (columna < 0 || columna >= m_columnas.size() || !m_columnas[columna].sortable)
        return;
    // Only the shown column in ascending order turns descending. With the rows ascending by column
    // 0, asking for 0 gives descending, asking again gives ascending, and asking for column 3
    // starts ascending.
    const Qt::SortOrder orden = columna == mostrada && actual == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    // If sorting fails, the arrow has already been put back to the order shown before.
    if (!guarded([&] { m_data1->sortBy(columna, orden); }))
        return;
    encabezado->setSortIndicator(columna, orden);
    // The current cell moves to the first row in the sorted column, so a further Ctrl+O reverses
    // that same column.
    if (m_data1->hasRows())
        Planilla->setCurrentIndex(m_data1->index(0, columna));
    Planilla->scrollToTop();
}

// Holds one action per field: a second call for the same field replaces the first.
void EntryWindow::onLeaving(QWidget* campo, std::function<void()> accion) {
    m_alSalir.insert(campo, std::move(accion));
    campo->installEventFilter(this);
}

void EntryWindow::onEntering(QWidget* campo, std::function<void()> accion) {
    m_alEntrar.insert(campo, std::move(accion));
    // A field with actions for both entering and leaving installs this filter twice; Qt keeps a
    // single installation, so each action still runs once per event.
    campo->installEventFilter(this);
}

// Runs the entering and leaving actions before the field handles the event, then passes the event
// on so that the field still gets its focus change. Only the sort key is consumed. The actions run
// under guarded() because Qt does not support exceptions that escape an event handler.
bool EntryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Planilla && isSortKey(event)) {
        sortGrid(Planilla->currentIndex().column());
        return true;
    }
    if (entersTheField(event)) {
        if (const auto accion = m_alEntrar.constFind(watched); accion != m_alEntrar.constEnd())
            guarded(*accion);
    }
    if (leavesTheField(event)) {
        if (const auto accion = m_alSalir.constFind(watched); accion != m_alSalir.constEnd())
            guarded(*accion);
    }
    return QDialog::eventFilter(watched, event);
}

bool EntryWindow::checkField(int codigo, const QString& valor, QWidget* foco,
                             const QString& provincia) {
    QString mensaje;
    if (ValidoCampo(codigo, valor, mensaje, 0, QStringLiteral("1"), provincia))
        return true;
    // The message goes first and the focus after it, so the field to correct has the focus when
    // the user goes on.
    MensajeError(mensaje);
    focusForCorrection(foco);
    return false;
}

// Only the opening goes back to browse mode. Qt 6.8 shows a restored window again from inside
// the program, without hiding it first: taking that for an opening would throw away the row
// the user was typing when the window manager minimised the window.
void EntryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The exchange stands last on purpose: a show that comes before loadData() has created m_modos
    // does not use up the opening.
    if (!event->spontaneous() && m_modos && !std::exchange(m_opened, true))
        Form_Activate();
}

void EntryWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A hide by the program makes the next show an opening again; one from the window system, as
    // when minimising, does not.
    if (!event->spontaneous())
        m_opened = false;
}

void EntryWindow::setImportOpener(ImportOpener abro) {
    m_importacion = std::move(abro);
    // An empty opener greys the button again. Call this after buildWindow(), since buildButtons()
    // greys the import button whatever opener is held.
    if (auto* boton = findChild<QToolButton*>(QStringLiteral("btnImportar")))
        ModeMachine::markWithoutCommand(boton, !m_importacion);
}

void EntryWindow::btnImportar_Click() {
    // The empty name says that no file was chosen beforehand, unlike a drop.
    openImport({});
}

void EntryWindow::openImport(const QString& archivo) {
    if (!m_importacion)
        return;
    m_importacion(this, importRecordKind(), archivo);
    Form_Activate();
}

// Decides for both the drag and the drop, so that they agree: a file is taken only while the
// import button itself could be clicked, and only as a single local text file. The count is tested
// before first(), which needs a list that is not empty.
QString EntryWindow::droppedImportFile(const QMimeData* datos) const {
    const auto* boton = findChild<QToolButton*>(QStringLiteral("btnImportar"));
    if (!m_importacion || !boton || !boton->isVisible() || !boton->isEnabled() || !datos ||
        datos->urls().size() != 1 || !datos->urls().first().isLocalFile())
        return {};
    const QString archivo = datos->urls().first().toLocalFile();
    return isTextFileName(archivo) ? archivo : QString();
}

void EntryWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedImportFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void EntryWindow::dropEvent(QDropEvent* event) {
    const QString archivo = droppedImportFile(event->mimeData());
    if (archivo.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the file manager the file came from is not left waiting on the
    // modal import window.
    QTimer::singleShot(0, this, [this, archivo] { openImport(archivo); });
}

// Uses m_modos without a test: callers come after loadData(), and showEvent() checks for it.
void EntryWindow::Form_Activate() {
    m_modos->returnToBrowse();
}

void EntryWindow::closeEvent(QCloseEvent* event) {
    // No close event closes the dialog by itself; at most it leads to BtnSale_Click(), once this
    // event is over.
    event->ignore();
    // Only the window manager's close box: the program itself closes through BtnSale.
    const auto* sale = findChild<QToolButton*>(QStringLiteral("BtnSale"));
    if (event->spontaneous() && sale && sale->isVisible() && sale->isEnabled())
        QTimer::singleShot(0, this, [this] { BtnSale_Click(); });
}

void EntryWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A modal window minimised leaves the program without a window to work in.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] { showNormal(); });
}

// QDialog calls this on Escape; left empty, the key neither closes the window nor drops what is
// being typed.
void EntryWindow::reject() {}

// Rereads the rows, settles in m_filaTrasConsulta where the grid should stand, and returns whether
// there are rows. A failed load or reading counts as none.
bool EntryWindow::refreshRows() {
    if (!m_data1)
        return false;
    if (std::exchange(m_filasDeLaCarga, false)) {
        updateTotals();
        return m_data1->hasRows();
    }
    // The row just stored, or else the same agent or commission when it is still there (also
    // where a changed key sorts it now); else the row that took its place.
    const int fila = chosenRow();
    // Taken and cleared in one step, so a stored row steers one refresh only. The id of the chosen
    // row has to be read before reload(), as row positions belong to the reading that is about to
    // be replaced.
    const qint64 grabada = std::exchange(m_filaGrabada, -1);
    const qint64 elegida = grabada >= 0 ? grabada : m_data1->rowIdAt(fila);
    if (!guarded([this] { m_data1->reload(); }))
        return false;
    m_filaTrasConsulta = m_data1->rowOfId(elegida);
    // If the row at position 7 was deleted, its id is not found and position 7 of the new reading
    // is asked for.
    if (m_filaTrasConsulta < 0)
        m_filaTrasConsulta = m_data1->fetchUpTo(fila);
    updateTotals();
    return m_data1->hasRows();
}

void EntryWindow::updateTotals() {
    lblTotales->setText(TotalsPending);
    lblTotales->setVisible(true);
    m_totalsPending = true;
    // The grid is painted before the totals are read, so a slow sum does not hold back the rows;
    // meanwhile the label shows the pending text.
    runAfterPaint(Planilla->viewport(), [this] { showTotals(); });
}

// Several changes before one paint are told by one reading.
void EntryWindow::showTotals() {
    // The first call clears the flag, and later ones queued for the same change return here.
    if (!std::exchange(m_totalsPending, false))
        return;
    QString texto;
    // The grid's own failure has been said; figures that cannot be read are not shown.
    caught([&texto, this] { texto = totalsText(); });
    lblTotales->setText(texto);
    // Nothing to show, whether totalsText() gave an empty text or failed, hides the label and its
    // pending text.
    lblTotales->setVisible(!texto.isEmpty());
}

void EntryWindow::setHeadings() {
    if (m_data1)
        prepareGrid(Planilla, m_data1, m_columnas);
}

// Gives -1 without a model, rows or a current cell; findNext() and refreshRows() pass that value
// on as it is.
int EntryWindow::chosenRow() const {
    const QModelIndex actual = Planilla->currentIndex();
    if (!m_data1 || !m_data1->hasRows() || !actual.isValid())
        return -1;
    return actual.row();
}

void EntryWindow::BtnAgregar_Click() {
    m_modos->startAdding();
}

void EntryWindow::BtnModificar_Click() {
    m_modos->startModifying();
}

void EntryWindow::BtnEliminar_Click() {
    finishDeletion(m_modos->confirmDelete(m_preguntas.eliminar), [this] { deleteRow(); });
}

void EntryWindow::BtnTodos_Click() {
    finishDeletion(m_modos->confirmDeleteAll(m_preguntas.eliminarTodos),
                   [this] { deleteAllRows(); });
}

// Goes back to browsing whether the deletion was confirmed, declined or failed, so the window does
// not stay in a deleting mode.
void EntryWindow::finishDeletion(bool confirmado, const std::function<void()>& elimino) {
    if (confirmado)
        guarded(elimino);
    m_modos->returnToBrowse();
}

void EntryWindow::BtnSi_Click() {
    if (!checkAllFields())
        return;
    // Outside adding and modifying there is nothing to store, and the command ends here.
    const std::int16_t currentOperation = m_modos->currentOperation();
    if (currentOperation != ModeMachine::Agregar && currentOperation != ModeMachine::Modificar)
        return;
    // A refusal keeps the mode, with the focus on the field to correct; a failure to write goes
    // back to browsing, showing what was stored. Browsing goes back to the row stored.
    std::optional<qint64> grabada;
    // Three outcomes: an id means stored; no id without a failure means refused, and the user
    // stays on the fields; a failure makes guarded() false and goes on below with -1, so
    // refreshRows() falls back to the chosen row.
    if (guarded([&] { grabada = storeRow(currentOperation); }) && !grabada)
        return;
    // Set before returnToBrowse(), so that the refresh of the rows finds it.
    m_filaGrabada = grabada.value_or(-1);
    m_modos->returnToBrowse();
}

void EntryWindow::BtnNo_Click() {
    // Leaves the mode without calling storeRow(), so what was typed is not stored.
    m_modos->returnToBrowse();
}

void EntryWindow::BtnSale_Click() {
    // The way out of the dialog, since reject() does nothing and closeEvent() ignores its event.
    accept();
}

} // namespace sorteval
