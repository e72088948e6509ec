/*
 * Exercises the making and unpacking of a package, a header line followed by gzip data in base64
 * lines, and the atomic writing and copying of files. The tests share sampleText(), whose bytes
 * are the same on each call, so a package built in one place can be compared with text made in
 * another. filewin() runs on real files in temporary folders and is judged by its return number,
 * its message and what it leaves on disk, while package::build and package::unpack work on bytes
 * in memory. The damage table edits copies of one sound package and expects a particular reason
 * for each edit.
 */
#include "platform/PackagingLibrary.h"

#include "platform/Files.h"
#include "support/Archivos.h"
#include "support/Paquetes.h"
#include "support/Receptor.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace sorteval {
namespace {

using test::bytesOf;
using test::writeFile;

// The first name goes into the package header, and filewin() writes its package beside the text
// under the second, so the two must change together. The header test also spells the first one out
// as a literal.
const QString TextName = QStringLiteral("268647539937F0839.TXT");
const QString PackageName = QStringLiteral("268647539937F0839.B64");

// Lines of bytes that compress badly, so the package spans many base64 lines; Latin-1 letters
// and CR LF as in a filing file.
QByteArray sampleText() {
    // The fixed seed makes each call return the same bytes, which the tests count on when they
    // compare unpacked content with a fresh sampleText(). The length is fixed too: 60 lines of 80
    // bytes plus CR LF make 60 × 82 = 4920, the size that other tests write out as a literal.
    QRandomGenerator random(12);
    QByteArray text;
    for (int line = 0; line < 60; ++line) {
        // 0x20 plus 0 to 0xDF covers 0x20 to 0xFF, so a line never holds a CR or LF of its own.
        for (int i = 0; i < 80; ++i)
            text += static_cast<char>(0x20 + random.bounded(0xE0));
        text += "\r\n";
    }
    return text;
}

TEST(Packaging, StandardToolsUnpackAndCheckThePackage) {
    QTemporaryDir staging;
    QTemporaryDir receiver;
    const QByteArray text = sampleText();
    writeFile(staging.filePath(TextName), text);
    // Holds some text beforehand to prove that a successful call clears the message instead of
    // leaving it alone.
    QString message = QStringLiteral("previo");
    ASSERT_EQ(filewin(staging.filePath(TextName), message), 0) << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
    // Only the package reaches the second folder, so the text compared below can come from nowhere
    // but the unpacking.
    ASSERT_TRUE(QFile::copy(staging.filePath(PackageName), receiver.filePath(PackageName)));

    ASSERT_EQ(test::shell(receiver.path(), test::unpackCommand(TextName)), 0);
    EXPECT_EQ(bytesOf(receiver.filePath(TextName)), text);
    EXPECT_EQ(test::shell(receiver.path(), test::checkCommand(TextName)), 0);
    // Same length, with the last byte changed from LF to x: the check has to notice the content,
    // since the size still agrees.
    writeFile(receiver.filePath(TextName), text.chopped(1) + "x");
    EXPECT_NE(test::shell(receiver.path(), test::checkCommand(TextName)), 0);
}

TEST(Packaging, HeaderAndLinesFollowTheDocumentedLayout) {
    const QByteArray text = sampleText();
    const QByteArray bytes = package::build(TextName, text);
    // Splitting at LF leaves the CR on each line and an empty piece after the last LF, which
    // takeLast() removes. The sizes below therefore count the CR: 57 bytes give 76 base64
    // characters, and the CR makes 77.
    QList<QByteArray> lines = bytes.split('\n');
    ASSERT_TRUE(lines.takeLast().isEmpty()) << "the last line ends in CR LF";
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines.first(),
              "DALMOR-B64 1 268647539937F0839.TXT 4920 " +
                  QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + '\r');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r')) << i;
        // The last line holds whatever bytes remain, so it alone may be shorter.
        if (i + 1 < lines.size()) {
            EXPECT_EQ(lines[i].size(), 77) << i;
        }
    }
    EXPECT_LE(lines.last().size(), 77);
    EXPECT_EQ(package::build(TextName, text), bytes) << "one file, one package";
}

// The package with other compressed bytes, written as the packaging writes them.
QByteArray withCompressed(const QByteArray& package,
                          const std::function<void(QByteArray&)>& change) {
    // The header line is kept as it was, so its size and digest still describe the original text
    // and only the compressed stream differs.
    const qsizetype bodyAt = package.indexOf('\n') + 1;
    QByteArray compressed = QByteArray::fromBase64(package.sliced(bodyAt).replace("\r\n", ""));
    change(compressed);
    return package.first(bodyAt) + test::base64Lines(compressed);
}

