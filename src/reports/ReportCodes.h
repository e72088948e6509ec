#pragma once

#include "platform/Failure.h"

#include <QString>

namespace sorteval {

// The result codes of a report run and of the engine's last error. They keep the numbers the
// regime's program was written against, so that its messages read as the rules give them.
namespace ReportCode {
constexpr int Exito = 0;
constexpr int ExitoTambien = 20000;
constexpr int SinMemoria = 20500;
constexpr int ErrorInterno = 20999;
constexpr int VentanaInvalida = 20502;
constexpr int ReporteInexistente = 20504;
constexpr int DestinoInvalido = 20505;
constexpr int ArchivoDeDatosFueraDeRango = 20506;
constexpr int ArchivoIncorrecto = 20507;
constexpr int FormulaDesconocida = 20510;
constexpr int ImpresoraNoEncontrada = 20513;
constexpr int FormulaMalEscrita = 20515;
constexpr int TrabajoYaIniciado = 20520;
constexpr int ImprimiendoOtroTrabajo = 20524;
constexpr int NoSePudoAbrir = 20525;
constexpr int SinImpresora = 20526;
constexpr int ErrorAlEscribirArchivo = 20530;
constexpr int ContrasenaIncorrecta = 20531;
constexpr int BaseConProblemas = 20533;
constexpr int TablaInexistente = 20537;
} // namespace ReportCode

// The Spanish text of an engine code; empty for a code that has none.
QString reportErrorText(int code);
// An engine code as a failure: its text and the code as its number.
Failure reportFailure(int code);

// A run's result as the callers test it: 0 and 20000 are both success.
bool isSuccess(int code);

} // namespace sorteval
