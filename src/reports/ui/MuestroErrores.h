#pragma once

#include "reports/ReportRoutines.h"
#include "reports/ui/PreviewPane.h"

#include <QString>

class QWidget;

namespace sorteval {

// What a row of the error listing leads to: the values of the row opened (its record number
// and its description), and the words that tell the user how to get there.
struct ErrorRowTarget {
    PreviewPane::RowOpener abro;
    QString indicacion;
};

// Opens the viewer on the error listing (tblErrores) after the import of cArchivo (its full
// path) or, with an empty text, after the check before generation; returns when it is closed.
// Without parent the viewer belongs to the active window. With `destino`, Enter or a double
// click on a row opens what the row names.
void MuestroErrores(const QString& cArchivo, QWidget* parent = nullptr,
                    const ErrorRowTarget& destino = {});
// The same listing under the titles of another check that fills tblErrores.
void showErrorListing(const ListingTitles& titulos, QWidget* parent = nullptr,
                      const ErrorRowTarget& destino = {});

} // namespace sorteval
