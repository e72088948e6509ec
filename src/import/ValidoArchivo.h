#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace sorteval {

// Where a pass over a file is: the status text ("N° de Registro leído: 120") and the bar's
// percentage. Called a few dozen times a second at most while the lines are read, never once
// per line, and once more with 100 when the pass has gone through the file.
using ProgressHandler = std::function<void(const QString& estado, double porcentaje)>;

// What a pass needs to know besides the file.
struct PassSettings {
    // The kind of record: RecordKind::Sujetos or RecordKind::Comisiones.
    QString pTreg;
    // Start (from 1) and length in characters of each field of the layout, in layout order.
    QList<int> nDesde;
    QList<int> nLongitud;
    // The import appends to the period's rows, so the file is checked against them too; false
    // when it replaces them.
    bool agrega = true;
    ProgressHandler avance;
};

// The period table of the kind, "Obligados" or "Comisiones"; its working copy is "tmp" + it.
QString periodTableOf(const QString& pTreg);

// Reads the import file line by line, checks every field with ValidoCampo in import mode,
// stores the lines that pass in the working table (made afresh, empty) and every failure in
// tblErrores (emptied first); when no line failed, runs the file-wide checks of the kind, each
// only when the one before found nothing. nroRegistro ends one past the last line.
//
// True when the pass went through the file: its findings are the rows of tblErrores. False
// after an error box when it could not: a folder, an unreadable or empty file, a NUL byte in
// it ("El Archivo seleccionado tiene formato inválido."), or a database failure; then the
// working table and tblErrores are as they were. Period tables are never written.
bool ValidoArchivo(const QString& txtArchivo, double& nroRegistro, int nLargo,
                   const PassSettings& pasada);

// The layout field (from 0) whose value the rule of a field code (FieldCode) checks in a line
// of the kind; -1 when the kind checks no such field.
int fieldCheckedByCode(const QString& pTreg, int codigo);

// A month of payment as the messages show it: its last two characters, "/", its first four.
QString FormatoMes(const QString& mes);

} // namespace sorteval
