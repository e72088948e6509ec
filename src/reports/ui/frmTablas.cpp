/*
 * Runs a modal window that shows one reference table at a time and prints or exports it.
 * Inicializo loads the list and the first table through Form_Load, then blocks in exec until the
 * window closes. readTable is the single place where Data1 is created; until that has succeeded
 * once, Data1 is null and bindGrid and rereadTable do nothing. The print and export buttons work
 * on the table named in the list and then read it again.
 */
#include "reports/ui/frmTablas.h"

#include "data/Connections.h"
#include "data/QueryModel.h"
#include "platform/Interaction.h"
#include "platform/ui/AsignoIconos.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"
#include "platform/ui/Twips.h"
#include "reports/mdlExportar.h"
#include "reports/mdlImprimeTablas.h"
#include "rules/FixedWidthText.h"
#include "session/Guard.h"
#include "session/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorteval {

namespace {

// One column as the query, the grid and the printout need it. The order of the entries is the
// column number in Data1 and in the grid, so bindGrid can use the same index for both.
struct ColumnLayout {
    const char16_t* titulo;
    const char16_t* campo;
    int anchoTwips;
    Qt::Alignment alineacion;
};

// Every reference table is shown by the same two fields.
const ColumnLayout Columnas[] = {
    {u"Código", u"Codigo", 1100, Qt::AlignHCenter | Qt::AlignVCenter},
    {u"Descripción", u"Descripcion", 5500, Qt::AlignLeft | Qt::AlignVCenter},
};

QList<TableGridColumn> gridColumns() {
    QList<TableGridColumn> columnas;
    for (const ColumnLayout& columna : Columnas)
        columnas.append({QString::fromUtf16(columna.titulo), QString::fromUtf16(columna.campo)});
    return columnas;
}

constexpr int AltoDeGrilla = 360;

} // namespace

