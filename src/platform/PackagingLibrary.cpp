#include "platform/PackagingLibrary.h"

#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <cerrno>

namespace sorteval {

namespace {

constexpr qsizetype ChunkSize = 1 << 20;

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Feeds `input` to zlib in pieces its 32-bit counters can hold.
class Input {
public:
    explicit Input(const QByteArray& bytes)
        : m_next(bytes.constData())
        , m_left(bytes.size()) {}
    void refill(z_stream& z) {
        if (z.avail_in > 0 || m_left == 0)
            return;
        const qsizetype piece = std::min(m_left, ChunkSize);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_next));
        z.avail_in = static_cast<uInt>(piece);
        m_next += piece;
        m_left -= piece;
    }
    bool exhausted(const z_stream& z) const { return m_left == 0 && z.avail_in == 0; }

private:
    const char* m_next;
    qsizetype m_left;
};

// Empty when zlib refuses (it only does when out of memory).
QByteArray gzip(const QString& fileName, const QByteArray& content) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // gunzip -N restores the name; no time stamp, so one file always gives one package. The
    // header's own CRC makes a changed byte in the name as visible as one in the content.
    QByteArray name = fileName.toLatin1();
    gz_header header{};
    header.name = reinterpret_cast<Bytef*>(name.data());
    header.os = 3;
    header.hcrc = 1;
    deflateSetHeader(&z, &header);
    Input input(content);
    QByteArray out;
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK || status == Z_BUF_ERROR) {
        input.refill(z);
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = deflate(&z, input.exhausted(z) ? Z_FINISH : Z_NO_FLUSH);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
    }
    deflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

struct Decompressed {
    QByteArray bytes;
    QString fault;
};

// Stops as soon as the content grows past the size the header promises, so a small package
// cannot fill the memory.
Decompressed decompress(const QByteArray& compressed, qint64 declaredSize) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return {{}, QStringLiteral("no hay memoria para descomprimir el contenido.")};
    Input input(compressed);
    Decompressed result;
    char buffer[65536];
    int status = Z_OK;
    for (;;) {
        input.refill(z);
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        result.bytes.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
        if (status != Z_OK || result.bytes.size() > declaredSize)
            break;
        // A full buffer may hide more output; otherwise zlib is waiting for input.
        if (input.exhausted(z) && z.avail_out > 0)
            break;
    }
    if (result.bytes.size() > declaredSize)
        result.fault = QStringLiteral("el contenido es más largo que el tamaño del encabezado.");
    else if (status == Z_STREAM_END && !input.exhausted(z))
        result.fault = QStringLiteral("hay datos de más después del contenido comprimido.");
    else if (status == Z_OK || status == Z_BUF_ERROR)
        result.fault = QStringLiteral("el paquete está cortado: el contenido comprimido termina "
                                      "antes de tiempo.");
    else if (status != Z_STREAM_END)
        result.fault = QStringLiteral("el contenido comprimido está dañado (%1).")
                           .arg(QString::fromLatin1(z.msg ? z.msg : "error de zlib"));
    inflateEnd(&z);
    return result;
}

QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray text = bytes.toBase64();
    QByteArray out;
    out.reserve(text.size() + text.size() / package::LineLength * 2 + 2);
    for (qsizetype at = 0; at < text.size(); at += package::LineLength)
        out += text.mid(at, package::LineLength) + "\r\n";
    return out;
}

struct Header {
    QString fault;
    QString fileName;
    qint64 size = 0;
    QString digest;
};

Header readHeader(const QByteArray& line) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,254}$"));
    static const QRegularExpression digits(QStringLiteral("^\\d{1,15}$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const QStringList fields = QString::fromLatin1(line).split(u' ');
    if (fields.size() != 5 || fields[0] != QLatin1String(package::Tag))
        return {QStringLiteral("el encabezado no es el de un paquete de presentación."), {}, 0, {}};
    if (fields[1] != QString::number(package::Version))
        return {QStringLiteral("versión de paquete desconocida: %1.").arg(fields[1]), {}, 0, {}};
    if (!name.match(fields[2]).hasMatch())
        return {QStringLiteral("el nombre de archivo del encabezado no es válido."), {}, 0, {}};
    if (!digits.match(fields[3]).hasMatch())
        return {QStringLiteral("el tamaño del encabezado no es válido."), {}, 0, {}};
    if (!hex.match(fields[4]).hasMatch())
        return {QStringLiteral("el resumen SHA-256 del encabezado no es válido."), {}, 0, {}};
    return {{}, fields[2], fields[3].toLongLong(), fields[4]};
}

struct Body {
    QString fault;
    QByteArray base64;
};

// The lines after the header: every one ends in CR LF and all but the last are full.
Body readLines(const QByteArray& bytes, qsizetype from) {
    Body body;
    if (from >= bytes.size())
        return {QStringLiteral("el paquete está cortado: no tiene contenido."), {}};
    int number = 1;
    int shortLine = 0;
    while (from < bytes.size()) {
        ++number;
        if (shortLine > 0)
            return {QStringLiteral("la línea %1 del paquete es más corta que las que le siguen.")
                        .arg(shortLine),
                    {}};
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0)
            return {QStringLiteral("el paquete está cortado: a la línea %1 le falta su final.")
                        .arg(number),
                    {}};
        const QByteArray line = bytes.sliced(from, end - from);
        if (line.isEmpty() || line.size() > package::LineLength)
            return {QStringLiteral("la línea %1 del paquete no tiene el largo debido.").arg(number),
                    {}};
        if (line.size() < package::LineLength)
            shortLine = number;
        body.base64 += line;
        from = end + 2;
    }
    return body;
}

} // namespace

