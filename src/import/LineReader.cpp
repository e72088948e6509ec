#include "import/LineReader.h"

#include "platform/Files.h"

#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace sorteval {

namespace {

constexpr qint64 Bloque = 1 << 20;
// More than any layout reaches: positions have four digits, and a character takes at most
// four bytes.
constexpr qsizetype LargoGuardado = 4 * 10000;
constexpr int IntentosDeAcceso = 3;
constexpr unsigned long PausaDeAcceso = 200;

const char MarcaUtf8[] = "\xEF\xBB\xBF";

// The digest of a file's bytes, one block after another: Qt's hash of each block (tens of
// gigabytes a second, nothing beside the lines), chained from the examination's key. Both
// readings take the same whole blocks.
size_t chainDigest(size_t digest, const char* bytes, qsizetype cuantos) {
    return qHashBits(bytes, size_t(cuantos), digest);
}

QString nativePath(const QString& archivo) {
    return QDir::toNativeSeparators(archivo);
}

FileExamination noLegible(const QString& userMessage) {
    FileExamination examen;
    examen.userMessage = userMessage;
    return examen;
}

QString cannotReadMessage(const QString& archivo) {
    return QStringLiteral("No se puede leer el archivo %1.").arg(nativePath(archivo));
}

QString changedMessage(const QString& archivo) {
    return QStringLiteral("El archivo %1 cambió mientras se lo leía: sus líneas mezclarían dos "
                          "versiones de él, y no se grabó nada. Impórtelo de nuevo cuando ningún "
                          "otro programa lo esté escribiendo.")
        .arg(nativePath(archivo));
}

qint64 modifiedAt(const struct stat& fileStatus) {
    return qint64(fileStatus.st_mtim.tv_sec) * 1'000'000'000 + fileStatus.st_mtim.tv_nsec;
}

// Why a path cannot be opened as an import file; empty when it was opened, into `archivo`,
// with what the system says of it in `fileStatus`.
QString openImportFile(QFile& archivo, const QString& ruta, struct stat& fileStatus) {
    std::optional<NotOpened> refusal;
    for (int intento = 1;; ++intento) {
        refusal = openRegularFile(archivo, ruta, QIODevice::ReadOnly | QIODevice::Unbuffered);
        // Another program may hold the file for a moment (an editor saving it, a copy in
        // progress).
        if (!refusal || refusal->failure.number != EACCES || intento == IntentosDeAcceso)
            break;
        QThread::msleep(PausaDeAcceso);
    }
    if (!refusal)
        return ::fstat(archivo.handle(), &fileStatus) == 0 ? QString() : cannotReadMessage(ruta);
    switch (refusal->found) {
    case PathKind::Folder:
        return QStringLiteral("%1 es una carpeta, no un archivo de texto.").arg(nativePath(ruta));
    case PathKind::Special:
        return QStringLiteral("%1 no es un archivo de datos común sino una tubería, un "
                              "dispositivo o un socket: solo se importan archivos de texto "
                              "guardados en un disco.")
            .arg(nativePath(ruta));
    case PathKind::RegularFile:
        break;
    }
    return cannotReadMessage(ruta);
}

// Well-formed UTF-8 as the standard defines it (no overlong forms, no surrogates, nothing past
// U+10FFFF), fed block by block.
class Utf8Checker {
public:
    void addBytes(const uchar* bytes, qsizetype cuantos) {
        for (qsizetype i = 0; i < cuantos && m_valido; ++i)
            addBytes(bytes[i]);
    }
    bool isWellFormed() const { return m_valido && m_faltan == 0; }
    bool hasMultiByte() const { return m_multibyte; }

private:
    void addBytes(uchar b) {
        if (m_faltan > 0) {
            m_valido = b >= m_minimo && b <= m_maximo;
            m_minimo = 0x80;
            m_maximo = 0xBF;
            --m_faltan;
            return;
        }
        if (b < 0x80)
            return;
        m_multibyte = true;
        if (b >= 0xC2 && b <= 0xDF)
            m_faltan = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            beginSequence(2, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF);
        else if (b >= 0xF0 && b <= 0xF4)
            beginSequence(3, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF);
        else
            m_valido = false;
    }
    void beginSequence(int faltan, uchar minimo, uchar maximo) {
        m_faltan = faltan;
        m_minimo = minimo;
        m_maximo = maximo;
    }

    int m_faltan = 0;
    uchar m_minimo = 0x80;
    uchar m_maximo = 0xBF;
    bool m_valido = true;
    bool m_multibyte = false;
};

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves undefined keep their code points.
constexpr char16_t Windows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Into the caller's text, whose room serves line after line.
void decodeWindows1252(const QByteArray& bytes, QString& texto) {
    texto.resize(bytes.size());
    QChar* destino = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        destino[i] = b >= 0x80 && b < 0xA0 ? QChar(Windows1252[b - 0x80]) : QChar(char16_t(b));
    }
}

// A byte-order mark inside the file (two files joined into one) is a character of its line,
// as `characterCount()` counts it; QString::fromUtf8 would drop it at the start of a line only.
// Into the caller's text, whose room serves line after line.
void decodeUtf8(QStringDecoder& utf8, const QByteArray& bytes, QString& texto) {
    utf8.resetState();
    texto.resize(utf8.requiredSpace(bytes.size()));
    const QChar* fin = utf8.appendToBuffer(texto.data(), bytes);
    texto.truncate(fin - texto.constData());
}

} // namespace

