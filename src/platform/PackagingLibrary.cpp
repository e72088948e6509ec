#include "platform/PackagingLibrary.h"

#include "platform/Files.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace sorteval {

namespace {

constexpr qint64 BlockSize = 1 << 16;
// The bytes of one full base64 line.
constexpr qsizetype LineBytes = package::LineLength / 4 * 3;
// The header line: the tag, the version, a name of at most 255 characters, 15 digits of size,
// 64 of digest, four blanks and CR LF.
constexpr qint64 LongestHeader = 400;

// The gzip header as the packaging writes it: gunzip -N restores the name; no time stamp, so one
// file always gives one package; the header's own CRC makes a changed byte in the name as
// visible as one in the content.
constexpr int UnixSystem = 3;

// Encodes bytes as base64 lines of LineLength characters, each with its CR LF, and hands them
// on; the last line is shorter when it must be.
class Base64Lines {
public:
    explicit Base64Lines(const std::function<bool(const QByteArray&)>& out)
        : m_out(out) {}

    bool add(QByteArrayView bytes) {
        m_pending.append(bytes.data(), bytes.size());
        qsizetype at = 0;
        bool ok = true;
        for (; ok && m_pending.size() - at >= LineBytes; at += LineBytes)
            ok = m_out(m_pending.mid(at, LineBytes).toBase64() + "\r\n");
        m_pending.remove(0, at);
        return ok;
    }

    bool finish() { return m_pending.isEmpty() || m_out(m_pending.toBase64() + "\r\n"); }

private:
    const std::function<bool(const QByteArray&)>& m_out;
    QByteArray m_pending;
};

// Compresses the text handed to it a piece at a time into the package's base64 lines.
class Compression {
public:
    Compression(const QString& fileName, const std::function<bool(const QByteArray&)>& out)
        : m_name(fileName.toLatin1())
        , m_lines(out) {
        m_open = deflateInit2(&m_zip, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8,
                              Z_DEFAULT_STRATEGY) == Z_OK;
        m_header.name = reinterpret_cast<Bytef*>(m_name.data());
        m_header.os = UnixSystem;
        m_header.hcrc = 1;
        m_open = m_open && deflateSetHeader(&m_zip, &m_header) == Z_OK;
    }
    Compression(const Compression&) = delete;
    Compression& operator=(const Compression&) = delete;
    ~Compression() { deflateEnd(&m_zip); }

    // False when zlib could not start: it only refuses when memory runs out.
    bool isOpen() const { return m_open; }
    // False when the lines could not be handed on.
    bool add(QByteArrayView text) { return run(text, Z_NO_FLUSH) == Z_OK; }
    bool finish() { return run({}, Z_FINISH) == Z_STREAM_END && m_lines.finish(); }

private:
    int run(QByteArrayView text, int flush) {
        m_zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        m_zip.avail_in = static_cast<uInt>(text.size());
        char buffer[BlockSize];
        int status = Z_OK;
        do {
            m_zip.next_out = reinterpret_cast<Bytef*>(buffer);
            m_zip.avail_out = sizeof buffer;
            status = deflate(&m_zip, flush);
            if (!m_lines.add(QByteArrayView(buffer, qsizetype(sizeof buffer - m_zip.avail_out))))
                return Z_ERRNO;
        } while (m_zip.avail_out == 0 || (flush == Z_FINISH && status == Z_OK));
        return status == Z_BUF_ERROR ? Z_OK : status;
    }

    QByteArray m_name;
    gz_header m_header{};
    z_stream m_zip{};
    bool m_open = false;
    Base64Lines m_lines;
};

QString headerLine(const QString& fileName, qint64 size, const QByteArray& digest) {
    return QStringLiteral("%1 %2 %3 %4 %5\r\n")
        .arg(QLatin1String(package::Tag))
        .arg(package::Version)
        .arg(fileName)
        .arg(size)
        .arg(QString::fromLatin1(digest.toHex()));
}

} // namespace

