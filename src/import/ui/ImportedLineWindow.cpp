/*
 * Shows one line of an import file cut by its layout, so the user can see the field an error is
 * about. importErrorLineOpener reads the layout and hands back a callback for the rows of the
 * error listing. When a row is opened, the callback reads that line from the file, has showLine
 * fill an ImportedLineWindow and runs it modally. showLine sets the labels and passes the text to
 * fillFields, which draws the ruler and the table.
 */
#include "import/ui/ImportedLineWindow.h"

#include "import/ui/VisibleBlanks.h"
#include "platform/Interaction.h"
#include "platform/ui/AsignoIconos.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"
#include "session/Guard.h"
#include "session/Messages.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorteval {

namespace {

// The order here is the order of the cells fillFields builds for a row, and the size sets the
// table's column count. The value must stay last: the constructor stretches the last column and
// gives it the VisibleBlanks delegate.
const QStringList Titulos = {QStringLiteral(""),      QStringLiteral("N°"),
                             QStringLiteral("Campo"), QStringLiteral("Desde"),
                             QStringLiteral("Hasta"), QStringLiteral("Valor")};

QTableWidgetItem* readOnlyCell(const QString& texto) {
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The furthest position a field reaches: a field from 14 with length 5 ends at 14 + 5 - 1 = 18.
// The maximum is kept, so the rows need not come in order of position; an empty layout gives 0.
int layoutEnd(const QList<LayoutRow>& disenio) {
    int fin = 0;
    for (const LayoutRow& fila : disenio)
        fin = qMax(fin, wholeNumber(fila.desde) + wholeNumber(fila.longitud) - 1);
    return fin;
}

} // namespace

// The window flags leave a title bar without a close button, so the user leaves through BtnSale or
// Escape.
ImportedLineWindow::ImportedLineWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , lblArchivo(new QLabel(this))
    , lblError(new QLabel(this))
    , lblLargo(new QLabel(this))
    , txtLinea(new QPlainTextEdit(this))
    , PlanillaCampos(new QTableWidget(0, int(Titulos.size()), this)) {
    setObjectName(QStringLiteral("FrmLineaImportada"));
    setHelpTopic(this, ListingsHelpTopic);
    lblArchivo->setObjectName(QStringLiteral("lblArchivo"));
    lblArchivo->setWordWrap(true);
    lblArchivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    lblLargo->setObjectName(QStringLiteral("lblLargo"));
    QFont negrita = lblError->font();
    negrita.setBold(true);
    lblError->setFont(negrita);
    QPalette rojo = lblError->palette();
    rojo.setColor(QPalette::WindowText, QColor(170, 0, 0));
    lblError->setPalette(rojo);

    const QFont fija = fixedFont();
    txtLinea->setObjectName(QStringLiteral("txtLinea"));
    txtLinea->setAccessibleName(QStringLiteral("Línea bajo la regla de posiciones"));
    txtLinea->setReadOnly(true);
    txtLinea->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLinea->setFont(fija);
    txtLinea->setFixedHeight(QFontMetrics(fija).lineSpacing() * 4 + 2 * txtLinea->frameWidth() +
                             24);

    PlanillaCampos->setObjectName(QStringLiteral("PlanillaCampos"));
    PlanillaCampos->setAccessibleName(QStringLiteral("Campos de la línea"));
    PlanillaCampos->setHorizontalHeaderLabels(Titulos);
    PlanillaCampos->verticalHeader()->setVisible(false);
    PlanillaCampos->setSelectionBehavior(QAbstractItemView::SelectRows);
    PlanillaCampos->setSelectionMode(QAbstractItemView::SingleSelection);
    PlanillaCampos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PlanillaCampos->horizontalHeader()->setStretchLastSection(true);
    PlanillaCampos->setMinimumSize(700, 300);
    // The table doesn't take ownership of a delegate; as its parent it does delete it.
    PlanillaCampos->setItemDelegateForColumn(int(Titulos.size()) - 1,
                                             new VisibleBlanks(PlanillaCampos));

    auto* barra = new Pintura1(this);
    BtnSale = barra->addStandardButton(QStringLiteral("BtnSale"));
    connect(BtnSale, &QToolButton::clicked, this, &QDialog::accept);

    auto* datos = new QVBoxLayout;
    datos->addWidget(lblArchivo);
    datos->addWidget(lblError);
    datos->addWidget(lblLargo);
    datos->addWidget(txtLinea);
    datos->addWidget(PlanillaCampos, 1);
    auto* ventana = new QHBoxLayout(this);
    ventana->addLayout(datos, 1);
    ventana->addWidget(barra);
    resize(880, 560);

    setTabOrder(txtLinea, PlanillaCampos);
    setTabOrder(PlanillaCampos, BtnSale);
}

// Call it before exec: until then the labels and the table are empty. `campo` is an index into
// `disenio` from 0; -1 or any other index outside the list marks no field.
void ImportedLineWindow::showLine(const QString& archivo, qint64 numero, const FileLine& linea,
                                  const QList<LayoutRow>& disenio, const QString& error,
                                  int campo) {
    setWindowTitle(QStringLiteral("Línea %1 del archivo a importar").arg(numero));
    lblArchivo->setText(
        QStringLiteral("Archivo: %1 — Codificación: %2")
            .arg(QDir::toNativeSeparators(archivo), encodingName(linea.codificacion)));
    lblError->setText(QStringLiteral("Error: ") + error);
    const int fin = layoutEnd(disenio);
    lblLargo->setText(QStringLiteral("La línea tiene %1 caracteres; el diseño ocupa %2.")
                          .arg(linea.characterCount)
                          .arg(fin));
    fillFields(linea.texto, disenio, fin, campo);
    AsignoIconos(this);
}

void ImportedLineWindow::fillFields(const QString& linea, const QList<LayoutRow>& disenio,
                                    int largo, int campo) {
    // Points into the caller's list, which outlives this call. Null means no field to mark, and
    // lineUnderRuler then gets position 0 and length 0.
    const LayoutRow* marcado = campo >= 0 && campo < disenio.size() ? &disenio[campo] : nullptr;
    txtLinea->setPlainText(lineUnderRuler(linea, largo, marcado ? wholeNumber(marcado->desde) : 0,
                                          marcado ? wholeNumber(marcado->longitud) : 0)
                               .join(u'\n'));
    // The mark may lie past the width of the box: the end of the mark is brought into view.
    QTextCursor marca(txtLinea->document()->lastBlock());
    marca.movePosition(QTextCursor::EndOfBlock);
    txtLinea->setTextCursor(marca);
    txtLinea->ensureCursorVisible();
    const QStringList valores = splitLine(linea, disenio);
    // Rows follow the layout, not the line: each field gets its row, with an empty value where
    // splitLine returned none for it.
    PlanillaCampos->setRowCount(int(disenio.size()));
    for (int fila = 0; fila < disenio.size(); ++fila) {
        const LayoutRow& d = disenio[fila];
        const QStringList textos = {fila == campo ? QStringLiteral("►") : QString(),
                                    QString::number(fila + 1),
                                    d.descripcion,
                                    d.desde,
                                    d.hasta,
                                    valores.value(fila)};
        for (int columna = 0; columna < textos.size(); ++columna) {
            QTableWidgetItem* item = readOnlyCell(textos[columna]);
            if (fila == campo) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
                item->setForeground(QColor(170, 0, 0));
            }
            PlanillaCampos->setItem(fila, columna, item);
        }
    }
    PlanillaCampos->resizeColumnsToContents();
    // The loop has filled the row by now, so item(campo, 0) isn't null.
    if (campo >= 0 && campo < disenio.size()) {
        PlanillaCampos->selectRow(campo);
        PlanillaCampos->scrollToItem(PlanillaCampos->item(campo, 0));
    }
    PlanillaCampos->setFocus();
}

