/*
 * Runs the batch checker on packaged filings and shows that it accepts a sound package, looks
 * through it at the filing inside, and answers damage with a stated reason. The fixture's bytes
 * are wrapped in a package, verify() saves them in a temporary folder under a chosen name, and the
 * exit status and output are compared. Status 0 goes with a correct file, 1 with a faulty one and
 * 3 with one that cannot be read. The name counts as well as the bytes, since the checker compares
 * it with the one in the header.
 */
#include "platform/PackagingLibrary.h"
#include "support/Paquetes.h"
#include "support/Receptor.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace sorteval {
namespace {

const QString TextName = QStringLiteral("268647539937F0839.TXT");
const QString PackageName = QStringLiteral("268647539937F0839.B64");

// An unreadable fixture gives an empty array and no error, so the first test asserts that there
// are bytes before it relies on them.
QByteArray goodFiling() {
    QFile file(QStringLiteral(SORTEVAL_SOURCE_DIR "/tests/filing/fixtures/con_movimientos.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `dalmor-lote verificar` on the given bytes saved under the given name.
test::Verificacion verify(const QByteArray& bytes, const QString& name = PackageName) {
    QTemporaryDir folder;
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Written bytes may still sit in the buffer; closing sends them to disk before the command
    // opens the same path. The folder is removed on return, once the command has ended.
    file.close();
    return test::dalmorLoteVerificar(file.fileName());
}

TEST(DalmorLotePaquete, ASoundPackageOfASoundFilingIsCorrect) {
    ASSERT_FALSE(goodFiling().isEmpty());
    const test::Verificacion outcome = verify(package::build(TextName, goodFiling()));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, QStringLiteral("correcto\n"));
}

TEST(DalmorLotePaquete, TheFilingInsideIsCheckedToo) {
    QByteArray filing = goodFiling();
    // The CUIT's last digit goes from 1 to 2, so the line keeps its length. The package is built
    // afterwards, so its digest matches the altered filing and the complaint comes from the filing
    // itself.
    filing.replace("0130712345671", "0130712345672");
    const test::Verificacion outcome = verify(package::build(TextName, filing));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("línea 2: "))) << outcome.out.toStdString();
    EXPECT_FALSE(outcome.out.contains(QStringLiteral("paquete:")));
}

struct Damage {
    const char* what;
    std::function<void(QByteArray&)> change;
    QString name;
    const char* reason;
};

TEST(DalmorLotePaquete, DamagedPackagesAreRefusedWithTheirReason) {
    const QByteArray sound = package::build(TextName, goodFiling());
    const qsizetype bodyAt = sound.indexOf('\n') + 1;
    // The 64 characters of the digest close the header line, just before its line end; bodyAt is
    // the first character after that line. Both are positions in `sound`, and the changes apply
    // them to a copy of it.
    const qsizetype digestAt = sound.indexOf('\r') - 64;
    const Damage cases[] = {
        {"a changed byte",
         [&](QByteArray& b) { b[bodyAt + 30] = b[bodyAt + 30] == 'Q' ? 'R' : 'Q'; }, PackageName,
         "paquete: el contenido comprimido está dañado"},
        {"a wrong digest", [&](QByteArray& b) { b[digestAt] = b[digestAt] == '0' ? '1' : '0'; },
         PackageName,
         "paquete: el resumen SHA-256 del archivo no coincide con el del encabezado.\n"},
        {"a cut end", [](QByteArray& b) { b.chop(40); }, PackageName,
         "paquete: el paquete está cortado"},
        {"a package renamed", [](QByteArray&) {}, QStringLiteral("123F0839.B64"),
         "paquete: su nombre no es el del archivo que contiene (268647539937F0839.TXT).\n"},
        {"a header naming the file in other letters",
         [](QByteArray& b) {
             b = package::build(QStringLiteral("268647539937F0839.TxT"), goodFiling());
         },
         PackageName,
         "paquete: su nombre no es el del archivo que contiene (268647539937F0839.TxT).\n"},
        // Right digest and gzip CRC: only the name stored inside differs.
        {"a gzip header naming another file",
         [](QByteArray& b) {
             b = test::handMadePackage(TextName, goodFiling(), {.name = "../../etc/passwd"});
         },
         PackageName,
         "paquete: el nombre guardado en el contenido comprimido no es el del encabezado.\n"},
        // Refused on its header, before anything is inflated.
        {"a size larger than any filing",
         [&](QByteArray& b) {
             // The four characters that end one short of the digest are the declared size. The
             // nine digits of LargestContent + 1, 262999759, take their place and lengthen the
             // header.
             b.replace(digestAt - 5, 4, QByteArray::number(package::LargestContent + 1));
         },
         PackageName,
         "paquete: el encabezado declara 262999759 bytes, más que la presentación más grande "
         "que admite el formato (262999758 bytes).\n"},
    };
    for (const Damage& d : cases) {
        // Each case starts from a fresh copy, so damages do not add up.
        QByteArray bytes = sound;
        d.change(bytes);
        const test::Verificacion outcome = verify(bytes, d.name);
        EXPECT_EQ(outcome.status, 1) << d.what;
        EXPECT_TRUE(outcome.out.startsWith(QString::fromUtf8(d.reason)))
            << d.what << ": " << outcome.out.toStdString();
    }
}

// A file that is not there says nothing of a filing: the command could not do its work (3), and
// the reason goes to standard error, never as a fault of the file.
TEST(DalmorLotePaquete, AFileThatCannotBeReadIsNotAFaultyFiling) {
    const QTemporaryDir folder;
    for (const QString& name : {TextName, PackageName}) {
        const test::Verificacion outcome = test::dalmorLoteVerificar(folder.filePath(name));
        EXPECT_EQ(outcome.status, 3) << name.toStdString();
        EXPECT_EQ(outcome.out, QString()) << name.toStdString();
    }
}

} // namespace
} // namespace sorteval
