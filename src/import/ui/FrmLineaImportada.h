#pragma once

#include "import/Disenio.h"
#include "import/LineaImportada.h"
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
class FrmLineaImportada : public QDialog {
    Q_OBJECT
public:
    explicit FrmLineaImportada(QWidget* parent = nullptr);

    // Fills the window for line `numero` of `archivo` as it was read, and the error's text.
    void Muestro(const QString& archivo, qint64 numero, const LineaDelArchivo& linea,
                 const QList<FilaDisenio>& disenio, const QString& error, int campo);

private:
    // `largo`: the last position the layout reaches, where the ruler ends at the earliest.
    void lleno(const QString& linea, const QList<FilaDisenio>& disenio, int largo, int campo);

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
ErrorQueSeAbre LineaDelErrorDeImportacion(const QString& pTreg, const QString& archivo,
                                          const HuellaArchivo& huella);

} // namespace sorteval
