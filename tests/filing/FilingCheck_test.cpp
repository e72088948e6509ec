/*
 * Feeds filing files to checkFiling and compares the faults it returns with the Spanish messages
 * expected. The usual starting point is a golden file of eleven CR LF lines: a header, one 01
 * record, three 02, five 03 and one 04. A test splits it with linesOf, spoils one spot, puts it
 * back with joined and hands the bytes to faultsOf, which saves them under a name carrying the
 * verification number. Endless stands in for a file where the question is how much the checker
 * reads before it gives up.
 */
#include "filing/FilingCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace sorteval {
namespace {

QByteArray golden() {
    QFile file(QStringLiteral(SORTEVAL_SOURCE_DIR "/tests/filing/fixtures/con_movimientos.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each line keeps its CR, which is why chop(1) on a line takes away the CR. The split leaves an
// empty piece after the final LF; removeLast drops it and joined writes that LF again.
QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    return lines;
}

QByteArray joined(const QList<QByteArray>& lines) {
    return lines.join('\n') + '\n';
}

// The checker's faults on `bytes` saved under `name`, one a line.
std::string faultsOf(const QByteArray& bytes,
                     const QString& name = QStringLiteral("268647539937F0839.TXT")) {
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    // A failed or short write gives a text that is not empty, so it cannot pass for a filing
    // without faults.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return "cannot write";
    // Flushes the buffered bytes before the checker opens the file by its name.
    file.close();
    QStringList texts;
    for (const FilingFault& fault : checkFiling(file.fileName()))
        texts << faultText(fault);
    return texts.join(u'\n').toStdString();
}

// The spoiled cases lean on this: the golden file has no faults, so those found in a spoiled copy
// come from the change.
TEST(checkFiling, AcceptsTheGoldenFile) {
    EXPECT_EQ(faultsOf(golden()), "");
}

struct Spoiled {
    const char* name;
    std::function<QByteArray(QByteArray)> spoil;
    // Pieces searched for in the joined faults: each may be just the start of a message, and
    // further faults do not fail the case.
    std::vector<const char*> faults;
};

TEST(checkFiling, RefusesAChangedFile) {
    // Line 8 of the golden file is the 03 record of 100.00 (agent 23-11111111-9, month 12).
    const auto onLine = [](int number, std::function<void(QByteArray&)> change) {
        // Captures by copy, because the returned function runs after onLine has ended. Line
        // numbers count from 1, as in the messages.
        return [=](QByteArray bytes) {
            QList<QByteArray> lines = linesOf(bytes);
            change(lines[number - 1]);
            return joined(lines);
        };
    };
    // Indexes count from 0. A 03 record has its period at 2, CUIT at 8, game at 19 and cents at 22
    // to 32, so index 31 turns 00000010000 into 00000010020: still all digits, but the
    // verification number no longer fits.
    const Spoiled cases[] = {
        {"changed amount",
         onLine(8, [](QByteArray& l) { l[31] = '2'; }),
         {"línea 2: el número de verificación 268647539937 no corresponde al contenido del "
          "archivo"}},
        {"missing record",
         [](QByteArray bytes) {
             QList<QByteArray> lines = linesOf(bytes);
             lines.removeAt(7);
             return joined(lines);
         },
         {"línea 1: el encabezado indica 10 registros y el archivo tiene 9",
          "línea 2: el registro 01 indica 8 registros 02 y 03 y el archivo tiene 7",
          "línea 10: el registro 04 indica 5 comisiones y el archivo tiene 4",
          "línea 2: el número de verificación"}},
        {"line without its CR",
         onLine(4, [](QByteArray& l) { l.chop(1); }),
         {"línea 4: la línea termina en LF sin CR"}},
        {"last line without its end",
         [](QByteArray bytes) { return bytes.chopped(2); },
         {"línea 11: la última línea no termina en CR LF"}},
        {"line broken in two",
         onLine(5, [](QByteArray& l) { l.insert(100, "\r\n"); }),
         {"línea 5: el registro 02 debe tener 194 caracteres y tiene 100",
          "línea 6: tipo de registro desconocido"}},
        {"shifted field",
         onLine(6,
                [](QByteArray& l) {
                    l.insert(3, ' ');
                    // The insertion moved the last amount digit to index 33, just before the CR.
                    // Removing it keeps the record at 33 characters, so the fault shows in the
                    // period and not in the length.
                    l.remove(33, 1);
                }),
         {"línea 6: el campo período del registro 03 debe tener sólo dígitos"}},
        {"letter in a number",
         onLine(7, [](QByteArray& l) { l[10] = 'X'; }),
         {"línea 7: el campo CUIT del registro 03 debe tener sólo dígitos"}},
        {"records out of order",
         [](QByteArray bytes) {
             QList<QByteArray> lines = linesOf(bytes);
             // Swaps the last 02 with the first 03, leaving a 02 record after a 03.
             lines.swapItemsAt(4, 5);
             return joined(lines);
         },
         {"línea 6: el registro 02 está fuera de orden"}},
        {"form number changed",
         onLine(2, [](QByteArray& l) { l[247] = '8'; }),
         {"línea 2: los códigos fijos del registro 01"}},
        {"character the cleaning removes",
         onLine(3, [](QByteArray& l) { l[5] = '*'; }),
         {"línea 3: el campo denominación del registro 02 tiene caracteres no admitidos"}},
        {"generation date that is no date",
         onLine(11, [](QByteArray& l) { l.replace(188, 4, "1399"); }),
         {"línea 11: la fecha de generación 20241399 no es válida"}},
        {"program date that is no date",
         onLine(11, [](QByteArray& l) { l.replace(164, 2, "32"); }),
         {"línea 11: la fecha del programa no tiene la forma \"dd/mm/aaaa hh:mm:ss\""}},
        {"commission of a CUIT no agent record informs",
         onLine(10, [](QByteArray& l) { l[18] = '7'; }),
         {"línea 10: la CUIT 30555555557 no está entre los sujetos informados"}},
        {"line longer than any record",
         onLine(5, [](QByteArray& l) { l.append(QByteArray(300, 'x')); }),
         {"línea 5: la línea tiene más de 261 caracteres, más que cualquier registro; no se "
          "sigue leyendo"}},
    };
    for (const Spoiled& c : cases) {
        const std::string faults = faultsOf(c.spoil(golden()));
        EXPECT_FALSE(faults.empty()) << c.name;
        for (const char* expected : c.faults)
            EXPECT_NE(faults.find(expected), std::string::npos)
                << c.name << ": expected \"" << expected << "\" in\n"
                << faults;
    }
}

// Bytes the writer never puts in record 04: control characters, and the five codes Windows-1252
// leaves without a character.
TEST(checkFiling, RefusesRecord04TextsTheWriterNeverWrites) {
    // Index 183 lies past the 19 characters of the program date, which start at 164, and just
    // before the generation date at 184.
    const struct {
        int index; // 0-based
        const char* field;
    } fields[] = {{10, "domicilio del informante"}, {183, "fecha del programa"}};
    for (const auto& f : fields) {
        for (const char byte : {'\x00', '\x1B', '\x7F', '\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
            // Starts from the golden bytes each time, so one bad byte is tested at a time.
            QList<QByteArray> lines = linesOf(golden());
            lines[10][f.index] = byte;
            const std::string expected = std::string("línea 11: el campo ") + f.field +
                                         " del registro 04 tiene caracteres no admitidos";
            EXPECT_NE(faultsOf(joined(lines)).find(expected), std::string::npos)
                << f.field << ", byte " << int(static_cast<unsigned char>(byte));
        }
    }
}

// An endless file made up as it is read, one pattern over and over, counting what the checker
// takes of it.
class Endless : public QIODevice {
public:
    // The pattern needs at least one byte, since readData divides by its size.
    explicit Endless(QByteArray pattern)
        : m_pattern(std::move(pattern)) {}
    qint64 delivered = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        for (qint64 done = 0; done < maxSize;) {
            // Carries on where the last read stopped: with "abc", a read of 2 gives "ab" and the
            // next of 4 gives "cabc".
            const qint64 at = (delivered + done) % m_pattern.size();
            const qint64 piece = std::min(maxSize - done, m_pattern.size() - at);
            std::copy_n(m_pattern.constData() + at, piece, data + done);
            done += piece;
        }
        delivered += maxSize;
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }
    // The added amount keeps the device from ever looking as if it were at its end.
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + (1 << 30); }

private:
    QByteArray m_pattern;
};

TEST(checkFiling, ReadsNoMoreOfALineLongerThanAnyRecord) {
    Endless line("x");
    ASSERT_TRUE(line.open(QIODevice::ReadOnly));
    const QList<FilingFault> faults = checkFiling(line, QStringLiteral("268647539937F0839.TXT"));
    ASSERT_EQ(faults.size(), 1);
    EXPECT_EQ(faults[0].line, 1);
    // The count includes what QIODevice reads ahead into its buffer, so the limit is far above one
    // record.
    EXPECT_LT(line.delivered, 1 << 20);
}

// Agent records without end: what the check keeps grows with them, so it stops at the largest
// filing there can be.
TEST(checkFiling, ReadsNoFurtherThanTheLargestFiling) {
    // A 02 record of 194 characters plus CR LF is 196 bytes, so the limit falls after some 1.34
    // million of them.
    Endless agents(linesOf(golden())[2] + '\n');
    ASSERT_TRUE(agents.open(QIODevice::ReadOnly));
    const QList<FilingFault> faults = checkFiling(agents, QStringLiteral("268647539937F0839.TXT"));
    ASSERT_FALSE(faults.isEmpty());
    EXPECT_EQ(faultText(faults.last()),
              QStringLiteral("archivo: el archivo es más largo que la presentación más grande que "
                             "admite el formato (262999758 bytes); no se sigue leyendo"));
    EXPECT_LE(agents.delivered, 262999758 + (1 << 16));
}

TEST(checkFiling, KeepsTheFirstThousandFaultsAndCountsTheRest) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("268647539937F0839.TXT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("x\r\n").repeated(3000));
    file.close();
    const QList<FilingFault> faults = checkFiling(file.fileName());
    // 3000 lines with one fault each plus the missing 04 make 3001: the first 1000 are kept and
    // one closing entry counts the other 2001.
    ASSERT_EQ(faults.size(), 1001);
    EXPECT_EQ(faults[999].line, 1000) << "the first ones, in their order";
    // A header fault, one a record, and the missing record 04.
    EXPECT_EQ(faultText(faults.last()),
              QStringLiteral("archivo: hay 2001 faltas más, que no se muestran: se muestran las "
                             "primeras 1000"));
}

TEST(checkFiling, RefusesAFileNamedForAnotherNumber) {
    // The whole text is compared, so the name must be the one fault.
    EXPECT_EQ(faultsOf(golden(), QStringLiteral("111111111111F0839.TXT")),
              "archivo: el nombre del archivo no corresponde al número de verificación "
              "268647539937");
}

// The batch command prints this to a Spanish user: the system's reason in Spanish too.
TEST(checkFiling, TellsWhyAFileCannotBeRead) {
    // The folder exists but the file is never created.
    QTemporaryDir dir;
    const QList<FilingFault> faults =
        checkFiling(dir.filePath(QStringLiteral("268647539937F0839.TXT")));
    ASSERT_EQ(faults.size(), 1);
    EXPECT_EQ(faultText(faults[0]),
              QStringLiteral("archivo: no se puede leer el archivo: no existe la carpeta o el "
                             "archivo"));
}

} // namespace
} // namespace sorteval
