#pragma once

#include <QDateTime>
#include <QString>

namespace sorteval {

class InstanceLock;

// Rules of the main window that need no widget.

// Opens TablesDatabase, then LocalDatabase, from AppFolder for the whole run. Throws DbError.
void AbroBasesDelSistema();
void CierroBasesDelSistema();

// Whether the informant is a legal person (its CUIT begins with 3): the program is for them only.
bool EsPersonaJuridica();
// For anyone else shows "Este aplicativo debe ser utilizado únicamente por personas jurídicas."
// and returns true: the caller ends.
bool refuseNaturalPerson();

// The refusal shown when the lock on DALMOR.MDB was not taken: another program holds it, or
// the file cannot be written (then the system's reason is given, not a lock).
void AvisoBaseNoDisponible(const InstanceLock& lock);

// The texts of the help-desk and About boxes, from the configuration. `built` is the
// modification time of the program file.
QString textoMesaDeAyuda();
QString textoAcercaDe(const QDateTime& built);

} // namespace sorteval
