#include "reports/mdlExportar.h"

#include "platform/Files.h"
#include "rules/FixedWidthText.h"
#include "session/Messages.h"
#include "support/Faults.h"

#include "TablasDePrueba.h"

#include <QDir>
#include <QFile>

#include <new>
#include <optional>

#include <unistd.h>

using namespace sorteval;
using namespace sorteval::test;

namespace {

class ExportarTest : public TablasDePrueba {
protected:
    ExportarTest() { QDir().mkpath(destino()); }

    QString destino() const { return inst.root() + QStringLiteral("destino/"); }
    // Exports the listed table to the folder the user picks.
    void exporto(const QString& tabla, const QString& carpeta) {
        ui.scriptFolders({carpeta});
        ExportoTabla(tabla, LimpioTexto);
    }
    static QByteArray leo(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    // Nothing in the folder: neither the export nor its temporary.
    static QStringList archivos(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(ExportarTest, OneRowTableGivesItsHeaderAndItsLineReplacingAnEarlierFile) {
    creoTabla(QStringLiteral("TblUna"), {{1, QStringLiteral("Córdoba")}});
    QFile earlier(destino() + QStringLiteral("Una.txt"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier, longer export of the table\r\n");
    earlier.close();

    exporto(QStringLiteral("Una"), destino());
    EXPECT_EQ(leo(destino() + QStringLiteral("Una.txt")),
              QByteArray("CODIGO;DESCRIPCION\r\n1;CORDOBA\r\n"));
    EXPECT_EQ(archivos(destino()), QStringList{"Una.txt"});
    EXPECT_EQ(ui.dialogs(), QStringList{"Indique destino..."});
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(ui.last().text,
              QStringLiteral("La exportación de la tabla Una se ha realizado con éxito."));
    EXPECT_EQ(ui.statusTexts(), (QStringList{statusText(1), statusText(0)}));
    // The next export opens where this one was written.
    exporto(QStringLiteral("Una"), QString());
    EXPECT_EQ(ui.dialogPlaces(),
              (QStringList{QStringLiteral("Indique destino...: ") + QDir::homePath(),
                           QStringLiteral("Indique destino...: ") + QDir::cleanPath(destino())}));
}

// Every field after the first has its separator, so an empty value never moves the rest into
// the wrong column; the first field is written as it is, in Windows-1252 ("?" for what it
// lacks), the others cleaned.
TEST_F(ExportarTest, EachLineHasAFieldPerColumnWhateverIsEmpty) {
    creoTabla(
        QStringLiteral("TblCasos"),
        QStringLiteral("Codigo Text(10), Descripcion Text(50), Letra Text(1)"),
        {
            {QVariant(), QStringLiteral("Jujuy"), QStringLiteral("y")},
            {QStringLiteral(""), QStringLiteral("Salta"), QStringLiteral("a")},
            {QStringLiteral("2"), QVariant(), QStringLiteral("k")},
            {QStringLiteral("3"), QStringLiteral("  "), QStringLiteral("")},
            {QStringLiteral("ñu"), QStringLiteral(" San Martín; Güemes "), QStringLiteral("ü")},
            {QStringLiteral("€中"), QStringLiteral("x"), QStringLiteral("y")},
        });
    exporto(QStringLiteral("Casos"), destino());
    EXPECT_EQ(leo(destino() + QStringLiteral("Casos.txt")),
              QByteArray("CODIGO;DESCRIPCION;LETRA\r\n"
                         ";JUJUY;Y\r\n"
                         ";SALTA;A\r\n"
                         "2;;K\r\n"
                         "3;;\r\n"
                         "\xd1U;SAN MARTIN  GUEMES;U\r\n"
                         "\x80?;X;Y\r\n"));
}

TEST_F(ExportarTest, EmptyTableGivesItsHeaderAlone) {
    creoTabla(QStringLiteral("TblVacia"), {});
    exporto(QStringLiteral("Vacia"), destino());
    EXPECT_EQ(leo(destino() + QStringLiteral("Vacia.txt")), QByteArray("CODIGO;DESCRIPCION\r\n"));
}

TEST_F(ExportarTest, CancelledFolderDialogWritesAndShowsNothing) {
    creoTabla(QStringLiteral("TblUna"), filas(1));
    exporto(QStringLiteral("Una"), QString());
    EXPECT_EQ(ui.dialogs(), QStringList{"Indique destino..."});
    EXPECT_TRUE(ui.boxes().isEmpty());
    EXPECT_TRUE(ui.statusTexts().isEmpty());
    EXPECT_TRUE(archivos(destino()).isEmpty());
}

// A folder the export cannot be written in is reported with the system's description and
// number; nothing is left under the export's name or beside it.
TEST_F(ExportarTest, UnwritableFolderIsReportedAndLeavesNoFile) {
    creoTabla(QStringLiteral("TblUna"), filas(1));
    QFile notAFolder(destino() + QStringLiteral("archivo"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();

    exporto(QStringLiteral("Una"), notAFolder.fileName() + u'/');
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(ui.last().text,
              QStringLiteral("No se puede crear el archivo %1/Una.txt: una parte de la ruta no es "
                             "una carpeta. (20)")
                  .arg(notAFolder.fileName()));
    EXPECT_EQ(archivos(destino()), QStringList{"archivo"});
    EXPECT_EQ(ui.statusTexts().last(), statusText(0));
}

// Whatever the export throws, a database's failure or memory running out, ends in the box and
// leaves no file.
TEST_F(ExportarTest, AnythingTheExportThrowsIsToldAndLeavesNoFile) {
    creoTabla(QStringLiteral("TblUna"), filas(1));
    ui.scriptFolders({destino()});
    ExportoTabla(QStringLiteral("Una"), [](const QString&) -> QString { throw std::bad_alloc(); });
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(ui.last().text,
              QStringLiteral("No hay memoria suficiente para completar la operación."));
    EXPECT_TRUE(archivos(destino()).isEmpty());
    EXPECT_EQ(ui.statusTexts().last(), statusText(0));
}

// Root writes through permission bits: there only a read-only mount refuses the export, with
// the read-only drive's reason.
TEST_F(ExportarTest, ReadOnlyFolderIsReported) {
    creoTabla(QStringLiteral("TblUna"), filas(1));
    std::optional<test::ScopedMount> mount;
    QString reason = QStringLiteral("no tiene permiso. (13)");
    if (::geteuid() == 0) {
        mount.emplace(test::ScopedMount::Kind::ReadOnly, destino());
        if (!mount->mounted())
            GTEST_SKIP() << mount->reason().toStdString();
        reason = QStringLiteral("la unidad es de solo lectura. (30)");
    } else {
        ASSERT_TRUE(QFile::setPermissions(destino(), QFile::ReadOwner | QFile::ExeOwner));
    }
    exporto(QStringLiteral("Una"), destino());
    if (!mount)
        QFile::setPermissions(destino(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().text,
              QStringLiteral("No se puede crear el archivo %1Una.txt: ").arg(destino()) + reason);
    EXPECT_TRUE(archivos(destino()).isEmpty());
}
