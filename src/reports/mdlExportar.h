#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

namespace sorteval {

// What cleans every field of an export line but the first (the filing's LimpioTexto: the
// caller passes it, it lives above this layer).
using FieldCleaner = std::function<QString(const QString&)>;

// One line of an export, without its end: each value in upper case and trimmed, every one
// after the first cleaned, joined by ";". Every value after the first gets its separator,
// empty or null as it may be, so each line has as many fields as the header.
QString exportLine(const QVariantList& valores, const FieldCleaner& limpio);

// Asks for a folder and writes the listed table there as its name + ".txt": the column names,
// then one line per row by Codigo, CRLF after each, in Windows-1252. The file appears whole
// (an earlier one replaced) or not at all. Reports the end or the failure (its description
// and number) in a box; a cancelled dialog writes and shows nothing. Throws nothing.
void ExportoTabla(const QString& tabla, const FieldCleaner& limpio);

} // namespace sorteval
