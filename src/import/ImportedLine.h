#pragma once

#include "import/ImportLayout.h"
#include "import/LineReader.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sorteval {

// The name the windows give the decoding of a file's lines.
QString encodingName(TextEncoding codificacion);

// The fields of a line by the layout rows, as the file check cuts it: positions from 1,
// counted in characters. A field the line does not reach is what it reaches of it, or empty.
QStringList splitLine(const QString& linea, const QList<LayoutRow>& disenio);

// The line under a ruler of positions, as four lines of one character a position: the tens,
// the units, the line (control characters as "·") and, under the field at `desde` (from 1)
// `longitud` characters long, a row of "^"; no field marked when longitud is 0. The ruler
// reaches past the line to `largo` when the layout is longer.
QStringList lineUnderRuler(const QString& linea, int largo, int desde, int longitud);

// A file as the check will read it, before anything is checked or stored.
struct FilePreview {
    // examen.legible false: examen.userMessage says why, and there are no lines.
    FileExamination examen;
    QStringList lineas;
};

// Examines the file as the check does (the same decoding) and reads its first lines. Never
// throws.
FilePreview previewFile(const QString& ruta, int cuantas);

// What a file was when it was checked, to tell later that it changed or vanished.
struct FileFingerprint {
    bool existe = false;
    qint64 tamanio = 0;
    qint64 modificado = 0; // milliseconds since the epoch

    friend bool operator==(const FileFingerprint&, const FileFingerprint&) = default;
};

FileFingerprint takeFingerprint(const QString& ruta);

struct FileLine {
    // Empty when the line was read; otherwise why it was not, in words for the user.
    QString falla;
    QString texto;
    // The line's characters as the check counts them: a line longer than any layout reaches is
    // read back with its first characters only, and counted whole.
    qsizetype characterCount = 0;
    TextEncoding codificacion = TextEncoding::Windows1252;
};

// Line `numero` (from 1) of the file, read now from its path. Refused when the file is gone,
// is no longer what `huella` says it was, cannot be read or has fewer lines. Never throws.
FileLine readFileLine(const QString& ruta, qint64 numero, const FileFingerprint& huella);

// The layout field (from 0) a row of an import's error listing names, for a kind of record;
// -1 when it names none (a short line, a finding of the whole file, a database failure).
int fieldNamedByError(const QString& pTreg, const QString& descripcion);

} // namespace sorteval
