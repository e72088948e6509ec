#include "import/ui/FrmImportacion.h"

#include "data/Connections.h"
#include "data/QueryModel.h"
#include "entry/ui/mdlRutinasUi.h"
#include "filing/ui/DibujoPorcentaje.h"
#include "import/FileImport.h"
#include "import/ImportedLine.h"
#include "import/ImportLayout.h"
#include "import/ui/ImportedLineWindow.h"
#include "import/ui/VisibleBlanks.h"
#include "platform/Interaction.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"
#include "reports/ui/MuestroErrores.h"
#include "rules/RecordKind.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/UserFolders.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace sorteval {

namespace {

// The help page of the import.
constexpr int HelpTopic = 30;

const QString Reemplaza = QStringLiteral("Reemplaza todas las operaciones del período");
const QString NoReemplaza = QStringLiteral("NO Reemplaza todas las operaciones del período");

// Only the first caption keeps Qt's blank between its patterns: "; " there would make "*.txt;"
// a pattern of its own and hide every .txt file. A name without a dot cannot be a TXT or PRN,
// so "*.*" hides nothing the import would take.
const QString Filtros = QStringLiteral("Archivos de texto (*.txt *.prn);;"
                                       "Archivos de texto (*.txt);;"
                                       "Archivos de texto (*.prn);;"
                                       "Todos los archivos (*.*)");

QString gridFormat() {
    return QStringLiteral(" |<Descripción ") + QString(60, u' ') +
           QStringLiteral(" |Desde |Hasta |Tipo de Dato |Longitud |<Observaciones ") +
           QString(50, u' ');
}

GridQuery layoutQuery() {
    return {QStringLiteral("tmpImportacion"),
            {{QStringLiteral("Descripcion")},
             {QStringLiteral("Desde")},
             {QStringLiteral("Hasta")},
             {QStringLiteral("TipoDatos")},
             {QStringLiteral("Longitud")},
             {QStringLiteral("Formato")}}};
}

// The lines of the chosen file the preview shows.
constexpr int LineasDeMuestra = 10;
// A column of the preview is never narrower than this, in characters, so its heading can be read.
constexpr int CaracteresMinimos = 8;

const QString SinArchivo = QStringLiteral("Elija el archivo de origen: sus primeras líneas se "
                                          "muestran aquí, cortadas por el diseño, antes de "
                                          "importarlo.");

// What the preview is of: the file's name, the decoding the check will use, how many lines.
QString describePreview(const QString& ruta, const FilePreview& muestra) {
    const qsizetype lineas = muestra.lineas.size();
    const QString cuantas =
        lineas > LineasDeMuestra
            ? QStringLiteral("se muestran las primeras %1 líneas").arg(LineasDeMuestra)
        : lineas == 1 ? QStringLiteral("tiene una sola línea")
                      : QStringLiteral("se muestran sus %1 líneas").arg(lineas);
    return QStringLiteral("Archivo: %1 — Codificación: %2 — %3")
        .arg(QFileInfo(ruta).fileName(), encodingName(muestra.examen.codificacion), cuantas);
}

QStandardItem* readOnlyItem(const QString& texto) {
    auto* celda = new QStandardItem(texto);
    celda->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return celda;
}

// The text on at most two lines of `ancho`: as many words as fit on the first, the rest on the
// second, which is cut with an ellipsis only when even two lines do not hold it.
QString twoLines(const QFontMetrics& letra, const QString& texto, int ancho) {
    if (letra.horizontalAdvance(texto) <= ancho)
        return texto;
    const QStringList palabras = texto.split(u' ');
    QString primera = palabras.first();
    qsizetype siguiente = 1;
    while (siguiente < palabras.size() &&
           letra.horizontalAdvance(primera + u' ' + palabras[siguiente]) <= ancho)
        primera += u' ' + palabras[siguiente++];
    const QString resto = palabras.mid(siguiente).join(u' ');
    return resto.isEmpty() ? primera
                           : primera + u'\n' + letra.elidedText(resto, Qt::ElideRight, ancho);
}

int headerMargin(const QHeaderView* encabezado) {
    return 2 * encabezado->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, encabezado);
}

