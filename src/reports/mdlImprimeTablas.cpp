#include "reports/mdlImprimeTablas.h"

#include "data/Connections.h"
#include "data/Database.h"
#include "data/DatabaseHelpers.h"
#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "reports/PrintDestination.h"
#include "reports/ReportCodes.h"
#include "reports/ReportRoutines.h"
#include "session/Guard.h"
#include "session/Messages.h"

#include <memory>

namespace sorteval {

namespace {

constexpr qsizetype LargoDeLinea = 200;
// The header takes rows 0 to 4 of a page, the listing rows 5 to UltimaFila.
constexpr int PrimeraFila = 5;
constexpr int UltimaFila = 65;
constexpr double Puntos = 9;
const QString Sangria(10, u' ');

// The columns that number the rows on screen say nothing on paper.
bool isRowNumberColumn(const QString& titulo) {
    const QString inicio = regionalLocale().toUpper(titulo).left(5);
    return inicio == QLatin1String("RENGL") || inicio == QStringLiteral("N° RE");
}

// The line in pieces of at most `width` characters, each broken after the last blank that lets
// it fit (a word longer than the width is broken where the width ends): a listing line of 200
// characters is printed whole on a page that holds fewer.
QStringList wrapped(const QString& line, qsizetype width) {
    QStringList pieces;
    QString rest = line;
    while (rest.size() > width) {
        qsizetype cut = rest.lastIndexOf(u' ', width);
        if (cut <= 0)
            cut = width;
        pieces << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    if (!rest.isEmpty() || pieces.isEmpty())
        pieces << rest;
    return pieces;
}

void tellFailure(const Failure& failure) {
    MuestroEstado(2);
    showFailure(failure);
}

} // namespace

void GraboRenglon(Statement& alta, const QString& s, int n) {
    alta.execute({n, s});
}

void ArmoListado(const TableGrid& grilla) {
    Query filas = TablesDatabase().query(tableQuery(grilla.tabla));
    Database& local = LocalDatabase();
    Transaction unit(local);
    // Linea is the row's number as a number, so that a table of any length is listed whole and
    // in order.
    recreateTable(local, QStringLiteral("tmpListado"),
                  QStringLiteral("CREATE TABLE tmpListado (Linea INTEGER, Detalle TEXT(255))"));
    Statement alta =
        local.prepare(QStringLiteral("INSERT INTO tmpListado (Linea, Detalle) VALUES (?, ?)"));
    // The columns printed and their headings are the same for every row: worked out once.
    struct PrintedColumn {
        QString rotulo; // "HEADING: "
        QString campo;
    };
    QList<PrintedColumn> impresas;
    for (const TableGridColumn& columna : grilla.columnas) {
        if (!isRowNumberColumn(columna.titulo))
            impresas.append({inUpperCase(columna.titulo) + QStringLiteral(": "), columna.campo});
    }
    const QString separacion(5, u' ');
    for (int n = 1; filas.next(); ++n) {
        QString s;
        for (const PrintedColumn& columna : impresas) {
            const QString pieza =
                columna.rotulo + inUpperCase(filas.value(columna.campo).toString()) + separacion;
            if (s.size() + pieza.size() > LargoDeLinea && !s.isEmpty()) {
                GraboRenglon(alta, s, n);
                s.clear();
            }
            s += pieza;
        }
        if (!s.isEmpty())
            GraboRenglon(alta, s, n);
    }
    unit.commit();
}

void EncabezadoPagina(TextPrinter& printer, int& r, int& p, const QString& tabla) {
    if (p > 0)
        printer.newPage();
    printer.printLine({});
    printer.printLine({});
    printer.setBold(true);
    // Columns count from 0 here, as the rows and the rule do: the right-hand texts start at
    // column (page width - 15).
    printHeadingLines(printer, Sangria + systemTitle(),
                      Sangria + QStringLiteral("Tablas del Sistema (") + inUpperCase(tabla) + u')',
                      p + 1, printer.charactersPerLine() - 15);
    printer.setBold(false);
    printer.printRule();
    r = PrimeraFila;
    ++p;
}

bool printListing(TextPrinter& printer, const QString& tabla) {
    // The lines of one row keep the order they were written in.
    Query lineas = LocalDatabase().query(
        QStringLiteral("SELECT Detalle FROM tmpListado ORDER BY Linea, rowid"));
    printer.setPointSize(Puntos);
    if (!printer.begin(QStringLiteral("Tablas del Sistema (") + tabla + u')'))
        return false;
    int r = UltimaFila + 5;
    int p = 0;
    const qsizetype width = printer.charactersPerLine() - Sangria.size();
    while (lineas.next()) {
        for (const QString& piece : wrapped(lineas.value(0).toString(), width)) {
            if (r > UltimaFila)
                EncabezadoPagina(printer, r, p, tabla);
            printer.printLine(Sangria + piece);
            ++r;
        }
    }
    return printer.end();
}

namespace {

// ImprimoTabla's work, which reports its own end; what it throws is told by the caller.
void printTable(const TableGrid& grilla) {
    ArmoListado(grilla);
    // Without a printer the user may take a PDF instead, or nothing.
    TextDestination destination =
        textPrinterOrPdf(QStringLiteral("Tablas del Sistema (") + grilla.tabla + u')');
    if (!destination.printer)
        return MuestroEstado(2);
    if (!printListing(*destination.printer, grilla.tabla)) {
        Failure failure = reportFailure(ReportCode::ImpresoraNoEncontrada);
        if (const QString reason = destination.printer->errorString(); !reason.isEmpty())
            failure.description = reason;
        return tellFailure(failure);
    }
    MuestroEstado(2);
    MensajeInformacion(printedText(destination), QStringLiteral("I"));
}

} // namespace

void ImprimoTabla(const TableGrid& grilla) {
    MuestroEstado(3);
    guarded([&] { printTable(grilla); }, tellFailure);
}

} // namespace sorteval