namespace package {

QString packageName(const QString& textFileName) {
    const bool text = textFileName.endsWith(QLatin1String(".TXT"), Qt::CaseInsensitive);
    return (text ? textFileName.chopped(4) : textFileName) + QStringLiteral(".B64");
}

QString nameFault(const QString& textFileName, const QString& packageFileName) {
    const bool named = packageFileName.endsWith(QLatin1String(".B64"), Qt::CaseInsensitive) &&
                       textFileName == packageFileName.chopped(4) + QStringLiteral(".TXT");
    return named ? QString()
                 : QStringLiteral("su nombre no es el del archivo que contiene (%1).")
                       .arg(textFileName);
}

QByteArray build(const QString& textFileName, const QByteArray& content) {
    QByteArray out = headerLine(textFileName, content.size(),
                                QCryptographicHash::hash(content, QCryptographicHash::Sha256))
                         .toLatin1();
    const std::function<bool(const QByteArray&)> append = [&out](const QByteArray& line) {
        out += line;
        return true;
    };
    Compression compression(textFileName, append);
    if (!compression.isOpen() || !compression.add(content) || !compression.finish())
        return {};
    return out;
}

// The inflation of one package: zlib's state, the gzip header it reads, what came out so far.
class Reader::Inflation {
public:
    explicit Inflation(const Header& header)
        : m_header(header) {
        m_open = inflateInit2(&m_zip, 15 + 16) == Z_OK;
        m_gzip.name = reinterpret_cast<Bytef*>(m_name);
        m_gzip.name_max = sizeof m_name;
        // Given somewhere to go, zlib tells an absent field by leaving a null pointer here.
        m_gzip.extra = reinterpret_cast<Bytef*>(m_extra);
        m_gzip.extra_max = sizeof m_extra;
        m_gzip.comment = reinterpret_cast<Bytef*>(m_comment);
        m_gzip.comm_max = sizeof m_comment;
        m_open = m_open && inflateGetHeader(&m_zip, &m_gzip) == Z_OK;
    }
    Inflation(const Inflation&) = delete;
    Inflation& operator=(const Inflation&) = delete;
    ~Inflation() { inflateEnd(&m_zip); }

    bool isOpen() const { return m_open; }

    QString add(QByteArrayView compressed, const std::function<void(QByteArrayView)>& take) {
        if (m_ended)
            return QStringLiteral("hay datos de más después del contenido comprimido.");
        m_zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
        m_zip.avail_in = static_cast<uInt>(compressed.size());
        char buffer[BlockSize];
        for (;;) {
            m_zip.next_out = reinterpret_cast<Bytef*>(buffer);
            m_zip.avail_out = sizeof buffer;
            const int status = inflate(&m_zip, Z_NO_FLUSH);
            // zlib's own words are English: the user reads the fault in Spanish alone.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return QStringLiteral("el contenido comprimido está dañado.");
            const QString fault = gzipHeaderFault();
            if (!fault.isEmpty())
                return fault;
            const qsizetype produced = qsizetype(sizeof buffer - m_zip.avail_out);
            m_size += produced;
            if (m_size > m_header.size)
                return QStringLiteral("el contenido es más largo que el tamaño del encabezado.");
            m_digest.addData(QByteArrayView(buffer, produced));
            if (produced > 0)
                take(QByteArrayView(buffer, produced));
            if (status == Z_STREAM_END) {
                m_ended = true;
                return m_zip.avail_in > 0
                           ? QStringLiteral("hay datos de más después del contenido comprimido.")
                           : QString();
            }
            // A full buffer may hide more output; otherwise zlib is waiting for input.
            if (m_zip.avail_out > 0 && (m_zip.avail_in == 0 || status == Z_BUF_ERROR))
                return {};
        }
    }

