// The import file's reader on any bytes: the examination, the line splitter and the decoding
// that the file check runs before any line reaches the database (the check itself needs the
// installation's databases, so it is not run here). Whatever a user picks as an import file,
// the reader must agree with a plain split of the same bytes held in memory, and the cleaning
// of each line must leave ASCII of the same length.

#include "import/LineReader.h"
#include "rules/FixedWidthText.h"

#include "Fuzzing.h"

#include <QList>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

namespace {

using sorteval::TextEncoding;

using sorteval::fuzzing::check;

// The lines the reader should give: ended by CR LF, LF or CR, a last one without an end too.
QList<QByteArray> splitLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = from;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        lines.append(bytes.sliced(from, end - from));
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        from = end + 1;
    }
    return lines;
}

bool validUtf8(const QByteArray& bytes) {
    // Stateless: a sequence cut at the end of the file is an error, not one still to come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

bool multibyte(const QByteArray& bytes) {
    for (const char b : bytes)
        if (uchar(b) >= 0x80)
            return true;
    return false;
}

void checkExamination(const sorteval::FileExamination& examen, const QByteArray& bytes) {
    const bool bomOnly = bytes == QByteArray("\xEF\xBB\xBF");
    const bool legible = !bytes.isEmpty() && !bomOnly && !bytes.contains('\0');
    check(examen.legible == legible);
    check(examen.legible || !examen.userMessage.isEmpty());
    if (!legible)
        return;
    check(examen.tamanio == bytes.size());
    check(examen.marcaUtf8 == bytes.startsWith("\xEF\xBB\xBF"));
    const bool utf8 = validUtf8(bytes) && multibyte(bytes);
    check(examen.codificacion == (utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252));
}

// Every character of the line, a byte-order mark inside the file included.
QString utf8Text(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

qsizetype characters(const QString& text) {
    return text.toUcs4().size();
}

void checkLines(const QString& path, const sorteval::FileExamination& examen, QByteArray bytes) {
    const bool utf8 = examen.codificacion == TextEncoding::Utf8;
    if (utf8 && examen.marcaUtf8)
        bytes.remove(0, 3);
    const QList<QByteArray> expected = splitLines(bytes);
    sorteval::LineReader lector(path, examen);
    QString line;
    qsizetype count = 0;
    while (lector.nextLine(line)) {
        check(count < expected.size());
        const QByteArray& raw = expected[count++];
        const QString decoded = utf8 ? utf8Text(raw) : QString::fromLatin1(raw);
        check(lector.characterCount() == characters(decoded));
        if (!utf8) {
            // Windows-1252 gives one character a byte, ASCII as it is.
            check(line.size() == raw.size());
            for (qsizetype i = 0; i < raw.size(); ++i)
                check(uchar(raw[i]) >= 0x80 || line[i] == QLatin1Char(raw[i]));
        } else {
            check(line == decoded);
        }
        if (line.isEmpty())
            continue;
        const QString clean = sorteval::LimpioTexto(line);
        check(characters(clean) == characters(line));
        for (const QChar c : clean)
            check(c.unicode() < 0x80);
    }
    check(count == expected.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = sorteval::fuzzing::writeInput(QStringLiteral("importar.txt"), bytes);
    if (path.isEmpty())
        return 0;
    const sorteval::FileExamination examen = sorteval::examineFile(path);
    checkExamination(examen, bytes);
    if (examen.legible)
        checkLines(path, examen, bytes);
    return 0;
}
