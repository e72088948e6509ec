#pragma once

#include "reports/SystemTables.h"

#include <QString>

namespace sorteval {

class Statement;
class TextPrinter;

// Prints the table a window shows on the default printer as a plain listing: one line per
// row (more for a long row), 61 lines a page under the page header; without a printer, as a
// PDF if the user takes it (textPrinterOrPdf). Reports the end, or whatever kept the listing
// from being made or printed, in a box; throws nothing.
void ImprimoTabla(const TableGrid& grilla);

// Fills the work table tmpListado of LocalDatabase() with the listing's lines: for every row
// of the table, "HEADING: VALUE     " for each grid column but the row-number ones, joined
// into lines of at most 200 characters, each carrying the row's number. The table left by an
// earlier printout is made anew. Throws DbError; tmpListado is then as before.
void ArmoListado(const TableGrid& grilla);

// Prints tmpListado's lines on the printer at 9 points under the header of the table, each
// wrapped at the page's width (between its pieces where it can), so that none runs off the
// page. False when the printer failed (its errorString() says why). Throws DbError.
bool printListing(TextPrinter& printer, const QString& tabla);

// Starts page p + 1 (a new page from the second on) with its header: the system's title and
// the page number, the table's name and the date, a rule. r becomes the page's first listing
// row.
void EncabezadoPagina(TextPrinter& printer, int& r, int& p, const QString& tabla);

// One line of the listing for row n, through alta, the INSERT of tmpListado.
void GraboRenglon(Statement& alta, const QString& s, int n);

} // namespace sorteval
