#pragma once

#include "platform/Failure.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

namespace sorteval {

// How the bytes of an import file become text: Windows-1252, unless the whole file is valid
// UTF-8 holding at least one multi-byte sequence.
enum class TextEncoding { Windows1252, Utf8 };

// What one reading of the whole file found before a pass touches anything.
struct FileExamination {
    // False when the file cannot be imported; `userMessage` then says why, in words for the user.
    bool legible = false;
    QString userMessage;
    qint64 tamanio = 0;
    TextEncoding codificacion = TextEncoding::Windows1252;
    // A UTF-8 byte-order mark opens the file (skipped when it is read as UTF-8).
    bool marcaUtf8 = false;
    // What the file was when it was examined, for the reading of its lines to prove it read the
    // same bytes: the file itself (device and inode), its time of change and a 64-bit digest of
    // its bytes, keyed afresh for each examination (so that no file can be made to match one
    // it did not hold).
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNanoseconds = 0;
    size_t digestKey = 0;
    size_t digest = 0;
};

// Reads the file once, in blocks: a folder, anything but a regular file (a pipe, a device, a
// socket: refused before a byte is read, so that none of them can keep the check waiting), a
// file that cannot be opened or read, one without a line (zero bytes, or a byte-order mark
// alone) and one holding a NUL byte (no text file does) are not legible; otherwise says which
// decoding its lines take. Access denied is tried again a few times before it is given up.
FileExamination examineFile(const QString& ruta);

// The lines of an examined file, one at a time, without their ends (CRLF, LF or CR); a last
// line without an end is a line too. Reads in blocks, so memory does not grow with the file:
// a line longer than what any layout can reach keeps its first characters only, and
// `characterCount()` still counts all of them.
//
// Whoever reads to the end has read the very bytes the examination read: the file is the one
// examined, and at its end its size, time and digest are those of the examination. A file
// written over, cut, grown or replaced in between throws a FailureException without a number
// that says so, since its lines would mix two versions of it.
class LineReader {
public:
    LineReader(const QString& ruta, const FileExamination& examen);
    // False past the last line. A file that could be examined but not read to its end, or
    // that changed since its examination, throws a FailureException without a number, whose
    // description names the file.
    bool nextLine(QString& linea);
    // Characters of the last line read, the dropped ones included.
    qsizetype characterCount() const { return m_caracteres; }

private:
    bool refillBlock();
    void addBytes(const char* desde, qsizetype cuantos);
    void proveUnchanged();

    QFile m_archivo;
    QString m_ruta;
    const FileExamination m_examen;
    size_t m_digest;
    qint64 m_leidos = 0;
    bool m_probado = false;
    TextEncoding m_codificacion;
    // Each line decoded on its own, as by a decoder made for it: reset before every line.
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom};
    QByteArray m_bloque;
    qsizetype m_posicion = 0;
    QByteArray m_linea;
    qsizetype m_caracteres = 0;
    bool m_saltoLF = false;
};

} // namespace sorteval