namespace package {

QString packageName(const QString& textFileName) {
    const bool text = textFileName.endsWith(QLatin1String(".TXT"), Qt::CaseInsensitive);
    return (text ? textFileName.chopped(4) : textFileName) + QStringLiteral(".B64");
}

QByteArray build(const QString& textFileName, const QByteArray& content) {
    const QByteArray compressed = gzip(textFileName, content);
    if (compressed.isEmpty())
        return {};
    const QString header = QStringLiteral("%1 %2 %3 %4 %5\r\n")
                               .arg(QLatin1String(Tag))
                               .arg(Version)
                               .arg(textFileName)
                               .arg(content.size())
                               .arg(sha256Hex(content));
    return header.toLatin1() + base64Lines(compressed);
}

Unpacked unpack(const QByteArray& bytes) {
    const qsizetype headerEnd = bytes.indexOf("\r\n");
    if (headerEnd < 0)
        return {
            QStringLiteral("el paquete está cortado: no tiene un encabezado completo."), {}, {}};
    const Header header = readHeader(bytes.first(headerEnd));
    if (!header.fault.isEmpty())
        return {header.fault, {}, {}};
    const Body body = readLines(bytes, headerEnd + 2);
    if (!body.fault.isEmpty())
        return {body.fault, header.fileName, {}};
    const auto decoded =
        QByteArray::fromBase64Encoding(body.base64, QByteArray::AbortOnBase64DecodingErrors);
    // Only the canonical writing counts, so that no changed character decodes to the same bytes.
    if (!decoded || decoded.decoded.toBase64() != body.base64)
        return {QStringLiteral("el contenido no está escrito en base64."), header.fileName, {}};
    Decompressed content = decompress(decoded.decoded, header.size);
    if (!content.fault.isEmpty())
        return {content.fault, header.fileName, {}};
    if (content.bytes.size() != header.size)
        return {QStringLiteral("el archivo tiene %1 bytes y el encabezado dice %2.")
                    .arg(content.bytes.size())
                    .arg(header.size),
                header.fileName,
                {}};
    if (sha256Hex(content.bytes) != header.digest)
        return {QStringLiteral("el resumen SHA-256 del archivo no coincide con el del encabezado."),
                header.fileName,
                {}};
    return {{}, header.fileName, std::move(content.bytes)};
}

} // namespace package

qint16 filewin(const QString& textPath, QString& message) {
    const QFileInfo text(textPath);
    const QString target = text.absoluteDir().filePath(package::packageName(text.fileName()));
    const QString shown = QDir::toNativeSeparators(target);
    const FileBytes content = readWholeFile(textPath);
    if (content.failure) {
        message = QStringLiteral("No se puede leer el archivo %1: %2.")
                      .arg(QDir::toNativeSeparators(textPath), content.failure->description);
        QFile::remove(target);
        return 1;
    }
    const QByteArray bytes = package::build(text.fileName(), content.bytes);
    if (bytes.isEmpty()) {
        message = QStringLiteral("No hay memoria suficiente para comprimir el archivo %1.")
                      .arg(QDir::toNativeSeparators(textPath));
        QFile::remove(target);
        return 2;
    }
    if (const std::optional<Failure> failure = writeFileAtomically(target, bytes)) {
        const bool full = failure->number == ENOSPC || failure->number == EDQUOT;
        message = full ? QStringLiteral("No hay espacio suficiente en el disco para crear el "
                                        "paquete %1.")
                             .arg(shown)
                       : QStringLiteral("No se puede crear el paquete %1: %2.")
                             .arg(shown, failure->description);
        QFile::remove(target);
        return 3;
    }
    message.clear();
    return 0;
}

} // namespace sorteval
