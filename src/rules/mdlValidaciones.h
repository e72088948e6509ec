#pragma once

#include <QString>

namespace sorteval {

// The field codes ValidoCampo knows. 6 (floor) and 7 (flat) have no rule, nor has any code
// not listed.
namespace FieldCode {
constexpr int CuitAgente = 2;
constexpr int Denominacion = 3;
constexpr int Calle = 4;
constexpr int NroPuerta = 5;
constexpr int Piso = 6;
constexpr int Dpto = 7;
constexpr int CodigoPostal = 11;
constexpr int Localidad = 12;
constexpr int Partido = 13;
constexpr int Provincia = 14;
constexpr int MesPago = 15;
constexpr int CodigoJuego = 17;
constexpr int Importe = 18;
} // namespace FieldCode

// One field of an informed subject or of a commission row against the regime's rules; true
// when it passes them all. At the first rule that fails, mensaje receives the message ("El
// campo CALLE  debe ser informado") and the result is false; on success mensaje is left alone.
//
// modo "1" (or empty, which is set to "1"): the entry windows. Pass registro 0; on false show
// mensaje with MensajeError and put the focus back on the field. Nothing is written.
// modo "2": the import and any batch check. Pass the line number as registro; a failure is
// also written to tblErrores (the message upper-cased by the regional rule) and a failure to
// read a reference table is shown with MensajeError. The caller only uses the result.
// Only the number of the mode counts: " 2" is the import mode too.
//
// provincia: the two-digit province code, read by codes 11, 12 and 13 only; pass an empty
// text for the other codes. An empty province leaves locality and district unchecked.
bool ValidoCampo(int codigo, const QString& valor, QString& mensaje, double registro, QString& modo,
                 const QString& provincia = QString());
// The same for a caller that has no mode variable of its own: ValidoCampo(17, juego, mensaje,
// linea, QStringLiteral("2")).
bool ValidoCampo(int codigo, const QString& valor, QString& mensaje, double registro = 0,
                 const QString& modo = QString(), const QString& provincia = QString());

// The fields of an informed subject that the field rules read, as an import line or a stored
// row gives them; the province is its two-digit code.
struct SubjectFieldValues {
    QString cuit;
    QString denominacion;
    QString calle;
    QString nroPuerta;
    QString codigoPostal;
    QString localidad;
    QString partido;
    QString provincia;
};

// The rules of an informed subject in import mode, in the import's order. Every field is
// checked even after one failed, but the postal code only against a province that passed; each
// failure is a row of tblErrores with record number registro. True when all passed.
bool checkSubjectFields(const SubjectFieldValues& campos, double registro);

// The fields of a commission row that the field rules read, as an import line gives them.
struct CommissionFieldValues {
    QString cuit;
    QString mesPago;
    QString codigoJuego;
    QString importe;
};

// The rules of a commission row in import mode, in the import's order: every field is checked
// even after one failed, each failure a row of tblErrores with record number registro. True
// when all passed.
bool checkCommissionFields(const CommissionFieldValues& campos, double registro);

// The row of tblErrores (record 0) of an agent whose CUIT appears twice among the informed
// subjects, as an import or a copy of them finds it.
QString duplicateAgentText(qint64 documento);

// The field code whose rule failure a row of tblErrores written by the import describes (the
// message as ValidoCampo writes it there); 0 for any other text.
int failedFieldCode(const QString& descripcion);

// Whether the reference tables of TablesDatabase() hold the code. A code that is not a number
// is in neither. Throw DbError when the table cannot be read.
bool ExisteProvincia(const QString& codigo);
bool ExisteJuego(const QString& codigo);

// The check of the current period of session() before its filing is written: every informed
// subject must have at least one commission row. Empties tblErrores, writes one row (record 0)
// per subject without commissions and returns true when there was none. A database failure
// throws DbError: it is the caller's to report, alone, since it says nothing about the data.
bool ValidoPresentacion();

// The agent (11 digits) a row of ValidoPresentacion names; empty for any other text.
QString cuitWithoutCommissions(const QString& descripcion);

} // namespace sorteval
