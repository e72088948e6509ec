#pragma once

#include "import/ValidoArchivo.h"
#include "rules/RecordKind.h"

#include <QString>

namespace sorteval {

// The refusal of a file that isTextFileName (rules/RecordKind.h) does not take, by the window
// and by the batch command alike.
inline const QString NotTextFileMessage = QStringLiteral("Debe seleccionar un archivo TXT o PRN.");

// One import as its window asks for it (the batch command asks the same way).
struct ImportParameters {
    // RecordKind::Sujetos or RecordKind::Comisiones.
    QString pTreg;
    // chkReemplaza ticked: the period's rows of the kind give way to the file's. Unticked, or
    // hidden because the period has none, the file's rows are added to them.
    bool reemplaza = false;
    ProgressHandler avance;
};

enum class ImportOutcome {
    // The file passed every check (and, for checkAndImportFile, its rows are stored).
    Correcto,
    // tblErrores lists what is wrong; nothing was stored.
    ConErrores,
    // Stopped on a fault of the layout or of the file, which ControloDisenio or ValidoArchivo
    // has shown in an error box.
    Detenido,
};

// The check of a chosen file, as the import button runs it: the layout of tmpImportacion (see
// loadLayout) through ControloDisenio, then ValidoArchivo with its positions. Throws DbError
// when the layout or the error table cannot be read.
ImportOutcome checkImportFile(const QString& txtArchivo, const ImportParameters& pedido);

// checkImportFile, then, when the file is clean, GrabaDetalle and "La importación ha finalizado
// con éxito.". Throws DbError when the rows cannot be stored, and the period keeps its rows. On
// ConErrores the caller shows the error listing of tblErrores.
ImportOutcome checkAndImportFile(const QString& txtArchivo, const ImportParameters& pedido);

// Moves the working table of the kind into the period table, deleting the period's rows first
// when reemplaza: one unit, so the period's rows are never gone unless the new ones are stored
// with them. Throws DbError.
void GrabaDetalle(const QString& pTreg, bool reemplaza);

// Whether the current period already has rows of the kind: the import window shows its replace
// box, ticked, only then. Throws DbError.
bool periodHasRowsOfKind(const QString& pTreg);

} // namespace sorteval
