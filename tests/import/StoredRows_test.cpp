#include "ImportacionTest.h"

#include "data/Connections.h"
#include "rules/RecordKind.h"
#include "support/PeriodoDePrueba.h"

#include <QCryptographicHash>

#include <cstring>

using namespace sorteval;
using test::archivo;
using test::comision;
using test::sujeto;

namespace {

// Subjects of every kind the rules store differently: names to clean and put in upper case,
// lower-case flats and districts kept as cut, the capital without locality, a province with
// a leading blank.
QStringList subjectLines(const QStringList& cuits, int variant) {
    const QString names[] = {QStringLiteral("Agencia Muñoz %1"), QStringLiteral("kiosco ñandú %1"),
                             QStringLiteral("Lotería 'La Suerte' #%1"),
                             QStringLiteral("AGENCIA ÁÉÍÓÚ %1")};
    QStringList lines;
    for (int i = 0; i < cuits.size(); ++i) {
        const int kind = (i + variant) % 3;
        const QString number = QString::number(i + variant * 1000);
        QString province = QStringLiteral("12");
        QString postal = QStringLiteral("S2000ABC");
        QString locality = QStringLiteral("Rosario ") + number;
        QString district = QStringLiteral("Rosario Sur");
        if (kind == 1) {
            province = QStringLiteral("00");
            postal = QStringLiteral("C1055AAB");
            locality.clear();
            district.clear();
        } else if (kind == 2) {
            province = QStringLiteral(" 1");
            postal = QStringLiteral("B1900AAA");
            district = QStringLiteral("la plata");
        }
        lines << sujeto({{1, cuits[i]},
                         {2, names[i % 4].arg(number)},
                         {3, QStringLiteral("Av. San Martín")},
                         {4, QString::number(i % 9999 + 1)},
                         {5, QString::number(i % 12)},
                         {6, i % 2 ? QStringLiteral("b") : QString()},
                         {7, i % 5 ? QString() : QStringLiteral("s1")},
                         {10, postal},
                         {11, locality},
                         {12, district},
                         {13, province}});
    }
    return lines;
}

// Each agent paid in some months of several games, with amounts from one cent to the most
// the field holds.
QStringList commissionLines(const QStringList& cuits, int months) {
    const char* games[] = {"001", "007", "015", "101", "012"};
    QStringList lines;
    qint64 cents = 1;
    for (int i = 0; i < cuits.size(); ++i) {
        for (int month = 1; month <= months; ++month) {
            cents = (cents * 7919 + i) % 99999999999 + 1;
            lines << comision({{1, cuits[i]},
                               {2, QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'))},
                               {3, QString::fromLatin1(games[(i + month) % 5])},
                               {4, QStringLiteral("%1").arg(cents, 11, 10, QChar(u'0'))}});
        }
    }
    return lines;
}

// Every row of the period tables in storing order: its rowid, and each value's kind and exact
// bytes (a double by its bits, not by a printed form).
std::string storedRowsDigest() {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const char* table : {"Obligados", "Comisiones"}) {
        Query rows = LocalDatabase().query(
            QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        while (rows.next()) {
            QByteArray row = table;
            for (int column = 0; column < rows.columnCount(); ++column) {
                const QVariant value = rows.value(column);
                row += '|';
                if (value.typeId() == QMetaType::Double) {
                    const double number = value.toDouble();
                    char bits[sizeof number];
                    std::memcpy(bits, &number, sizeof number);
                    row += "d" + QByteArray(bits, sizeof bits).toHex();
                } else if (value.typeId() == QMetaType::LongLong) {
                    row += "i" + QByteArray::number(value.toLongLong());
                } else if (value.isValid()) {
                    row += "t" + value.toString().toUtf8().toHex();
                } else {
                    row += "n";
                }
            }
            digest.addData(row + '\n');
        }
    }
    return digest.result().toHex().toStdString();
}

class StoredRowsTest : public test::ImportacionTest {};

// The digest was taken from the rows the program stored before its import was rewritten:
// whatever the way the file is checked, the rows it stores stay the same, byte for byte.
TEST_F(StoredRowsTest, ImportsStoreTheRowsOfBeforeByteForByte) {
    const QStringList first = test::cuitsValidos(300, 2040000000);
    const QStringList second = test::cuitsValidos(250, 2710000000);
    const QStringList known{QStringLiteral("20300000011")};
    const struct {
        const char* step;
        QString kind;
        QByteArray bytes;
        bool replace;
        const char* digest;
    } steps[] = {
        {"subjects added, Windows-1252", RecordKind::Sujetos,
         archivo(subjectLines(first, 0), "\r\n", true), false,
         "34fbac48e8844b78c97c339402e6cff883642310c6b9046db4a57fa7dbdab21d"},
        {"commissions added", RecordKind::Comisiones,
         archivo(commissionLines(first + known, 10), "\n"), false,
         "5265df805b997eda7df5ea66867d0c10a103f09a677324e06cee4e3ead63f5b1"},
        {"subjects replaced, UTF-8", RecordKind::Sujetos, archivo(subjectLines(second, 1)), true,
         "1d2a00c20fecb14f1f8d40af54402579aae1a8a05275b9f4f865787dbc654cc0"},
        {"commissions replaced", RecordKind::Comisiones, archivo(commissionLines(second, 12), "\r"),
         true, "26207deea5f37eba3070230a3ae69a6a55f24363823b8d5c1f71b7a677992daf"},
    };
    for (const auto& step : steps) {
        ASSERT_EQ(importo(step.kind, step.bytes, step.replace), ImportOutcome::Correcto)
            << step.step << ": " << errores().mid(0, 3).join(u'\n').toStdString();
        EXPECT_EQ(storedRowsDigest(), step.digest) << step.step;
    }
    EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT count(*) FROM Obligados")),
              QStringList{QStringLiteral("250")});
    EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT count(*) FROM Comisiones")),
              QStringList{QStringLiteral("3000")});
}

} // namespace
