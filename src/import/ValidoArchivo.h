#pragma once

#include "import/FileKeys.h"
#include "rules/tblErrores.h"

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
    // Keys of the file's rows the whole-file checks keep in memory before the scratch file.
    qsizetype keysInMemory = FileKeys::DefaultBudget;
};

// What one pass finds, in the order it finds it: kept in memory until the pass knows whether
// its rows stay, then written to tblErrores (replaceErrorRows). While one lives, the field
// rules' GraboError writes here. A pass that has found MaximoDeErrores stops there and says
// so in a first row (record 0), where the listing and the batch command's output show it
// before anything else: a file with that many is the wrong file or the wrong layout,
// whose first errors show what is wrong with the rest, and the listing stays a few hundred
// pages while tblErrores, whose pages DALMOR.MDB keeps, stays near a megabyte.
class PassErrors : public ErrorRows {
public:
    static constexpr int MaximoDeErrores = 10'000;

    PassErrors();
    void add(double registro, const QString& descripcion) override;
    bool isEmpty() const { return m_filas.isEmpty(); }
    bool isFull() const { return m_filas.size() >= MaximoDeErrores; }
    // The first row of a pass that stopped reading after `leidas` lines, or that read all
    // `leidas` and stopped listing what a check of the whole file found.
    void stoppedReading(double leidas);
    void stoppedListing(double leidas);
    const QList<ErrorRow>& rows() const { return m_filas; }

private:
    QList<ErrorRow> m_filas;
};

// The period table of the kind, "Obligados" or "Comisiones".
QString periodTableOf(const QString& pTreg);

// Reads the import file line by line, checks every field with ValidoCampo in import mode,
// writes each line that passes straight into the period table of the kind (the caller runs
// the pass in a unit of LocalDatabase() that it commits only for a clean file, so that every
// row is written once) and keeps every failure in `errores`; when no line failed, runs the
// file-wide checks of the kind, each only when the one before found nothing. The append is
// checked against the period's rows from before the pass. nroRegistro ends one past the last
// line read.
//
// True when the pass went through the file: its findings are in `errores`. False after an
// error box when it could not: a folder, anything but a regular file, an unreadable or empty
// file, a NUL byte in it ("El Archivo seleccionado tiene formato inválido."), a file that
// changed while it was read, or a database failure (one of the disk named as such); the
// caller's unit must then be rolled back.
bool ValidoArchivo(const QString& txtArchivo, double& nroRegistro, int nLargo,
                   const PassSettings& pasada, PassErrors& errores);

// The layout field (from 0) whose value the rule of a field code (FieldCode) checks in a line
// of the kind; -1 when the kind checks no such field.
int fieldCheckedByCode(const QString& pTreg, int codigo);

// A month of payment as the messages show it: its last two characters, "/", its first four.
QString FormatoMes(const QString& mes);

} // namespace sorteval