// The layout is read here, once, and copied into the callback, so opening a row reads only the
// file. If the layout can't be read, the target returned is empty.
ErrorRowTarget importErrorLineOpener(const QString& pTreg, const QString& archivo,
                                     const FileFingerprint& huella) {
    QList<LayoutRow> disenio;
    if (caught([&disenio] { disenio = readLayout(); }))
        return {};
    // Captures by value because the callback runs after this function has returned. It expects the
    // line number in the row's first value and the error text in its second; a missing or
    // non-numeric number turns into 0 and is taken as an error of the whole file.
    const auto abro = [pTreg, archivo, huella, disenio](const QVariantList& valores) {
        const qint64 numero = valores.value(0).toLongLong();
        const QString error = valores.value(1).toString();
        // No line to open: the whole text says which agent, month or game it is about.
        if (numero < 1) {
            MensajeInformacion(QStringLiteral("Este error es del archivo entero, no de una de sus "
                                              "líneas:\r\n\r\n") +
                                   error,
                               QStringLiteral("I"));
            return;
        }
        // The file is read from its start to the line: a late line of a large file takes a
        // moment.
        interaction().setBusyPointer(true);
        const FileLine linea = readFileLine(archivo, numero, huella);
        // Put back before either outcome, so neither the error box nor the window appears under
        // the busy pointer.
        interaction().setBusyPointer(false);
        if (!linea.falla.isEmpty()) {
            MensajeError(linea.falla);
            return;
        }
        // The parent is the modal window active at that moment, so this one opens over it; exec
        // then holds the callback until it is closed.
        ImportedLineWindow ventana(QApplication::activeModalWidget());
        ventana.showLine(archivo, numero, linea, disenio, error, fieldNamedByError(pTreg, error));
        ventana.exec();
    };
    return {abro, QStringLiteral("Enter o doble clic sobre un error: ver su línea del archivo")};
}

} // namespace sorteval
