#pragma once

#include <QString>

class QWidget;

namespace sorteval {

// Opens the viewer on the error listing (tblErrores) after the import of cArchivo (its full
// path) or, with an empty text, after the check before generation; returns when it is closed.
// Without parent the viewer belongs to the active window.
void MuestroErrores(const QString& cArchivo, QWidget* parent = nullptr);

} // namespace sorteval