// One way to damage a package: the function edits a copy in place, and the reason is how the
// expected fault begins, so it may stop short of the full sentence.
struct Corruption {
    const char* what;
    std::function<void(QByteArray&)> change;
    const char* reason;
};

TEST(Packaging, DamagedPackagesAreRefusedWithTheirReason) {
    const QByteArray sound = package::build(TextName, sampleText());
    // Offsets in the table count from here, the first base64 character. A full body line takes 76
    // characters plus CR LF, so bodyAt + 76 is the CR of the first one, and bodyAt + 200 lies 200
    // - 2 × 78 = 44 characters into the third, clear of the line ends.
    const qsizetype bodyAt = sound.indexOf('\n') + 1;
    // Fields count from 0: tag, version, name, size, digest. The old header is joined again before
    // the change because its length tells how many bytes to replace; the new value may be longer
    // or shorter, and the CR LF after it stays.
    const auto headerField = [](QByteArray& bytes, int field, const QByteArray& value) {
        QList<QByteArray> fields = bytes.first(bytes.indexOf('\r')).split(' ');
        const QByteArray header = fields.join(' ');
        fields[field] = value;
        bytes.replace(0, header.size(), fields.join(' '));
    };
    // Gives a different character that still belongs to the base64 alphabet, so the damage
    // surfaces in the compressed data and not in the decoding.
    const auto flip = [](QByteArray& b, qsizetype at) { b[at] = b[at] == 'A' ? 'B' : 'A'; };
    const Corruption cases[] = {
        {"a changed byte in the content", [&](QByteArray& b) { flip(b, bodyAt + 200); },
         "el contenido comprimido está dañado"},
        {"a changed byte in the compressed file's name",
         [&](QByteArray& b) { flip(b, bodyAt + 20); }, "el contenido comprimido está dañado"},
        {"a changed bit the decoding would drop",
         [](QByteArray& b) {
             // The character before the padding carries bits no byte needs.
             const qsizetype padding = b.endsWith("==\r\n") ? 2 : 1;
             // Counts back over CR LF and the padding: after "==" the character sits at size - 5.
             // Its low bits are zero in a proper encoding, so adding one, as from Q to R, decodes
             // to the same bytes, and only a strict reading tells them apart.
             b[b.size() - 3 - padding] = static_cast<char>(b[b.size() - 3 - padding] + 1);
         },
         "el contenido no está escrito en base64."},
        {"a digest that is not the content's",
         [&](QByteArray& b) { headerField(b, 4, QByteArray(64, 'a')); },
         "el resumen SHA-256 del archivo no coincide con el del encabezado."},
        {"a size that is not the content's", [&](QByteArray& b) { headerField(b, 3, "4919"); },
         "el contenido es más largo"},
        {"a larger size", [&](QByteArray& b) { headerField(b, 3, "4921"); },
         "el archivo tiene 4920 bytes y el encabezado dice 4921."},
        {"the last lines cut off", [](QByteArray& b) { b.chop(200); }, "el paquete está cortado"},
        {"whole lines cut off",
         [](QByteArray& b) { b.truncate(b.lastIndexOf("\r\n", b.size() - 3) + 2); },
         "el paquete está cortado: el contenido comprimido termina antes de tiempo."},
        {"the last line's end cut off", [](QByteArray& b) { b.chop(2); },
         "el paquete está cortado: a la línea"},
        {"a line broken in two", [&](QByteArray& b) { b.insert(bodyAt + 40, "\r\n"); },
         "la línea 2 del paquete es más corta que las que le siguen."},
        {"a character outside base64", [&](QByteArray& b) { b[bodyAt + 5] = '*'; },
         "el contenido no está escrito en base64."},
        {"something after the content",
         [](QByteArray& b) { b = withCompressed(b, [](QByteArray& c) { c += "basura"; }); },
         "hay datos de más después del contenido comprimido."},
        {"another tag", [&](QByteArray& b) { headerField(b, 0, "OTRO-B64"); },
         "el encabezado no es el de un paquete de presentación."},
        {"another version", [&](QByteArray& b) { headerField(b, 1, "2"); },
         "versión de paquete desconocida: 2."},
        {"a name that leaves its folder", [&](QByteArray& b) { headerField(b, 2, "../x.TXT"); },
         "el nombre de archivo del encabezado no es válido."},
        {"no header at all", [](QByteArray& b) { b = "DALMOR-B64 1"; },
         "el paquete está cortado: no tiene un encabezado completo."},
        {"a header alone", [&](QByteArray& b) { b.truncate(bodyAt); },
         "el paquete está cortado: no tiene contenido."},
        {"a line ended by LF alone", [&](QByteArray& b) { b.remove(bodyAt + 76, 1); },
         "la línea 2 del paquete no tiene el largo debido."},
        {"a full line padded before the last",
         [&](QByteArray& b) {
             // 55 bytes encode to 76 characters ending in "==", so this line has the full length
             // and only its padding is out of place. A cut at the usual 57 bytes would give no
             // padding.
             const QByteArray c =
                 QByteArray::fromBase64(b.sliced(bodyAt).replace("\r\n", QByteArray()));
             b = b.first(bodyAt) + c.first(55).toBase64() + "\r\n" +
                 test::base64Lines(c.sliced(55));
         },
         "el contenido no está escrito en base64."},
        // The header's CRC and the digest are right: only the names disagree.
        {"a gzip header naming another file",
         [](QByteArray& b) {
             b = test::handMadePackage(TextName, sampleText(), {.name = "../../etc/passwd"});
         },
         "el nombre guardado en el contenido comprimido no es el del encabezado."},
        {"a gzip header without a name",
         [](QByteArray& b) { b = test::handMadePackage(TextName, sampleText(), {}); },
         "el nombre guardado en el contenido comprimido no es el del encabezado."},
        {"a gzip header with a time stamp",
         [](QByteArray& b) {
             // The name is the right one here and in the next two cases, so the refusal has to
             // come from the form of the gzip header and not from the name check.
             b = test::handMadePackage(TextName, sampleText(),
                                       {.name = TextName.toLatin1(), .time = 1700000000});
         },
         "el encabezado del contenido comprimido no es el que escribe el sistema."},
        {"a gzip header with a comment",
         [](QByteArray& b) {
             b = test::handMadePackage(TextName, sampleText(),
                                       {.name = TextName.toLatin1(), .comment = "hola"});
         },
         "el encabezado del contenido comprimido no es el que escribe el sistema."},
        {"a gzip header without its CRC",
         [](QByteArray& b) {
             b = test::handMadePackage(TextName, sampleText(),
                                       {.name = TextName.toLatin1(), .headerCrc = false});
         },
         "el encabezado del contenido comprimido no es el que escribe el sistema."},
    };
    // The undamaged package must pass first; otherwise a refusal below could have some cause other
    // than its edit.
    ASSERT_EQ(package::unpack(sound).fault, QString());
    EXPECT_EQ(package::unpack(sound).content, sampleText());
    EXPECT_EQ(package::unpack(sound).fileName, TextName);
    for (const Corruption& c : cases) {
        // A fresh copy for each case keeps the damages from adding up and the offsets taken from
        // the sound package valid.
        QByteArray bytes = sound;
        c.change(bytes);
        const package::Unpacked result = package::unpack(bytes);
        EXPECT_TRUE(result.fault.startsWith(QString::fromUtf8(c.reason)))
            << c.what << ": " << result.fault.toStdString();
        // A wrong digest shows only once the content has been decompressed; even then none of it
        // may be handed out.
        EXPECT_TRUE(result.content.isEmpty()) << c.what;
    }
}