// A field's column: as wide as its characters, and at least as wide as the longest word of its
// description, so that its heading reads whole on two lines.
int previewColumnWidth(const LayoutRow& fila, const QHeaderView* encabezado, int caracter) {
    int palabra = 0;
    for (const QString& parte : fila.descripcion.split(u' '))
        palabra = qMax(palabra, encabezado->fontMetrics().horizontalAdvance(parte));
    return qMax(caracter * qMax(wholeNumber(fila.longitud), CaracteresMinimos) + 12,
                palabra + headerMargin(encabezado) + 4);
}

// The field's description as its column's heading on two lines of the width, and whole in the
// tooltip with the field's positions.
QStandardItem* Titulo(const LayoutRow& fila, const QHeaderView* encabezado, int ancho) {
    auto* titulo = readOnlyItem(
        twoLines(encabezado->fontMetrics(), fila.descripcion, ancho - headerMargin(encabezado)));
    titulo->setToolTip(QStringLiteral("%1\nCampo %2: posiciones %3 a %4")
                           .arg(fila.descripcion)
                           .arg(wholeNumber(fila.orden))
                           .arg(wholeNumber(fila.desde))
                           .arg(wholeNumber(fila.hasta)));
    return titulo;
}

} // namespace

FrmImportacion::FrmImportacion(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmImportacion"));
    setHelpTopic(this, HelpTopic);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint);

    Planilla = new QTableView(this);
    Planilla->setObjectName(QStringLiteral("Planilla"));
    Planilla->setAccessibleName(QStringLiteral("Diseño de registro"));
    Planilla->setMinimumSize(760, 280);
    buildPreview();
    chkReemplaza = new QCheckBox(Reemplaza, this);
    chkReemplaza->setObjectName(QStringLiteral("chkReemplaza"));
    chkReemplaza->setLayoutDirection(Qt::RightToLeft);
    connect(chkReemplaza, &QCheckBox::toggled, this, &FrmImportacion::chkReemplaza_Click);
    BtnBuscar = new QPushButton(
        QStringLiteral("Seleccionar archivo de origen para la importación ..."), this);
    BtnBuscar->setObjectName(QStringLiteral("BtnBuscar"));
    QFont negrita = BtnBuscar->font();
    negrita.setBold(true);
    BtnBuscar->setFont(negrita);
    BtnBuscar->setDefault(true);
    connect(BtnBuscar, &QPushButton::clicked, this, &FrmImportacion::BtnBuscar_Click);
    txtArchivo = new QLineEdit(this);
    txtArchivo->setObjectName(QStringLiteral("txtArchivo"));
    txtArchivo->setAccessibleName(QStringLiteral("Archivo de origen"));
    txtArchivo->setVisible(false);
    BtnImportar = new QPushButton(QStringLiteral("&Importar"), this);
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    connect(BtnImportar, &QPushButton::clicked, this, &FrmImportacion::importPreviewedFile);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    connect(BtnCancelar, &QPushButton::clicked, this, &FrmImportacion::cancelPreview);

    auto* barra = new Pintura1(this);
    btnImprimir = barra->addBarButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                                      QStringLiteral("Imp"), {}, QKeySequence(Qt::ALT | Qt::Key_P));
    BtnSale = barra->addStandardButton(QStringLiteral("BtnSale"));
    connect(btnImprimir, &QToolButton::clicked, this, &FrmImportacion::btnImprimir_Click);
    connect(BtnSale, &QToolButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnBuscar, 1);
    botones->addWidget(BtnImportar);
    botones->addWidget(BtnCancelar);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Planilla, 1);
    izquierda->addWidget(lblCodificacion);
    izquierda->addWidget(PlanillaMuestra);
    izquierda->addWidget(chkReemplaza, 0, Qt::AlignLeft);
    izquierda->addLayout(botones);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda, 1);
    arriba->addWidget(barra);
    auto* ventana = new QVBoxLayout(this);
    ventana->addLayout(arriba, 1);
    buildStatusPanels();
    ventana->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Planilla, PlanillaMuestra);
    setTabOrder(PlanillaMuestra, chkReemplaza);
    setTabOrder(chkReemplaza, BtnBuscar);
    setTabOrder(BtnBuscar, BtnImportar);
    setTabOrder(BtnImportar, BtnCancelar);
    setTabOrder(BtnCancelar, btnImprimir);
    setTabOrder(btnImprimir, BtnSale);
    clearPreview();
}