    QString end() {
        if (!m_ended)
            return QStringLiteral("el paquete está cortado: el contenido comprimido termina "
                                  "antes de tiempo.");
        if (m_size != m_header.size)
            return QStringLiteral("el archivo tiene %1 bytes y el encabezado dice %2.")
                .arg(m_size)
                .arg(m_header.size);
        if (QString::fromLatin1(m_digest.result().toHex()) != m_header.digest)
            return QStringLiteral("el resumen SHA-256 del archivo no coincide con el del "
                                  "encabezado.");
        return {};
    }

private:
    // Once zlib has read the gzip header (its CRC checked): it must be the one the packaging
    // writes, with the header's name, or a file whose digest is right could travel under
    // another name, "../../etc/passwd" for one.
    QString gzipHeaderFault() {
        if (m_gzip.done != 1 || m_gzipChecked)
            return {};
        m_gzipChecked = true;
        const QByteArray expected = m_header.fileName.toLatin1();
        const bool named = m_gzip.name &&
                           qstrnlen(m_name, sizeof m_name) == size_t(expected.size()) &&
                           std::memcmp(m_name, expected.constData(), size_t(expected.size())) == 0;
        if (!named)
            return QStringLiteral("el nombre guardado en el contenido comprimido no es el del "
                                  "encabezado.");
        if (m_gzip.time != 0 || m_gzip.extra || m_gzip.comment || m_gzip.text || !m_gzip.hcrc ||
            m_gzip.os != UnixSystem)
            return QStringLiteral("el encabezado del contenido comprimido no es el que escribe "
                                  "el sistema.");
        return {};
    }

    const Header& m_header;
    z_stream m_zip{};
    gz_header m_gzip{};
    char m_name[258]{};
    char m_extra[1]{};
    char m_comment[1]{};
    bool m_open = false;
    bool m_gzipChecked = false;
    bool m_ended = false;
    qint64 m_size = 0;
    QCryptographicHash m_digest{QCryptographicHash::Sha256};
};

Reader::Reader(QIODevice& in)
    : m_in(in) {}

Reader::~Reader() = default;

QString Reader::readHeader() {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,254}$"));
    static const QRegularExpression digits(QStringLiteral("^\\d{1,15}$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const QByteArray line = m_in.readLine(LongestHeader);
    if (!line.endsWith("\r\n"))
        return QStringLiteral("el paquete está cortado: no tiene un encabezado completo.");
    const QStringList fields = QString::fromLatin1(line.chopped(2)).split(u' ');
    if (fields.size() != 5 || fields[0] != QLatin1String(Tag))
        return QStringLiteral("el encabezado no es el de un paquete de presentación.");
    if (fields[1] != QString::number(Version))
        return QStringLiteral("versión de paquete desconocida: %1.").arg(fields[1]);
    if (!name.match(fields[2]).hasMatch())
        return QStringLiteral("el nombre de archivo del encabezado no es válido.");
    if (!digits.match(fields[3]).hasMatch())
        return QStringLiteral("el tamaño del encabezado no es válido.");
    if (!hex.match(fields[4]).hasMatch())
        return QStringLiteral("el resumen SHA-256 del encabezado no es válido.");
    m_header = {fields[2], fields[3].toLongLong(), fields[4]};
    if (m_header.size > LargestContent)
        return QStringLiteral("el encabezado declara %1 bytes, más que la presentación más "
                              "grande que admite el formato (%2 bytes).")
            .arg(m_header.size)
            .arg(LargestContent);
    return {};
}

// The lines after the header: every one ends in CR LF and all but the last are full.
QString Reader::readContent(const std::function<void(QByteArrayView)>& take) {
    m_inflation = std::make_unique<Inflation>(m_header);
    if (!m_inflation->isOpen())
        return QStringLiteral("no hay memoria para descomprimir el contenido.");
    int number = 1;
    int shortLine = 0;   // a line shorter than the others must be the last
    bool padded = false; // and so must a line whose base64 ends in padding
    for (;;) {
        const QByteArray raw = m_in.readLine(package::LineLength + 3);
        if (raw.isEmpty()) {
            if (!m_in.atEnd())
                return QStringLiteral("el paquete no se puede leer: %1.").arg(m_in.errorString());
            break;
        }
        ++number;
        if (shortLine > 0)
            return QStringLiteral("la línea %1 del paquete es más corta que las que le siguen.")
                .arg(shortLine);
        if (!raw.endsWith('\n') && m_in.atEnd())
            return QStringLiteral("el paquete está cortado: a la línea %1 le falta su final.")
                .arg(number);
        const QByteArray line = raw.endsWith("\r\n") ? raw.chopped(2) : QByteArray();
        if (line.isEmpty() || line.size() > LineLength)
            return QStringLiteral("la línea %1 del paquete no tiene el largo debido.").arg(number);
        const auto decoded =
            QByteArray::fromBase64Encoding(line, QByteArray::AbortOnBase64DecodingErrors);
        // Only the canonical writing counts, so that no changed character decodes to the same
        // bytes.
        if (padded || !decoded || decoded.decoded.toBase64() != line)
            return QStringLiteral("el contenido no está escrito en base64.");
        shortLine = line.size() < LineLength ? number : 0;
        padded = line.endsWith('=');
        const QString fault = m_inflation->add(decoded.decoded, take);
        if (!fault.isEmpty())
            return fault;
    }
    if (number == 1)
        return QStringLiteral("el paquete está cortado: no tiene contenido.");
    return m_inflation->end();
}

Unpacked unpack(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    Reader reader(in);
    Unpacked result;
    result.fault = reader.readHeader();
    if (!result.fault.isEmpty())
        return result;
    result.fileName = reader.header().fileName;
    result.fault = reader.readContent(
        [&result](QByteArrayView piece) { result.content.append(piece.data(), piece.size()); });
    if (!result.fault.isEmpty())
        result.content.clear();
    return result;
}

} // namespace package

namespace {

// What the header says of the text: counted as it is read.
struct TextFacts {
    qint64 size = 0;
    QCryptographicHash digest{QCryptographicHash::Sha256};