// The refusal of a folder or a pipe is the reason alone: the sentence names the path once and
// ends in one period.
TEST(Packaging, TellsWhatIsNoFileInOneSentence) {
    QTemporaryDir folder;
    const QString carpeta = folder.filePath(QStringLiteral("carpeta.TXT"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString pipe = folder.filePath(TextName);
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a filewin()
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {carpeta, QStringLiteral("es una carpeta")},
        {pipe, QStringLiteral("no es un archivo común sino una tubería, un dispositivo o un "
                              "socket: solo se leen archivos guardados en un disco")},
    };
    for (const auto& c : cases) {
        QString message;
        // 1 is the number for a text that cannot be read; one that is too large gives 4.
        EXPECT_EQ(filewin(c.path, message), 1);
        EXPECT_EQ(message.toStdString(), QStringLiteral("No se puede leer el archivo %1: %2.")
                                             .arg(QDir::toNativeSeparators(c.path), c.reason)
                                             .toStdString());
    }
}

TEST(Packaging, FailuresLeaveNoPackageUnderItsName) {
    QTemporaryDir folder;
    const QString text = folder.filePath(TextName);
    const QString target = folder.filePath(PackageName);

    // A package from an earlier attempt must not outlive a failed one, or it would pass for the
    // new result. The text does not exist yet, so the failure comes from reading it.
    writeFile(target, "paquete de un intento anterior");
    QString message;
    EXPECT_NE(filewin(text, message), 0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("No se puede leer el archivo ") + text))
        << message.toStdString();
    EXPECT_FALSE(QFile::exists(target));

    writeFile(text, sampleText());
    // A folder with something in it now holds the package's name, so a file can neither be renamed
    // over it nor take its place after a plain rmdir. The text is readable this time, which moves
    // the failure to the writing.
    ASSERT_TRUE(QDir(folder.path()).mkpath(PackageName + QStringLiteral("/ocupado")));
    EXPECT_NE(filewin(text, message), 0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("No se puede crear el paquete ") + target))
        << message.toStdString();
    // The folder in the way is not listed, as only files are asked for; hidden ones are included
    // so that a temporary with a leading dot would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{TextName})
        << "no temporary file left behind";
}

