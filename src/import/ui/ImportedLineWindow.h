#pragma once

#include "import/ImportedLine.h"
#include "import/ImportLayout.h"
#include "reports/ui/MuestroErrores.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

namespace sorteval {

// One line of an import file as an error of the listing names it: the line under a ruler of
// positions and cut into the layout's fields, the field in error marked.
class ImportedLineWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportedLineWindow(QWidget* parent = nullptr);

    // Fills the window for line `numero` of `archivo` as it was read, and the error's text.
    void showLine(const QString& archivo, qint64 numero, const FileLine& linea,
                  const QList<LayoutRow>& disenio, const QString& error, int campo);

private:
    // `largo`: the last position the layout reaches, where the ruler ends at the earliest.
    void fillFields(const QString& linea, const QList<LayoutRow>& disenio, int largo, int campo);

    QLabel* lblArchivo;
    QLabel* lblError;
    QLabel* lblLargo;
    QPlainTextEdit* txtLinea;
    QTableWidget* PlanillaCampos;
    QToolButton* BtnSale;
};

// What a row of an import's error listing opens: the window on its line, read from the file
// when asked, refused with a box when the file changed or vanished since `huella` was taken
// (before the check) or the row names no line. Without the layout of the kind, nothing.
ErrorRowTarget importErrorLineOpener(const QString& pTreg, const QString& archivo,
                                     const FileFingerprint& huella);

} // namespace sorteval
