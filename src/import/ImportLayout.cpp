#include "import/ImportLayout.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "platform/Format.h"
#include "platform/Interaction.h"
#include "reports/PrintDestination.h"
#include "reports/ReportRoutines.h"
#include "session/Messages.h"

#include <memory>

namespace sorteval {

namespace {

bool isFailureOfTheDisk(const DbError& error) {
    switch (error.number()) {
    case DbErrorNumber::DiskFull:
    case DbErrorNumber::ReadOnly:
    case DbErrorNumber::NoPermission:
    case DbErrorNumber::DiskError:
        return true;
    default:
        return false;
    }
}

// What reading the first row of an empty layout reports.
QString emptyLayoutError() {
    return Failure{QStringLiteral("No hay ningún registro activo."), DbErrorNumber::NoCurrentRecord}
        .text();
}

const QString CreoLocal = QStringLiteral(
    "CREATE TABLE DisenioImportacion (Tipo TEXT(1), Orden TEXT(2), Descripcion Text(50), "
    "Desde Text(4), Hasta Text(4), TipoDatos Text(50), Longitud Text(50), Formato Text(50))");

// Orden, Desde and Hasta go in as numbers, as the layout's readers compare them; a value that
// is no number stays empty, so the check reports its position as missing.
QVariant asNumber(const QVariant& valor) {
    bool ok = false;
    const qlonglong numero = valor.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(numero) : QVariant();
}

void copyLayoutRows(Database& local) {
    Query origen = TablesDatabase().query(
        QStringLiteral("SELECT Tipo, Orden, Descripcion, Desde, Hasta, TipoDatos, Longitud, "
                       "Formato FROM DisenioImportacion ORDER BY Orden"));
    Statement inserto = local.prepare(
        QStringLiteral("INSERT INTO DisenioImportacion (Tipo, Orden, Descripcion, Desde, Hasta, "
                       "TipoDatos, Longitud, Formato) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    Transaction unidad(local);
    while (origen.next()) {
        inserto.execute({origen.value(0).toString(), asNumber(origen.value(1)),
                         origen.value(2).toString(), asNumber(origen.value(3)),
                         asNumber(origen.value(4)), origen.value(5).toString(),
                         origen.value(6).toString(), origen.value(7).toString()});
    }
    unidad.commit();
}

// A row is present when both its positions are given and above zero; the message of the first
// that is not, Desde before Hasta, or an empty text.
QString missingPositionMessage(const LayoutRow& fila) {
    if (wholeNumber(fila.desde) <= 0)
        return QStringLiteral("La posición DESDE no puede estar vacía o en cero.");
    if (wholeNumber(fila.hasta) <= 0)
        return QStringLiteral("La posición HASTA no puede estar vacía o en cero.");
    return QString();
}

bool rangesOverlap(const LayoutRow& a, const LayoutRow& b) {
    return wholeNumber(a.desde) <= wholeNumber(b.hasta) &&
           wholeNumber(b.desde) <= wholeNumber(a.hasta);
}

// The first fault of the layout, or an empty text.
QString firstLayoutFault(const QList<LayoutRow>& filas) {
    const QString primera = missingPositionMessage(filas.first());
    if (!primera.isEmpty())
        return primera;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        for (qsizetype j = i + 1; j < filas.size(); ++j) {
            const QString falta = missingPositionMessage(filas[j]);
            if (!falta.isEmpty())
                return falta;
            if (rangesOverlap(filas[i], filas[j]))
                return QStringLiteral("Tiene rangos superpuestos en el diseño ingresado.");
        }
    }
    return QString();
}

} // namespace

int wholeNumber(const QString& texto) {
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    return ok ? numero : 0;
}

void CreoDisenio() {
    Database& local = LocalDatabase();
    // A missing table to drop or to copy from is skipped; a disk that is full or may not be
    // written is not: the import would fail later for a reason that named some table.
    const auto paso = [](const auto& hacer) {
        try {
            hacer();
        } catch (const DbError& error) {
            if (isFailureOfTheDisk(error))
                throw;
        }
    };
    paso([&] { local.execute(QStringLiteral("DROP TABLE DisenioImportacion")); });
    paso([&] { local.execute(CreoLocal); });
    paso([&] { copyLayoutRows(local); });
}

void loadLayout(const QString& pTreg) {
    CreoDisenio();
    Database& local = LocalDatabase();
    Transaction unidad(local);
    if (local.tableExists(QStringLiteral("tmpImportacion")))
        local.execute(QStringLiteral("DROP TABLE tmpImportacion"));
    local.execute(QStringLiteral("CREATE TABLE tmpImportacion AS SELECT * FROM "
                                 "DisenioImportacion WHERE Tipo = ? ORDER BY rowid"),
                  {pTreg});
    unidad.commit();
}

QList<LayoutRow> readLayout() {
    QList<LayoutRow> filas;
    Query rows = LocalDatabase().query(
        QStringLiteral("SELECT Orden, Descripcion, Desde, Hasta, TipoDatos, Longitud, Formato "
                       "FROM tmpImportacion ORDER BY rowid"));
    while (rows.next()) {
        filas.append({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                      rows.value(3).toString(), rows.value(4).toString(), rows.value(5).toString(),
                      rows.value(6).toString()});
    }
    return filas;
}

bool ControloDisenio(const QList<LayoutRow>& filas) {
    const QString falla = filas.isEmpty() ? emptyLayoutError() : firstLayoutFault(filas);
    if (falla.isEmpty())
        return true;
    MensajeError(falla);
    return false;
}

namespace {

// The number a printer that fails in the middle of a job reports with.
constexpr int ErrorDeImpresora = 482;
// The last line of a page that holds a row, and the first below the heading.
constexpr int UltimaLinea = 65;
constexpr int PrimeraLinea = 6;
// The sizes of the characters: at 7 points the cells of a row take 78 columns, and its remark
// ("Observaciones", up to 50 characters) fits the rest of an A4 line only at 6.
constexpr double Puntos = 7;
constexpr double PuntosDelFormato = 6;
constexpr int ColumnaDelFormato = 79;

// Writes the text into the line from the column (from 1) on, padding the line with blanks.
void writeAtColumn(QString& linea, int columna, const QString& texto) {
    if (linea.size() < columna - 1)
        linea = linea.leftJustified(columna - 1);
    linea = linea.left(columna - 1) + texto;
}

QString ruleLine(const TextPrinter& impresora) {
    return QString(impresora.charactersPerLine(), u'-');
}

void printHeading(TextPrinter& impresora, int pagina) {
    if (pagina > 1)
        impresora.newPage();
    impresora.setBold(true);
    impresora.printLine({});
    // The right-hand texts start at column (page width - 15), counted from 1 as the layout's
    // columns are.
    printHeadingLines(impresora, u' ' + systemTitle(),
                      QStringLiteral(" Diseño de registro de importación"), pagina,
                      impresora.charactersPerLine() - 15 - 1);
    impresora.printLine(ruleLine(impresora));
    QString columnas;
    const std::pair<int, const char16_t*> titulos[] = {{2, u"N°"},
                                                       {4, u"|"},
                                                       {6, u"Nombre del Campo"},
                                                       {43, u"|"},
                                                       {44, u"Desde"},
                                                       {50, u"|"},
                                                       {51, u"Hasta"},
                                                       {56, u"|"},
                                                       {58, u"Tipo de dato"},
                                                       {71, u"|"},
                                                       {73, u"Tam"},
                                                       {77, u"|"},
                                                       {ColumnaDelFormato, u"Observaciones"}};
    for (const auto& [columna, texto] : titulos)
        writeAtColumn(columnas, columna, QString::fromUtf16(texto));
    impresora.printLine(columnas);
    impresora.printLine(ruleLine(impresora));
    impresora.setBold(false);
}

QString formatRowLine(const LayoutRow& fila) {
    QString linea;
    writeAtColumn(linea, 2, Format(wholeNumber(fila.orden), QStringLiteral("00")));
    writeAtColumn(linea, 4, QStringLiteral("|"));
    writeAtColumn(linea, 6, fila.descripcion);
    writeAtColumn(linea, 43, QStringLiteral("|"));
    writeAtColumn(linea, 45, Format(wholeNumber(fila.desde), QStringLiteral("000")));
    writeAtColumn(linea, 50, QStringLiteral("|"));
    writeAtColumn(linea, 52, Format(wholeNumber(fila.hasta), QStringLiteral("000")));
    writeAtColumn(linea, 56, QStringLiteral("|"));
    writeAtColumn(linea, 58, fila.tipoDatos.left(12));
    writeAtColumn(linea, 71, QStringLiteral("|"));
    writeAtColumn(linea, 73, fila.longitud.left(3));
    writeAtColumn(linea, 77, QStringLiteral("|"));
    return linea.leftJustified(ColumnaDelFormato - 1);
}

const QString TituloDelDisenio = QStringLiteral("Diseño de registro de importación");

// Empty when the printout went to the printer; otherwise the failure as the user reads it.
QString printLayoutRows(const QList<LayoutRow>& filas, TextPrinter& impresora) {
    impresora.setPointSize(Puntos);
    if (!impresora.begin(TituloDelDisenio))
        return Failure{impresora.errorString(), ErrorDeImpresora}.text();
    int linea = UltimaLinea + 5;
    int pagina = 0;
    for (const LayoutRow& fila : filas) {
        if (linea > UltimaLinea) {
            printHeading(impresora, ++pagina);
            linea = PrimeraLinea;
        }
        impresora.printWithRemark(formatRowLine(fila), fila.formato, PuntosDelFormato);
        ++linea;
    }
    impresora.printLine(ruleLine(impresora));
    if (!impresora.end())
        return Failure{impresora.errorString(), ErrorDeImpresora}.text();
    return {};
}

} // namespace

void ImprimoDisenio() {
    QString falla;
    TextDestination destino;
    try {
        const QList<LayoutRow> filas = readLayout();
        if (filas.isEmpty()) {
            falla = emptyLayoutError();
        } else {
            // Without a printer the user may take a PDF instead, or nothing.
            destino = textPrinterOrPdf(TituloDelDisenio);
            if (!destino.printer)
                return;
            MuestroEstado(1);
            falla = printLayoutRows(filas, *destino.printer);
        }
    } catch (const DbError& error) {
        falla = error.failure().text();
    }
    MuestroEstado(2);
    if (falla.isEmpty())
        MensajeInformacion(printedText(destino), QString());
    else
        MensajeError(falla);
}

} // namespace sorteval