FileExamination examineFile(const QString& archivo) {
    QFile entrada;
    struct stat fileStatus {};
    if (const QString refusal = openImportFile(entrada, archivo, fileStatus); !refusal.isEmpty())
        return noLegible(refusal);
    Utf8Checker utf8;
    FileExamination examen;
    examen.digestKey = size_t(QRandomGenerator::system()->generate64());
    size_t digest = examen.digestKey;
    QByteArray bloque(Bloque, Qt::Uninitialized);
    for (;;) {
        const qint64 leidos = entrada.read(bloque.data(), Bloque);
        if (leidos < 0)
            return noLegible(cannotReadMessage(archivo));
        if (leidos == 0)
            break;
        if (examen.tamanio == 0)
            examen.marcaUtf8 = leidos >= 3 && std::memcmp(bloque.constData(), MarcaUtf8, 3) == 0;
        if (std::memchr(bloque.constData(), 0, size_t(leidos)))
            return noLegible(QStringLiteral("El Archivo seleccionado tiene formato inválido."));
        utf8.addBytes(reinterpret_cast<const uchar*>(bloque.constData()), leidos);
        digest = chainDigest(digest, bloque.constData(), leidos);
        examen.tamanio += leidos;
    }
    const bool soloMarca = examen.marcaUtf8 && examen.tamanio == 3;
    if (examen.tamanio == 0 || soloMarca)
        return noLegible(
            QStringLiteral("El archivo %1 está vacío: no tiene ningún registro para importar.")
                .arg(nativePath(archivo)));
    examen.legible = true;
    examen.codificacion =
        utf8.isWellFormed() && utf8.hasMultiByte() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    examen.device = quint64(fileStatus.st_dev);
    examen.inode = quint64(fileStatus.st_ino);
    examen.modifiedNanoseconds = modifiedAt(fileStatus);
    examen.digest = digest;
    return examen;
}

LineReader::LineReader(const QString& archivo, const FileExamination& examen)
    : m_ruta(archivo)
    , m_examen(examen)
    , m_digest(examen.digestKey)
    , m_codificacion(examen.codificacion) {
    struct stat fileStatus {};
    if (const QString refusal = openImportFile(m_archivo, archivo, fileStatus); !refusal.isEmpty())
        throw FailureException({refusal});
    // Another file under the same name since the examination: a copy renamed over it.
    if (quint64(fileStatus.st_dev) != examen.device || quint64(fileStatus.st_ino) != examen.inode)
        throw FailureException({changedMessage(archivo)});
    if (m_codificacion == TextEncoding::Utf8 && examen.marcaUtf8 && refillBlock())
        m_posicion = 3;
}

bool LineReader::refillBlock() {
    m_bloque.resize(Bloque);
    const qint64 leidos = m_archivo.read(m_bloque.data(), Bloque);
    if (leidos < 0)
        throw FailureException({cannotReadMessage(m_ruta)});
    m_bloque.resize(leidos);
    m_posicion = 0;
    if (leidos == 0) {
        proveUnchanged();
        return false;
    }
    m_digest = chainDigest(m_digest, m_bloque.constData(), leidos);
    m_leidos += leidos;
    return true;
}

// At the end of the file: the bytes read are those the examination read, and the file has not
// been written since.
void LineReader::proveUnchanged() {
    if (std::exchange(m_probado, true))
        return;
    struct stat fileStatus {};
    if (m_leidos != m_examen.tamanio || m_digest != m_examen.digest ||
        ::fstat(m_archivo.handle(), &fileStatus) != 0 || fileStatus.st_size != m_examen.tamanio ||
        modifiedAt(fileStatus) != m_examen.modifiedNanoseconds)
        throw FailureException({changedMessage(m_ruta)});
}

void LineReader::addBytes(const char* desde, qsizetype cuantos) {
    if (m_codificacion == TextEncoding::Utf8) {
        for (qsizetype i = 0; i < cuantos; ++i)
            m_caracteres += (uchar(desde[i]) & 0xC0) != 0x80;
    } else {
        m_caracteres += cuantos;
    }
    const qsizetype cabe = std::min(cuantos, LargoGuardado - m_linea.size());
    if (cabe > 0)
        m_linea.append(desde, cabe);
}

bool LineReader::nextLine(QString& linea) {
    m_linea.resize(0);
    m_caracteres = 0;
    bool hayLinea = false;
    for (;;) {
        if (m_posicion >= m_bloque.size() && !refillBlock())
            break;
        const char* datos = m_bloque.constData();
        const qsizetype fin = m_bloque.size();
        if (m_saltoLF) {
            m_saltoLF = false;
            if (datos[m_posicion] == '\n') {
                ++m_posicion;
                continue;
            }
        }
        qsizetype corte = m_posicion;
        while (corte < fin && datos[corte] != '\n' && datos[corte] != '\r')
            ++corte;
        addBytes(datos + m_posicion, corte - m_posicion);
        hayLinea = true;
        if (corte < fin) {
            m_saltoLF = datos[corte] == '\r';
            m_posicion = corte + 1;
            break;
        }
        m_posicion = corte;
    }
    if (!hayLinea)
        return false;
    if (m_codificacion == TextEncoding::Utf8)
        decodeUtf8(m_utf8, m_linea, linea);
    else
        decodeWindows1252(m_linea, linea);
    return true;
}

} // namespace sorteval