FrmImportacion::~FrmImportacion() = default;

// Two panels of equal width: the status text, and the progress bar of the pass.
void FrmImportacion::buildStatusPanels() {
    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("Estado"));
    barra->setFrameShape(QFrame::StyledPanel);
    Estado = new QLabel(barra);
    Estado->setObjectName(QStringLiteral("lblEstado"));
    Picture1 = new PercentageBox(barra);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(16);
    QFont negrita = Picture1->font();
    negrita.setPointSize(9);
    negrita.setBold(true);
    Picture1->setFont(negrita);
    QPalette colores = Picture1->palette();
    colores.setColor(QPalette::WindowText, QColor(100, 100, 255));
    Picture1->setPalette(colores);
    auto* paneles = new QHBoxLayout(barra);
    paneles->setContentsMargins(4, 2, 4, 2);
    paneles->addWidget(Estado, 1);
    paneles->addWidget(Picture1, 1);
    static_cast<QVBoxLayout*>(layout())->addWidget(barra);
}

// The chosen file's first lines under the layout, one column a field, in a font of one width
// so that the fields line up as in the file.
void FrmImportacion::buildPreview() {
    lblCodificacion = new QLabel(this);
    lblCodificacion->setObjectName(QStringLiteral("lblCodificacion"));
    PlanillaMuestra = new QTableView(this);
    PlanillaMuestra->setObjectName(QStringLiteral("PlanillaMuestra"));
    PlanillaMuestra->setAccessibleName(QStringLiteral("Primeras líneas del archivo"));
    m_muestra = new QStandardItemModel(this);
    PlanillaMuestra->setModel(m_muestra);
    PlanillaMuestra->setItemDelegate(new VisibleBlanks(PlanillaMuestra));
    PlanillaMuestra->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PlanillaMuestra->setSelectionBehavior(QAbstractItemView::SelectRows);
    PlanillaMuestra->setSelectionMode(QAbstractItemView::SingleSelection);
    PlanillaMuestra->setTabKeyNavigation(false);
    PlanillaMuestra->setWordWrap(false);
    QHeaderView* campos = PlanillaMuestra->horizontalHeader();
    campos->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QHeaderView* lineas = PlanillaMuestra->verticalHeader();
    lineas->setSectionResizeMode(QHeaderView::Fixed);
    lineas->setDefaultSectionSize(
        qMax(QFontMetrics(fixedFont()).height(), PlanillaMuestra->fontMetrics().height()) + 4);
    // The heading's height, two lines, before there is a column to measure it by.
    const int titulos = 2 * campos->fontMetrics().height() +
                        2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, campos) + 2;
    const int alto = 2 * PlanillaMuestra->frameWidth() + titulos +
                     LineasDeMuestra * lineas->defaultSectionSize() +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, PlanillaMuestra);
    PlanillaMuestra->setMinimumSize(760, alto);
}

void FrmImportacion::Inicializo() {
    prepareWindow();
    exec();
}

void FrmImportacion::prepareWindow() {
    Form_Load();
    AsignoIconos(this);
    setWindowTitle(QStringLiteral("Importación de Datos ") +
                   (pTreg == RecordKind::Sujetos ? QStringLiteral("(SUJETOS)")
                                                 : QStringLiteral("(COMISIONES)")));
    interaction().setBusyPointer(false);
}

