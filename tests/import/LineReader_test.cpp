/*
 * Checks the two steps that turn a file's bytes into lines. examineFile reads the file to settle
 * its encoding and size, and LineReader takes that examination to decode and split the same file.
 * The cases cover the edges of valid UTF-8, each kind of line end, byte-order marks and lines
 * larger than a read block.
 */
#include "import/LineReader.h"

#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// Each call overwrites the same file, so a path returned earlier shows the newest bytes.
QString escribo(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString ruta = dir.filePath(QStringLiteral("lineas.txt"));
    QFile file(ruta);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << ruta.toStdString();
    return ruta;
}

TEST(examineFile, ReadsUtf8OnlyWhenTheWholeFileIsValidAndHasAMultiByteSequence) {
    // Windows-1252 is the answer whenever UTF-8 is not proved: for pure ASCII, and for a file in
    // which a single sequence is invalid, overlong, a surrogate, out of range or cut short. A
    // byte-order mark is itself a three-byte sequence, so it is enough to prove UTF-8. The size
    // counts raw bytes, mark included.
    const struct {
        const char* caso;
        QByteArray bytes;
        TextEncoding codificacion;
    } casos[] = {
        {"plain ASCII", "abc\r\n", TextEncoding::Windows1252},
        {"UTF-8 enye", "MU\xC3\x91OZ\n", TextEncoding::Utf8},
        {"four-byte sequence", "\xF0\x9F\x8C\x9F\n", TextEncoding::Utf8},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "abc",
         TextEncoding::Utf8},
        {"Windows-1252 enye", "MU\xD1OZ\n", TextEncoding::Windows1252},
        {"one bad byte after good UTF-8", "\xC3\x91 \xD1", TextEncoding::Windows1252},
        {"overlong slash", "\xC0\xAF", TextEncoding::Windows1252},
        {"encoded surrogate", "\xED\xA0\x80", TextEncoding::Windows1252},
        {"past U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Windows1252},
        {"cut at the end", "abc\xC3", TextEncoding::Windows1252},
    };
    QTemporaryDir dir;
    for (const auto& c : casos) {
        const FileExamination examen = examineFile(escribo(dir, c.bytes));
        EXPECT_TRUE(examen.legible) << c.caso;
        EXPECT_EQ(examen.codificacion, c.codificacion) << c.caso;
        EXPECT_EQ(examen.tamanio, c.bytes.size()) << c.caso;
    }
}

TEST(LineReader, SplitsAtEachLineEndAndKeepsALastLineWithoutOne) {
    // An end closes a line and does not open another, so "a\n" is one line. In "a\r\n\r\n\nb\r\r"
    // the ends are CRLF, CRLF, LF, CR and CR, which makes five lines.
    const struct {
        const char* caso;
        QByteArray bytes;
        QStringList lineas;
    } casos[] = {
        {"each kind of end", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"final end", "a\n", {"a"}},
        {"empty lines count", "a\r\n\r\n\nb\r\r", {"a", "", "", "b", ""}},
        {"a line feed alone", "\n", {""}},
        {"CR then LF apart is one end", "a\r\nb", {"a", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
    };
    QTemporaryDir dir;
    for (const auto& c : casos) {
        const QString ruta = escribo(dir, c.bytes);
        LineReader lector(ruta, examineFile(ruta));
        QStringList lineas;
        QString linea;
        while (lector.nextLine(linea))
            lineas << linea;
        EXPECT_EQ(lineas, c.lineas) << c.caso;
    }
}

// Two UTF-8 files joined: the second one's byte-order mark opens a line. The text and the
// count of its characters agree, so the fields sit where the count says.
TEST(LineReader, AByteOrderMarkInsideTheFileStaysInItsLine) {
    QTemporaryDir dir;
    // The literals are split because a hexadecimal escape would otherwise take the following a or
    // b as one more digit.
    const QString ruta = escribo(dir, "\xEF\xBB\xBF\xC3\x91"
                                      "a\n\xEF\xBB\xBF\xC3\x91"
                                      "b\n");
    LineReader lector(ruta, examineFile(ruta));
    QString linea;
    ASSERT_TRUE(lector.nextLine(linea));
    EXPECT_EQ(linea, QStringView(u"\u00D1a"));
    EXPECT_EQ(lector.characterCount(), 2);
    ASSERT_TRUE(lector.nextLine(linea));
    EXPECT_EQ(linea, QStringView(u"\uFEFF\u00D1b"));
    EXPECT_EQ(lector.characterCount(), 3);
}

TEST(LineReader, AnEndSplitAcrossTwoBlocksAndAHugeLine) {
    QTemporaryDir dir;
    // The reader takes the file a mebibyte at a time: the CR ends the first block.
    const qsizetype bloque = 1 << 20;
    // One byte less than a block, so that the CR fills the block and its LF opens the next. Taken
    // as two ends, they would put an empty line before "segunda".
    QByteArray bytes(bloque - 1, 'x');
    bytes += "\r\nsegunda\n";
    // Repeated D1 bytes are not valid UTF-8, so the file is read as Windows-1252 and each byte is
    // one character. The line has no end and must still be returned.
    bytes += QByteArray(3 * bloque, '\xD1');
    const QString ruta = escribo(dir, bytes);
    LineReader lector(ruta, examineFile(ruta));
    QString linea;
    ASSERT_TRUE(lector.nextLine(linea));
    EXPECT_EQ(lector.characterCount(), bloque - 1);
    ASSERT_TRUE(lector.nextLine(linea));
    EXPECT_EQ(linea, QStringLiteral("segunda"));
    ASSERT_TRUE(lector.nextLine(linea));
    EXPECT_EQ(lector.characterCount(), 3 * bloque);
    // The count and the text part ways here: characterCount gives the full length while the text
    // is cut.
    EXPECT_LT(linea.size(), bloque) << "a long line keeps only what a layout can reach";
    EXPECT_TRUE(linea.startsWith(QStringLiteral("ÑÑÑ")));
    EXPECT_FALSE(lector.nextLine(linea));
}

} // namespace