// A sparse file: the size is there, the disk is not used.
TEST(Packaging, NoFileLargerThanTheLargestFilingIsPackaged) {
    QTemporaryDir folder;
    QFile text(folder.filePath(TextName));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused.
    ASSERT_TRUE(text.resize(package::LargestContent + 1));
    text.close();
    QString message;
    EXPECT_EQ(filewin(text.fileName(), message), 4);
    EXPECT_EQ(message, QStringLiteral("El archivo %1 es más grande que la presentación más grande "
                                      "que admite el formato (262999758 bytes).")
                           .arg(text.fileName()));
    EXPECT_FALSE(QFile::exists(folder.filePath(PackageName)));
}

TEST(Packaging, ADeclaredSizeAboveTheLargestFilingIsRefusedOnTheHeader) {
    const QByteArray sound = package::build(TextName, sampleText());
    const struct {
        qint64 size;
        const char* fault;
    } sizes[] = {
        {package::LargestContent, ""},
        {package::LargestContent + 1,
         "el encabezado declara 262999759 bytes, más que la presentación más grande que admite "
         "el formato (262999758 bytes)."},
    };
    for (const auto& declared : sizes) {
        QByteArray bytes = sound;
        // The spaces confine the change to the size field, since the digits 4920 could also turn
        // up in the digest. The body keeps its real length: the declared size is judged by
        // readHeader() alone, before any content is unpacked.
        bytes.replace(" 4920 ", ' ' + QByteArray::number(declared.size) + ' ');
        QBuffer in(&bytes);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        package::Reader reader(in);
        EXPECT_EQ(reader.readHeader(), QString::fromUtf8(declared.fault)) << declared.size;
    }
}

TEST(AtomicFile, ReplacesTheTargetWhole) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("a.B64"));
    writeFile(target, "viejo");
    // The result is an optional failure, so an empty one means success.
    EXPECT_FALSE(writeFileAtomically(target, "nuevo contenido"));
    EXPECT_EQ(bytesOf(target), "nuevo contenido");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("a.B64")});

    // The folder "falta" does not exist, so nothing can be created in it, and the failure carries
    // the system's errno value.
    const std::optional<Failure> failure =
        writeFileAtomically(folder.filePath(QStringLiteral("falta/a.B64")), "x");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number, ENOENT);
    EXPECT_FALSE(failure->description.isEmpty());
}

// Several blocks long, so the copy's seams between blocks are checked too.
TEST(AtomicFile, CopiesAFileWholeAndTellsWhichSideFailed) {
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("DALMOR.MDB"));
    const QString target = folder.filePath(QStringLiteral("copia.MDB"));
    // 4920 × 50 = 246000 bytes: three stretches of 65536 and a remainder of 49392, so an uneven
    // end is covered as well.
    const QByteArray bytes = sampleText().repeated(50);
    ASSERT_GT(bytes.size(), 3 * 65536);
    writeFile(source, bytes);
    writeFile(target, "viejo");
    EXPECT_FALSE(copyFileAtomically(source, target));
    EXPECT_EQ(bytesOf(target), bytes);
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    // This sort is case-sensitive, which puts DALMOR.MDB before copia.MDB whatever order the
    // folder listing used.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("DALMOR.MDB"), QStringLiteral("copia.MDB")}))
        << "no temporary file left behind";

    // Both cases fail with ENOENT, so the number cannot tell them apart; the flag does, true for
    // the source side and false for the target side.
    const struct {
        const char* source;
        const char* target;
        bool reading;
    } failures[] = {
        {"falta.MDB", "copia.MDB", true},
        {"DALMOR.MDB", "falta/copia.MDB", false},
    };
    for (const auto& expected : failures) {
        SCOPED_TRACE(expected.target);
        const std::optional<CopyFailure> failure =
            copyFileAtomically(folder.filePath(QLatin1String(expected.source)),
                               folder.filePath(QLatin1String(expected.target)));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reading, expected.reading);
        EXPECT_EQ(failure->failure.number, ENOENT);
        // In the first case this file is the target itself, so a copy that emptied it before
        // opening the source would be caught here.
        EXPECT_EQ(bytesOf(target), bytes) << "the earlier copy stays";
    }
}

} // namespace
} // namespace sorteval