void FrmImportacion::Form_Load() {
    // This window words a failed load in its own way, not as the entry windows do.
    const auto wordsTheLoad = [](const Failure& failure) {
        MensajeError(QStringLiteral("Ocurrió el error ") + failure.text());
    };
    guarded(
        [this] {
            loadLayout(pTreg);
            if (!DataImp) {
                DataImp = new QueryModel(LocalDatabase(), layoutQuery(), this);
                DataImp->setObjectName(QStringLiteral("DataImp"));
                prepareGrid(Planilla, DataImp, columnsFromFormat(gridFormat()));
            } else {
                DataImp->reload();
            }
            showWholeLayout();
        },
        wordsTheLoad);
}

// The layout is short (13 fields at the most): every row and every column is on screen, so
// that no field and no remark hides behind a scroll bar.
void FrmImportacion::showWholeLayout() {
    const QHeaderView* titulos = Planilla->horizontalHeader();
    const int filas = DataImp->rowCount();
    Planilla->setMinimumSize(
        qMax(760, neededGridWidth(Planilla, columnsFromFormat(gridFormat()))),
        qMax(280, 2 * Planilla->frameWidth() + titulos->sizeHint().height() +
                      filas * Planilla->verticalHeader()->defaultSectionSize()));
}

void FrmImportacion::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void FrmImportacion::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void FrmImportacion::Form_Activate() {
    if (m_importando)
        return;
    bool tieneFilas = false;
    if (const std::optional<Failure> failure =
            caught([&] { tieneFilas = periodHasRowsOfKind(pTreg); })) {
        // Closing the box activates the window again: the same failure is told once.
        if (const QString falla = failure->text(); falla != std::exchange(m_fallaContada, falla))
            MensajeError(falla);
    } else {
        m_fallaContada.clear();
    }
    chkReemplaza->setChecked(tieneFilas);
    HabilitoControl(chkReemplaza, tieneFilas);
    Planilla->setEnabled(true);
    HabilitoControl(BtnBuscar, true);
    HabilitoControl(btnImprimir, true);
}

void FrmImportacion::chkReemplaza_Click() {
    chkReemplaza->setText(chkReemplaza->isChecked() ? Reemplaza : NoReemplaza);
}

void FrmImportacion::BtnBuscar_Click() {
    m_importando = true;
    // Where the user last took a file from; at first the user's home: the root of the program's
    // drive holds no one's files here.
    const QString archivo = interaction().openFileName(QStringLiteral("Abrir Archivo"),
                                                       lastFolder(DialogPurpose::Import), Filtros);
    rememberFileFolder(DialogPurpose::Import, archivo);
    chooseFile(archivo);
}

void FrmImportacion::chooseFile(const QString& archivo) {
    m_importando = true;
    bool mostrado = false;
    if (!archivo.isEmpty() && !isTextFileName(archivo))
        MensajeError(NotTextFileMessage);
    else if (!archivo.isEmpty())
        mostrado = previewChosenFile(archivo);
    m_importando = !txtArchivo->text().isEmpty();
    (mostrado ? BtnImportar : BtnBuscar)->setFocus();
}

// The file read as the check will read it, nothing checked or stored: a file that cannot be
// read says why, as the check would, and no import is offered.
bool FrmImportacion::previewChosenFile(const QString& archivo) {
    clearPreview();
    // The last import's count and bar are about another file.
    Estado->clear();
    Picture1->canvas().fill(Qt::white);
    Picture1->update();
    QList<LayoutRow> disenio;
    if (!guarded([&disenio] { disenio = readLayout(); }))
        return false;
    // One line more than is shown, to tell a file of more lines from one of just as many.
    // The whole file is read to learn its decoding: a large one takes a moment.
    interaction().setBusyPointer(true);
    const FilePreview muestra = previewFile(archivo, LineasDeMuestra + 1);
    interaction().setBusyPointer(false);
    if (!muestra.examen.legible) {
        MensajeError(muestra.examen.userMessage);
        return false;
    }
    fillPreview(disenio, muestra.lineas.mid(0, LineasDeMuestra));
    lblCodificacion->setText(describePreview(archivo, muestra));
    lblCodificacion->setToolTip(QDir::toNativeSeparators(archivo));
    PlanillaMuestra->setAccessibleDescription(lblCodificacion->text());
    txtArchivo->setText(archivo);
    HabilitoControl(BtnImportar, true);
    HabilitoControl(BtnCancelar, true);
    BtnImportar->setDefault(true);
    return true;
}