    // False once the text is larger than any package holds.
    bool add(QByteArrayView block) {
        size += block.size();
        digest.addData(block);
        return size <= package::LargestContent;
    }
};

} // namespace

qint16 filewin(const QString& textPath, QString& message) {
    const QFileInfo text(textPath);
    const QString target = text.absoluteDir().filePath(package::packageName(text.fileName()));
    const QString shownText = QDir::toNativeSeparators(textPath);
    const auto refuse = [&](qint16 code, const QString& why) {
        message = why;
        QFile::remove(target);
        return code;
    };
    const auto unreadable = [&](const QString& why) {
        return refuse(1, QStringLiteral("No se puede leer el archivo %1: %2.").arg(shownText, why));
    };
    const auto tooLarge = [&] {
        return refuse(4, QStringLiteral("El archivo %1 es más grande que la presentación más "
                                        "grande que admite el formato (%2 bytes).")
                             .arg(shownText)
                             .arg(package::LargestContent));
    };
    if (text.size() > package::LargestContent)
        return tooLarge();
    TextFacts facts;
    if (const std::optional<Failure> failure =
            readFileBlocks(textPath, [&facts](QByteArrayView block) { return facts.add(block); }))
        return unreadable(failure->description);
    if (facts.size > package::LargestContent)
        return tooLarge();
    const QByteArray digest = facts.digest.result();

    AtomicFile file(target);
    const std::function<bool(const QByteArray&)> write = [&file](const QByteArray& bytes) {
        return file.write(bytes);
    };
    Compression compression(text.fileName(), write);
    if (!compression.isOpen())
        return refuse(2, QStringLiteral("No hay memoria suficiente para comprimir el archivo %1.")
                             .arg(shownText));
    const auto unwritable = [&] {
        const int error = file.systemError();
        const QString shown = QDir::toNativeSeparators(target);
        if (error == ENOSPC || error == EDQUOT)
            return refuse(3, QStringLiteral("No hay espacio suficiente en el disco para crear el "
                                            "paquete %1.")
                                 .arg(shown));
        return refuse(3, QStringLiteral("No se puede crear el paquete %1: %2.")
                             .arg(shown, systemErrorText(error)));
    };
    bool written = file.open() && write(headerLine(text.fileName(), facts.size, digest).toLatin1());
    TextFacts again;
    bool grew = false;
    const std::optional<Failure> failure = readFileBlocks(textPath, [&](QByteArrayView block) {
        grew = !again.add(block);
        written = written && !grew && compression.add(block);
        return written;
    });
    if (failure)
        return unreadable(failure->description);
    if (!written && !grew)
        return unwritable();
    // Read twice, so it must be the same file both times.
    if (grew || again.size != facts.size || again.digest.result() != digest)
        return refuse(
            5,
            QStringLiteral("El archivo %1 cambió mientras se armaba su paquete.").arg(shownText));
    if (!compression.finish() || !file.commit())
        return unwritable();
    message.clear();
    return 0;
}

} // namespace sorteval
