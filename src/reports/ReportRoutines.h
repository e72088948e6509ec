#pragma once

#include <QString>

namespace sorteval {

// Shows the message of an engine result code in the error box; a code without text shows
// nothing.
void errores(int pError);

// Empties formula slots 0 to n of Listado() and its selection formula.
void LimpioFormulas(int n);

// The system title every listing receives in its formula NombreSistema.
QString systemTitle();

class TextPrinter;

// The two lines a printed listing's page heading starts with: `title`, then "Página: " and the
// page number ("#,###"); `subtitle`, then today's date. Each right-hand text starts at index
// `at` of its line, the text before it cut there if it runs that far.
void printHeadingLines(TextPrinter& printer, const QString& title, const QString& subtitle,
                       int page, int at);

// Caption and heading of the error listing: of an import file (its full path), or of the check
// before generation (an empty text).
struct ListingTitles {
    QString pTitulo;
    QString pTituloReporte;
};
ListingTitles errorListingTitles(const QString& cArchivo);
inline const QString ReporteErrores = QStringLiteral("reporteerrores.rpt");

// Writes tblErrores to path as UTF-8 text for a spreadsheet: the byte-order mark by which a
// spreadsheet knows UTF-8 (without it one reads "AÃ‘O" for "AÑO"), a header line, then one line
// per error, record number ";" description, in the order they were recorded. A field with ';',
// a quote or a line break is quoted. The file is replaced whole or not at all. Empty result on
// success, else the reason. Throws DbError when the table cannot be read.
QString exportErrors(const QString& path);

} // namespace sorteval