void FrmImportacion::fillPreview(const QList<LayoutRow>& disenio, const QStringList& lineas) {
    m_muestra->setColumnCount(int(disenio.size()));
    const int caracter = QFontMetrics(fixedFont()).horizontalAdvance(u'0');
    for (qsizetype campo = 0; campo < disenio.size(); ++campo) {
        const LayoutRow& fila = disenio[campo];
        const int ancho = previewColumnWidth(fila, PlanillaMuestra->horizontalHeader(), caracter);
        m_muestra->setHorizontalHeaderItem(
            int(campo), Titulo(fila, PlanillaMuestra->horizontalHeader(), ancho));
        PlanillaMuestra->setColumnWidth(int(campo), ancho);
    }
    for (const QString& linea : lineas) {
        QList<QStandardItem*> fila;
        for (const QString& valor : splitLine(linea, disenio))
            fila << readOnlyItem(valor);
        m_muestra->appendRow(fila);
    }
}

void FrmImportacion::importPreviewedFile() {
    // The file is chosen: neither button may act again while it is checked and stored.
    BtnImportar->setEnabled(false);
    BtnCancelar->setEnabled(false);
    runImport(txtArchivo->text(), chkReemplaza->isChecked());
    clearPreview();
    m_importando = false;
    Form_Activate();
}

void FrmImportacion::cancelPreview() {
    clearPreview();
    m_importando = false;
    BtnBuscar->setFocus();
}

void FrmImportacion::clearPreview() {
    m_muestra->clear();
    lblCodificacion->setText(SinArchivo);
    lblCodificacion->setToolTip({});
    PlanillaMuestra->setAccessibleDescription({});
    txtArchivo->clear();
    HabilitoControl(BtnImportar, false);
    HabilitoControl(BtnCancelar, false);
    BtnBuscar->setDefault(true);
}

// Escape with a preview pending drops the preview, not the window.
void FrmImportacion::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel) && !txtArchivo->text().isEmpty()) {
        cancelPreview();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmImportacion::runImport(const QString& archivo, bool reemplaza) {
    BtnBuscar->setEnabled(false);
    const ImportParameters pedido{
        pTreg, reemplaza,
        [this](const QString& estado, double porcentaje) { showProgress(estado, porcentaje); }};
    // Taken before the check, so a line opened from the listing is known to be the one checked.
    const FileFingerprint huella = takeFingerprint(archivo);
    ImportOutcome fin = ImportOutcome::Detenido;
    guarded([&] { fin = checkAndImportFile(archivo, pedido); });
    if (fin == ImportOutcome::ConErrores)
        MuestroErrores(archivo, this, importErrorLineOpener(pTreg, archivo, huella));
    MuestroEstado(2);
    BtnBuscar->setEnabled(true);
    BtnSale->setVisible(true);
    BtnSale->setFocus();
}

void FrmImportacion::showProgress(const QString& estado, double porcentaje) {
    Estado->setText(estado);
    Estado->repaint();
    DibujoPorcentaje(Picture1, porcentaje);
    Picture1->repaint();
}

void FrmImportacion::btnImprimir_Click() {
    ImprimoDisenio();
}

void openImportWindow(QWidget* ventana, const QString& pTreg, const QString& archivo) {
    FrmImportacion importacion(ventana);
    importacion.pTreg = pTreg;
    // Once the window is up, as if the file had been picked in its dialog: a file that cannot
    // be read is told over the window, where it can be chosen again.
    if (!archivo.isEmpty())
        QTimer::singleShot(0, &importacion,
                           [&importacion, archivo] { importacion.chooseFile(archivo); });
    importacion.Inicializo();
}

} // namespace sorteval
