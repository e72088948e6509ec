/*
 * Lets the user choose a destination folder and delivers the packaged filing there. The drive
 * combo, the folder tree and the browse button lead to goToFolder or Dir1_Change, which write the
 * choice into txtCarpeta, the text the later steps read. BtnSi_Click packages the staged text file
 * in WindowsFolder, has ImprimeForm print the form and deliverPackage copy the package; a failed
 * copy leaves the window open. BtnNo_Click cleans up the staged text and closes.
 */
#include "filing/ui/frmSoportes.h"

#include "entry/ui/mdlRutinasUi.h"
#include "filing/OutputMedia.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/PackagingLibrary.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"
#include "session/UserFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace sorteval {

namespace {

// The slash lets a file name be appended directly and lets a drive's own root folder match itself
// in driveIndexOf.
QString withTrailingSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString driveLabel(const Drive& drive) {
    return drive.name.isEmpty() ? drive.root
                                : QStringLiteral("%1  (%2)").arg(drive.root, drive.name);
}

} // namespace

frmSoportes::frmSoportes(FormPrinter imprimo, DriveSource unidades, QWidget* parent)
    : QDialog(parent)
    , m_imprimo(std::move(imprimo))
    , m_listoUnidades(std::move(unidades)) {
    setObjectName(QStringLiteral("frmSoportes"));
    setHelpTopic(this, GenerationHelpTopic);
    setWindowTitle(QStringLiteral("Generar CD / Disquete / Archivo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Both captions whole: the switched-off tab stays in sight, in grey.
    SSTab1->setUsesScrollButtons(false);
    // The order of these two calls fixes the tab indexes: 0 is the diskette page that Form_Load
    // switches off, 1 the destination page that SSTab1_GotFocus tests for.
    buildDisketteTab();
    buildDestinationTab();

    auto* barra = new Pintura1(this);
    BtnSi = barra->addStandardButton(QStringLiteral("BtnSi"));
    BtnNo = barra->addStandardButton(QStringLiteral("BtnNo"));
    connect(BtnSi, &QToolButton::clicked, this, &frmSoportes::BtnSi_Click);
    connect(BtnNo, &QToolButton::clicked, this, &frmSoportes::BtnNo_Click);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(barra);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The keyboard focus lands on the tab bar, not on the tab widget around it, so the filter that
    // leads to SSTab1_GotFocus has to sit on the bar.
    SSTab1->tabBar()->installEventFilter(this);

    setTabOrder(cmbUnidades2, Dir1);
    setTabOrder(Dir1, btnExaminar);
    setTabOrder(btnExaminar, btnCrear);
    setTabOrder(btnCrear, BtnSi);
    setTabOrder(BtnSi, BtnNo);
}

frmSoportes::~frmSoportes() = default;

void frmSoportes::buildDisketteTab() {
    auto* pagina = new QWidget(SSTab1);
    Frame1 = new QGroupBox(QStringLiteral("Unidad de destino"), pagina);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmbUnidades = new QComboBox(Frame1);
    cmbUnidades->setObjectName(QStringLiteral("cmbUnidades"));
    btnFormatear = new QPushButton(QStringLiteral("Formatear unidad a:"), Frame1);
    btnFormatear->setObjectName(QStringLiteral("btnFormatear"));
    auto* marco = new QVBoxLayout(Frame1);
    marco->addWidget(cmbUnidades);
    marco->addWidget(btnFormatear);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(Frame1);
    layout->addStretch();
    SSTab1->addTab(pagina, QStringLiteral("Vía disquete"));
}

void frmSoportes::buildDestinationTab() {
    auto* pagina = new QWidget(SSTab1);
    Frame2 = new QGroupBox(QStringLiteral("Destino"), pagina);
    Frame2->setObjectName(QStringLiteral("Frame2"));

    txtCarpeta = new QLineEdit(Frame2);
    txtCarpeta->setObjectName(QStringLiteral("txtCarpeta"));
    // The path can't be typed: it changes only through the drive combo, the tree, the browse
    // button and Form_Load.
    txtCarpeta->setEnabled(false);
    btnExaminar = new QPushButton(QStringLiteral("..."), Frame2);
    btnExaminar->setObjectName(QStringLiteral("btnExaminar"));
    btnExaminar->setToolTip(QStringLiteral("Examinar"));
    connect(btnExaminar, &QPushButton::clicked, this, &frmSoportes::btnExaminar_Click);

    cmbUnidades2 = new QComboBox(Frame2);
    cmbUnidades2->setObjectName(QStringLiteral("cmbUnidades2"));
    // activated fires only for a choice made by the user. Form_Load and selectDriveOf can
    // therefore call setCurrentIndex to show a drive without sending the tree back to that drive's
    // root.
    connect(cmbUnidades2, &QComboBox::activated, this, &frmSoportes::cmbUnidades2_Click);

    m_carpetas = new QFileSystemModel(this);
    m_carpetas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_carpetas->setReadOnly(true);
    Dir1 = new QTreeView(Frame2);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setAccessibleName(QStringLiteral("Carpetas"));
    // The model goes in before the connection to selectionModel() below, because setModel gives
    // the view a new selection model and a connection to the earlier one would be lost.
    Dir1->setModel(m_carpetas);
    for (int column = 1; column < m_carpetas->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->header()->hide();
    Dir1->setMinimumHeight(200);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &frmSoportes::Dir1_Change);
    // A click on the row that is already current raises no currentChanged, yet txtCarpeta may hold
    // another path by then, for example AppFolder after a CD-ROM was picked. This second
    // connection writes the clicked folder again.
    connect(Dir1, &QTreeView::clicked, this, &frmSoportes::Dir1_Change);
    // The folders are read in the background: the current one comes into sight once its
    // parents are.
    connect(m_carpetas, &QFileSystemModel::directoryLoaded, Dir1,
            [this] { Dir1->scrollTo(Dir1->currentIndex()); });

    btnCrear = new QPushButton(QStringLiteral("Crear carpeta"), Frame2);
    btnCrear->setObjectName(QStringLiteral("btnCrear"));
    btnCrear->setToolTip(QStringLiteral("Crear carpeta"));
    connect(btnCrear, &QPushButton::clicked, this, &frmSoportes::btnCrear_Click);

    Label2 = new QLabel(Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel(Frame2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    Image1->setEnabled(false);
    chkInternet = new QCheckBox(QStringLiteral("presentación por Internet "), Frame2);
    chkInternet->setObjectName(QStringLiteral("chkInternet"));
    chkInternet->setToolTip(QStringLiteral("marcar si envía la presentación por internet"));
    chkInternet->setLayoutDirection(Qt::RightToLeft);
    chkInternet->setChecked(true);
    chkInternet->setEnabled(false);
    Label1 = new QLabel(Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto* marco = new QGridLayout(Frame2);
    marco->addWidget(txtCarpeta, 0, 0, 1, 2);
    marco->addWidget(btnExaminar, 0, 2);
    marco->addWidget(cmbUnidades2, 1, 0, 1, 3);
    marco->addWidget(Dir1, 2, 0, 1, 3);
    marco->addWidget(btnCrear, 3, 0);
    marco->addWidget(Label2, 3, 1, 1, 2);
    marco->addWidget(Image1, 4, 0);
    marco->addWidget(chkInternet, 4, 1, 1, 2, Qt::AlignRight);
    marco->addWidget(Label1, 5, 0, 1, 3);
    marco->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(Frame2);
    SSTab1->addTab(pagina,
                   QStringLiteral("Generar Archivo para Transferencia Electrónica de Datos"));
}

void frmSoportes::Inicializo() {
    prepareWindow();
    exec();
}

void frmSoportes::prepareWindow() {
    Form_Load();
    interaction().setBusyPointer(false);
}

void frmSoportes::Form_Load() {
    const SessionContext& s = session();
    AsignoIconos(this);
    HabilitoControl(btnFormatear, true);
    cmbUnidades->clear();
    cmbUnidades->addItem(QStringLiteral("A:"));
    cmbUnidades->setCurrentIndex(0);
    // The drives are listed first because driveIndexOf searches m_unidades; with the list still
    // empty it would give -1 for every folder.
    LlenocmbUnidades2();
    const int unidad = driveIndexOf(s.AppFolder);
    cmbUnidades2->setCurrentIndex(unidad);
    // When no listed drive holds the folder, the root comes from the volume the system reports for
    // it, so the tree still has a place to start.
    goToFolder(s.AppFolder,
               unidad >= 0 ? m_unidades[unidad].root : QStorageInfo(s.AppFolder).rootPath());
    txtCarpeta->setText(s.AppFolder);
    Label2->setText(QStringLiteral("N° Verificador: ") + s.VerificationNumber);
    SSTab1->setTabEnabled(0, false);
    SSTab1->setCurrentIndex(1);
}

// Row i of the combo is m_unidades[i]. cmbUnidades2_Click and selectDriveOf use the index both
// ways, so the list and the combo have to be filled together and in the same order.
void frmSoportes::LlenocmbUnidades2() {
    m_unidades = m_listoUnidades();
    cmbUnidades2->clear();
    for (const Drive& drive : m_unidades)
        cmbUnidades2->addItem(driveLabel(drive));
}

void frmSoportes::cmbUnidades2_Click(int index) {
    if (index < 0 || index >= m_unidades.size())
        return;
    const Drive drive = m_unidades[index];
    if (!drive.readable)
        MensajeError(QStringLiteral("No se puede leer la unidad seleccionada."));
    // This leaves before goToFolder: the tree and txtCarpeta stay on the earlier folder while the
    // combo shows the refused drive, until SSTab1_GotFocus brings the combo back.
    if (drive.type == DriveType::RamDisk) {
        MensajeError(QStringLiteral("Unidad de disco inválida"));
        return;
    }
    goToFolder(drive.root, drive.root);
    // Creating folders is offered on neither removable nor CD-ROM drives, browsing on all but
    // CD-ROM. A removable drive thus has btnCrear off and btnExaminar on; a CD-ROM has both off.
    const bool disco = drive.type != DriveType::Removable && drive.type != DriveType::CdRom;
    btnCrear->setEnabled(disco);
    btnExaminar->setEnabled(drive.type != DriveType::CdRom);
    // goToFolder has just written the CD-ROM's root as the destination, so this has to come after
    // it to put the program's folder back.
    if (drive.type == DriveType::CdRom)
        txtCarpeta->setText(session().AppFolder);
}

// setCurrentIndex can fire Dir1_Change, which writes the tree's own path into txtCarpeta. The last
// line then writes the folder asked for, so that one stands even when the model has no index for
// it.
void frmSoportes::goToFolder(const QString& carpeta, const QString& raiz) {
    Dir1->setRootIndex(m_carpetas->setRootPath(raiz));
    const QModelIndex actual = m_carpetas->index(carpeta);
    Dir1->setCurrentIndex(actual);
    Dir1->scrollTo(actual);
    txtCarpeta->setText(withTrailingSlash(carpeta));
}

void frmSoportes::Dir1_Change() {
    const QModelIndex actual = Dir1->currentIndex();
    // filePath gives a folder such as "C:/Datos" without its final slash, which is added here; a
    // root such as "C:/" already has one and stays as it is.
    if (actual.isValid())
        txtCarpeta->setText(withTrailingSlash(m_carpetas->filePath(actual)));
}

// The longest matching root wins, since one drive may be mounted inside another. With the roots
// "/" and "/media/usb/", the folder "/media/usb/datos" starts with both; the second has 11
// characters against 1 and is chosen. Between roots of equal length the first listed stays.
int frmSoportes::driveIndexOf(const QString& carpeta) const {
    const QString camino = withTrailingSlash(QFileInfo(carpeta).absoluteFilePath());
    int elegida = -1;
    for (int i = 0; i < m_unidades.size(); ++i) {
        const QString& raiz = m_unidades[i].root;
        if (camino.startsWith(raiz) &&
            (elegida < 0 || raiz.size() > m_unidades[elegida].root.size()))
            elegida = i;
    }
    return elegida;
}

void frmSoportes::selectDriveOf(const QString& carpeta) {
    const int unidad = driveIndexOf(carpeta);
    if (unidad >= 0)
        cmbUnidades2->setCurrentIndex(unidad);
}

bool frmSoportes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SSTab1->tabBar() && event->type() == QEvent::FocusIn)
        SSTab1_GotFocus();
    // The event is only observed: the base class's answer is passed on, so the tab bar still gets
    // its focus.
    return QDialog::eventFilter(watched, event);
}

void frmSoportes::SSTab1_GotFocus() {
    if (SSTab1->currentIndex() == 1)
        selectDriveOf(txtCarpeta->text());
}

void frmSoportes::btnExaminar_Click() {
    const QString elegida = BuscoCarpeta(lastFolder(DialogPurpose::Media, txtCarpeta->text()));
    // A cancelled choice, as empty text, and a bare "D:" with its two characters change nothing;
    // "D:/" has three and goes on.
    if (elegida.trimmed().size() <= 2)
        return;
    rememberFolder(DialogPurpose::Media, elegida);
    const int unidad = driveIndexOf(elegida);
    goToFolder(elegida, unidad >= 0 ? m_unidades[unidad].root : QStorageInfo(elegida).rootPath());
    txtCarpeta->setText(elegida);
    selectDriveOf(elegida);
}

void frmSoportes::btnCrear_Click() {
    const std::optional<QString> nombre = interaction().inputText(
        QStringLiteral("Crear Carpeta"),
        QStringLiteral("Introduzca el nombre de la carpeta que quiere crear"), QString());
    // A cancelled prompt, an empty name and one of 255 characters or more end here without a
    // message; other unsuitable names are answered by folderNameRefusal.
    if (!nombre || nombre->isEmpty() || nombre->size() >= 255)
        return;
    const QString refusal = folderNameRefusal(*nombre);
    if (!refusal.isEmpty()) {
        MensajeError(refusal);
        return;
    }
    const QString carpeta = txtCarpeta->text() + *nombre;
    // Checked before the creation so that an existing folder gets its own message instead of a
    // numbered failure.
    if (QFileInfo(carpeta).isDir()) {
        MensajeError(QStringLiteral("Ya existe la carpeta ") + carpeta);
        return;
    }
    if (const std::optional<Failure> failure = createOnePrivateFolder(carpeta))
        MensajeError(failureWithNumber(*failure, QString()));
}

void frmSoportes::BtnSi_Click() {
    const SessionContext& s = session();
    interaction().setBusyPointer(true);
    // The destination must differ from the staging folder: deliverPackage copies the package and
    // then removes the staged one, which in the same folder would be the delivered file itself.
    if (!txtCarpeta->text().isEmpty() && sameFolder(txtCarpeta->text(), s.WindowsFolder)) {
        MensajeError(QStringLiteral("No se puede generar la presentación en la carpeta "
                                    "indicada.\r\nDebe ser diferente a la carpeta donde se "
                                    "prepara la presentación: ") +
                     QDir::toNativeSeparators(s.WindowsFolder));
        interaction().setBusyPointer(false);
        return;
    }
    // The name is kept in the member so that BtnNo_Click can still remove this text file if the
    // session's OutputFileName changes afterwards.
    m_archivoTexto = s.OutputFileName;
    QString mensaje;
    if (filewin(s.WindowsFolder + m_archivoTexto, mensaje) != 0) {
        MensajeError(mensaje);
        return;
    }
    interaction().setBusyPointer(false);
    // The last four characters, the extension with its dot, give way to a pattern: "F123.txt"
    // looks for "F123*.B64". When several packages match, the order by name decides which one is
    // first.
    const QStringList paquetes =
        QDir(s.WindowsFolder)
            .entryList({m_archivoTexto.left(m_archivoTexto.size() - 4) + QStringLiteral("*.B64")},
                       QDir::Files, QDir::Name);
    if (paquetes.isEmpty()) {
        MensajeAdvertencia(QStringLiteral("Aún no ha generado la presentación."));
        return;
    }
    m_paquete = paquetes.first();
    // ImprimeForm is an argument, so it finishes before deliverPackage starts: the form is handled
    // first, and its result tells the closing message whether to name a PDF.
    deliverPackage(m_paquete, ImprimeForm(m_paquete));
}

QString frmSoportes::ImprimeForm(const QString& paquete) {
    Label1->setText(QStringLiteral("Imprimiendo formulario ..."));
    // repaint draws at once; an ordinary update would wait for the event loop, which doesn't run
    // while the printer callback is working.
    Label1->repaint();
    const QString recibo =
        txtCarpeta->text() + QFileInfo(paquete).completeBaseName() + QStringLiteral(".pdf");
    bool onlyReceipt = false;
    // onlyReceipt starts as false, so a callback that fails gives an empty text and the delivery
    // goes on without mentioning a PDF.
    guarded([&] { onlyReceipt = m_imprimo(*this, paquete, recibo); });
    Label1->clear();
    Label1->repaint();
    return onlyReceipt ? recibo : QString();
}

void frmSoportes::deliverPackage(const QString& paquete, const QString& recibo) {
    const QString staged = session().WindowsFolder + paquete;
    // On failure the staged package is left in place and the window stays open, so the user can
    // pick another folder and accept again.
    if (const std::optional<Failure> failure = copyPackage(staged, txtCarpeta->text() + paquete)) {
        showFailure(*failure);
        return;
    }
    Label1->clear();
    // Remembered only once the copy has succeeded; the next browse can start from this folder.
    rememberFolder(DialogPurpose::Media, txtCarpeta->text());
    QString done = QStringLiteral("El proceso finalizó correctamente.");
    if (!recibo.isEmpty())
        done += QStringLiteral("\r\nNo hay una impresora disponible: el formulario se guardó "
                               "como PDF en ") +
                QDir::toNativeSeparators(recibo) + u'.';
    MensajeInformacion(done, QStringLiteral("I"));
    // The staged package goes last, when the copy is already at the destination.
    QFile::remove(staged);
    accept();
}

void frmSoportes::BtnNo_Click() {
    const SessionContext& s = session();
    if (!sameFolder(txtCarpeta->text(), s.WindowsFolder)) {
        // Both names are tried because they can differ: m_archivoTexto is empty until an accept,
        // and the session's name may have changed since. When they are equal, the second remove
        // just finds no file. The checks for empty names keep the bare folder path out of remove.
        if (!m_archivoTexto.isEmpty())
            QFile::remove(s.WindowsFolder + m_archivoTexto);
        if (!s.OutputFileName.isEmpty())
            QFile::remove(s.WindowsFolder + s.OutputFileName);
    }
    reject();
}

} // namespace sorteval
