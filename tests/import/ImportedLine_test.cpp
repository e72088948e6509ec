/*
 * Checks what a user is shown about a line of an import file: how it is cut into fields, drawn
 * under a ruler, sampled before the import and read back after it. The pure functions are tested
 * on literal lines, the others on files written by the fixture. Reading back depends on a
 * fingerprint taken while the file was in its checked state. The last test goes the other way,
 * from the error texts a check stored to the field each one is about.
 */
#include "import/ImportedLine.h"

#include "ImportacionTest.h"

#include "data/Connections.h"
#include "rules/RecordKind.h"

#include <QFile>

using namespace sorteval;
using test::archivo;
using test::comision;
using test::sujeto;

namespace {

class LineaImportadaTest : public test::ImportacionTest {
protected:
    // The field each row of tblErrores names, as "line field".
    QStringList camposDeLosErrores(const QString& tipo) const {
        QStringList campos;
        Query filas = LocalDatabase().query(
            QStringLiteral("SELECT NREG_ERR, DESC_ERR FROM tblErrores ORDER BY rowid"));
        while (filas.next())
            campos << QStringLiteral("%1 %2")
                          .arg(filas.value(0).toInt())
                          .arg(fieldNamedByError(tipo, filas.value(1).toString()));
        return campos;
    }
};

// Fills in just the start and the length of each row, both as text; the other columns of the
// layout stay empty.
QList<LayoutRow> disenio(const QList<std::pair<int, int>>& campos) {
    QList<LayoutRow> filas;
    for (const auto& [desde, largo] : campos)
        filas.append({{}, {}, QString::number(desde), {}, {}, QString::number(largo), {}});
    return filas;
}

TEST(splitLine, CutsByCharactersAsTheCheckCountsThem) {
    // The three fields cover positions 1-2, 3-5 and 6-9. The emoji below takes two UTF-16 units
    // but must count as one position, or each later field would shift by one.
    const QList<LayoutRow> tres = disenio({{1, 2}, {3, 3}, {6, 4}});
    const struct {
        const char* caso;
        QString linea;
        QStringList campos;
    } casos[] = {
        {"exact", QStringLiteral("AB123WXYZ"), {"AB", "123", "WXYZ"}},
        {"accents take one position", QStringLiteral("ÑÁ123ÉXYZ"), {"ÑÁ", "123", "ÉXYZ"}},
        {"outside the first plane",
         QString::fromUtf8("\xF0\x9F\x98\x80"
                           "B123WXYZ"),
         {QString::fromUtf8("\xF0\x9F\x98\x80"
                            "B"),
          "123", "WXYZ"}},
        {"short: the last field in part", QStringLiteral("AB123WX"), {"AB", "123", "WX"}},
        {"short: a field not reached", QStringLiteral("AB1"), {"AB", "1", ""}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(splitLine(c.linea, tres), c.campos) << c.caso;
}

TEST(lineUnderRuler, PutsEachPositionUnderItsNumberAndMarksTheField) {
    // The rows are the tens, the units, the line and the marks. A field at position 11 of length 2
    // gives ten blanks and two carets.
    EXPECT_EQ(lineUnderRuler(QStringLiteral("ABCDEFGHIJKL"), 12, 11, 2),
              (QStringList{"         1  ", "123456789012", "ABCDEFGHIJKL", "          ^^"}));
    // A short line under the layout's whole ruler, a tab kept to one position, no field.
    EXPECT_EQ(lineUnderRuler(QStringLiteral("Ñ\tB"), 5, 1, 0),
              (QStringList{"     ", "12345", QStringLiteral("Ñ·B"), ""}));
    // A line longer than the layout extends the ruler.
    EXPECT_EQ(lineUnderRuler(QStringLiteral("ABC"), 2, 2, 1).at(1), QStringLiteral("123"));
}

TEST_F(LineaImportadaTest, TheSampleDecodesAsTheCheckWillAndStopsAtItsCount) {
    // The accented letter is what tells the two encodings apart: without a multi-byte sequence
    // both files would be taken as Windows-1252.
    const QString linea = sujeto({{2, "Peña"}});
    const struct {
        const char* caso;
        QByteArray bytes;
        TextEncoding codificacion;
    } casos[] = {
        {"UTF-8", archivo({linea, comision(), comision()}), TextEncoding::Utf8},
        {"Windows-1252", archivo({linea, comision(), comision()}, "\r\n", true),
         TextEncoding::Windows1252},
    };
    for (const auto& c : casos) {
        // The file has three lines and the sample asks for two, so the third must not appear.
        const FilePreview muestra = previewFile(escribo(c.bytes), 2);
        ASSERT_TRUE(muestra.examen.legible) << c.caso;
        EXPECT_EQ(muestra.examen.codificacion, c.codificacion) << c.caso;
        EXPECT_EQ(muestra.lineas, (QStringList{linea, comision()})) << c.caso;
    }
    EXPECT_EQ(encodingName(TextEncoding::Utf8), QStringLiteral("UTF-8"));
    EXPECT_EQ(encodingName(TextEncoding::Windows1252), QStringLiteral("Windows-1252 (ANSI)"));

    const FilePreview vacio = previewFile(escribo({}), 5);
    EXPECT_FALSE(vacio.examen.legible);
    EXPECT_TRUE(vacio.examen.userMessage.contains(QStringLiteral("está vacío")));
    EXPECT_TRUE(vacio.lineas.isEmpty());
}

TEST_F(LineaImportadaTest, ALineIsReadBackOnlyFromTheFileThatWasChecked) {
    const QString ruta =
        escribo(archivo({comision(), comision({{2, "13"}}), comision({{2, "Ñ1"}})}, "\n"));
    // Taken before the file is touched; the later reads are compared with this state.
    const FileFingerprint huella = takeFingerprint(ruta);
    ASSERT_TRUE(huella.existe);

    const FileLine segunda = readFileLine(ruta, 2, huella);
    EXPECT_TRUE(segunda.falla.isEmpty()) << segunda.falla.toStdString();
    EXPECT_EQ(segunda.texto, comision({{2, "13"}}));
    EXPECT_EQ(readFileLine(ruta, 3, huella).texto, comision({{2, "Ñ1"}}));
    EXPECT_EQ(readFileLine(ruta, 3, huella).codificacion, TextEncoding::Utf8);

    const FileLine cuarta = readFileLine(ruta, 4, huella);
    EXPECT_TRUE(cuarta.texto.isEmpty());
    EXPECT_TRUE(cuarta.falla.endsWith(QStringLiteral("no tiene la línea 4.")))
        << cuarta.falla.toStdString();

    QFile cambiado(ruta);
    ASSERT_TRUE(cambiado.open(QIODevice::Append));
    cambiado.write("x\n");
    cambiado.close();
    const FileLine tras = readFileLine(ruta, 2, huella);
    EXPECT_TRUE(tras.texto.isEmpty());
    EXPECT_TRUE(tras.falla.contains(QStringLiteral("cambió después de la importación")))
        << tras.falla.toStdString();

    ASSERT_TRUE(QFile::remove(ruta));
    const FileLine borrado = readFileLine(ruta, 2, huella);
    EXPECT_TRUE(borrado.texto.isEmpty());
    EXPECT_TRUE(borrado.falla.contains(QStringLiteral("ya no existe")))
        << borrado.falla.toStdString();
}

TEST_F(LineaImportadaTest, EachRuleFailureNamesTheFieldItChecked) {
    controlo(
        RecordKind::Sujetos,
        archivo({sujeto({{1, "2050000005A"}, {3, ""}}), sujeto({{2, "***"}, {4, ""}}),
                 sujeto({{10, "B1900AAA"}}), sujeto({{10, ""}, {11, ""}}),
                 sujeto({{13, "00"}, {10, "C1055AAB"}}), sujeto({{13, "15"}}), sujeto().left(20)}));
    EXPECT_EQ(camposDeLosErrores(RecordKind::Sujetos),
              (QStringList{"1 0", "1 2", "2 1", "2 3", "3 9", "4 9", "4 10", "5 10", "5 11", "6 12",
                           "7 -1"}));

    controlo(RecordKind::Comisiones, archivo({comision({{1, "00000000000"}, {2, "13"}}),
                                              comision({{3, "999"}, {4, "00000000000"}})}));
    EXPECT_EQ(camposDeLosErrores(RecordKind::Comisiones),
              (QStringList{"1 0", "1 1", "2 2", "2 3"}));

    // A finding of the whole file names no field.
    controlo(RecordKind::Comisiones, archivo({comision(), comision()}));
    // The repeated key is also the one the fixture stored for March, but the duplicate within the
    // file is the single row reported.
    EXPECT_EQ(camposDeLosErrores(RecordKind::Comisiones), QStringList{"0 -1"});
}

} // namespace
