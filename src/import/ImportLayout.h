#pragma once

#include <QList>
#include <QString>

namespace sorteval {

// One field of an import record as the layout table holds it: positions and lengths are whole
// numbers kept as text, read with wholeNumber().
struct LayoutRow {
    QString orden;
    QString descripcion;
    QString desde;
    QString hasta;
    QString tipoDatos;
    QString longitud;
    QString formato;
};

// A layout value as a whole number; 0 when it is empty or not a number.
int wholeNumber(const QString& texto);

// Rebuilds the local DisenioImportacion of LocalDatabase() from TablesDatabase(), rows in
// ascending Orden. A step that fails is skipped and nothing is reported: a missing source
// leaves the local table empty.
void CreoDisenio();

// What the import window does when it loads: CreoDisenio, then tmpImportacion made afresh with
// the local rows of the kind, in their order. Throws DbError.
void loadLayout(const QString& pTreg);

// The rows of tmpImportacion in table order. Throws DbError.
QList<LayoutRow> readLayout();

// True when every row has a Desde and a Hasta above zero and no two rows share a position.
// Otherwise the first fault, taking the rows in order and each against those after it, is
// shown with MensajeError and the result is false. A layout without rows cannot be read: the
// engine's "no current record" error is shown.
bool ControloDisenio(const QList<LayoutRow>& filas);

// Prints the rows of tmpImportacion on the default printer, laid out in character cells of 7
// points: a bold heading on each page (system title, page number, date, column titles), one
// line a row with its remark in 6 points (so that the line fits an A4 page whole), 60 rows a
// page, a closing rule; then "La impresión finalizó correctamente.". Without a printer the
// user may have it as a PDF instead (textPrinterOrPdf). A printer that fails, or a layout that
// cannot be read, ends it with the error shown.
void ImprimoDisenio();

} // namespace sorteval