frmTablas::frmTablas(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , cmbTablas(new QComboBox(this))
    , DBGrid1(new QTableView(this)) {
    setObjectName(QStringLiteral("frmTablas"));
    setHelpTopic(this, ListingsHelpTopic);
    cmbTablas->setObjectName(QStringLiteral("cmbTablas"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Filas de la tabla"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the bar: a read-only grid has nothing to walk through.
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->setMinimumHeight(AltoDeGrilla);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);

    auto* barra = new Pintura1(this);
    BtnExp = barra->addBarButton(QStringLiteral("BtnExp"), QStringLiteral("Exportar"),
                                 QStringLiteral("Exp"), {}, QKeySequence(Qt::ALT | Qt::Key_X));
    BtnSi = barra->addBarButton(QStringLiteral("BtnSi"), QStringLiteral("Imprimir"),
                                QStringLiteral("Imp"), {}, QKeySequence(Qt::ALT | Qt::Key_P));
    BtnSale = barra->addStandardButton(QStringLiteral("BtnSale"));
    connect(BtnExp, &QToolButton::clicked, this, &frmTablas::BtnExp_Click);
    connect(BtnSi, &QToolButton::clicked, this, &frmTablas::BtnSi_Click);
    connect(BtnSale, &QToolButton::clicked, this, &frmTablas::BtnSale_Click);

    auto* datos = new QVBoxLayout;
    datos->addWidget(cmbTablas);
    datos->addWidget(DBGrid1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(datos, 1);
    layout->addWidget(barra);

    setTabOrder(cmbTablas, DBGrid1);
    setTabOrder(DBGrid1, BtnExp);
    setTabOrder(BtnExp, BtnSi);
    setTabOrder(BtnSi, BtnSale);
}

void frmTablas::Inicializo() {
    Form_Load();
    setWindowTitle(Titulo);
    AsignoIconos(this);
    // exec returns only when the window closes, so the busy pointer has to go before it.
    interaction().setBusyPointer(false);
    cmbTablas->setFocus();
    exec();
}

void frmTablas::Form_Load() {
    // If the names cannot be read, the list stays empty, its text is empty and the reading below
    // is skipped; the window still opens, with no model in the grid.
    guarded([this] { cmbTablas->addItems(systemTables(TablesDatabase())); }, showLoadFailure);
    cmbTablas->setCurrentIndex(0);
    guarded(
        [this] {
            if (!cmbTablas->currentText().isEmpty())
                readTable();
        },
        showLoadFailure);
    MuestroEstado(2);
    // Connected only now: choosing the first table above is the loading's own reading.
    connect(cmbTablas, &QComboBox::currentIndexChanged, this, &frmTablas::cmbTablas_Click);
}

void frmTablas::bindGrid() {
    if (!Data1)
        return;
    QStringList titulos;
    for (const ColumnLayout& columna : Columnas)
        titulos << QString::fromUtf16(columna.titulo);
    Data1->setHeaders(titulos);
    for (int c = 0; c < int(std::size(Columnas)); ++c) {
        Data1->setAlignment(c, Columnas[c].alineacion);
        // Widths belong to the grid's columns, which exist only once it has a model: readTable
        // calls setModel before coming here.
        DBGrid1->setColumnWidth(c, twipsToPixels(Columnas[c].anchoTwips));
    }
    // An empty table has no row to make current.
    if (Data1->hasRows())
        DBGrid1->setCurrentIndex(Data1->index(0, 0));
    DBGrid1->setMinimumWidth(gridWidth());
}

int frmTablas::gridWidth() const {
    // The scroll bar's width is counted whether or not it shows. The columns add 1100 + 5500
    // twips, which is 440 pixels at 15 twips a pixel.
    int ancho = 2 * DBGrid1->frameWidth() + DBGrid1->verticalHeader()->sizeHint().width() +
                DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DBGrid1);
    for (const ColumnLayout& columna : Columnas)
        ancho += twipsToPixels(columna.anchoTwips);
    return ancho;
}

void frmTablas::readTable() {
    GridQuery consulta{tableName(cmbTablas->currentText()), {}, {}, {}, {QStringLiteral("Codigo")}};
    for (const ColumnLayout& columna : Columnas)
        consulta.columns.append(GridColumn{QString::fromUtf16(columna.campo)});
    // The model is made once and then given new queries, so the grid keeps it. If making it
    // throws, Data1 stays null and the next choice tries again.
    if (Data1) {
        Data1->setQuery(std::move(consulta));
    } else {
        Data1 = new QueryModel(TablesDatabase(), std::move(consulta), this);
        Data1->setObjectName(QStringLiteral("Data1"));
        DBGrid1->setModel(Data1);
    }
    bindGrid();
}

void frmTablas::rereadTable() {
    if (!Data1)
        return;
    guarded([this] {
        Data1->reload();
        bindGrid();
    });
}

TableGrid frmTablas::shownGrid() const {
    return {cmbTablas->currentText(), gridColumns()};
}

void frmTablas::cmbTablas_Click() {
    // The text is empty when nothing is selected, as in an empty list.
    if (cmbTablas->currentText().isEmpty())
        return;
    guarded([this] { readTable(); });
}

void frmTablas::BtnSi_Click() {
    if (cmbTablas->currentText().isEmpty())
        return;
    ImprimoTabla(shownGrid());
    rereadTable();
}

void frmTablas::BtnExp_Click() {
    if (cmbTablas->currentText().isEmpty())
        return;
    // LimpioTexto goes along as a function: it gives plain ASCII, one character for each code
    // point.
    ExportoTabla(cmbTablas->currentText(), LimpioTexto);
    rereadTable();
}

void frmTablas::BtnSale_Click() {
    accept();
}

void frmTablas::reject() {
    // QDialog comes here for Escape and for a window close; through the button's handler both end
    // exec as accepted.
    BtnSale_Click();
}

} // namespace sorteval
