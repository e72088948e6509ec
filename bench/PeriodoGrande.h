#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace sorteval {

// Makes the period 2024 of the informant 30-71234567-1 the session's, as the period window does
// with a chosen one, with `app` as the program folder; what refused it otherwise. The
// configuration is the caller's (a bench's own password or the demo installation's).
std::optional<QString> EligoPeriodoGrande(const QString& app);

// Where the writer runs, in `root`: a program folder and a staging folder, a configuration of
// the bench's own, the period 2024 the session's with the informant's name and address, and a
// new DALMOR.MDB open as LocalDatabase(). What refused it otherwise.
std::optional<QString> PreparoEscritura(const QString& root);

// Empties `folder` and makes in it a new DALMOR.MDB by the program's own creation, with `folder`
// as the program folder from then on: each round starts from the same empty file. Its path.
QString BaseNueva(const QString& folder);

// The demo installation's configuration (from the program folder `demo`), staging in the
// bench's own folder `app`. Stops the bench when it cannot be read.
void InstaloConfiguracionDemo(const QString& demo, const QString& app);

// A copy of this build's demo installation under `root` (its host database, configuration and
// reference tables, in Quibel/ and Quibel/Sorteval/), for a bench that runs the programs there.
// The program folder. Stops the bench when a file cannot be copied.
QString CopioInstalacionDemo(const QString& root);

// Copies `from` to `to`, replacing it; stops the bench when it cannot.
void CopioArchivo(const QString& from, const QString& to);

// A fresh installation in `app`: the demo's reference tables beside a new DALMOR.MDB, both
// open, and the period 2024 the session's.
void InstaloDemo(const QString& demo, const QString& app);

// Stores in LocalDatabase() one period of the informant 30-71234567-1, year 2024, with
// movements: `subjects` agents and `commissions` rows spread over them, every month and 50
// games, amounts of two decimals. One transaction.
void LlenoPeriodoGrande(qint64 subjects, qint64 commissions);

// The same period with its agents alone, inserted out of CUIT order, as typed or imported agents
// are, so that a grid ordered by CUIT cannot just read the table in turn. One transaction.
void LlenoSujetosDesordenados(qint64 subjects);

} // namespace sorteval
