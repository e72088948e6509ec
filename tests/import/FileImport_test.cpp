#include "ImportacionTest.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "data/UndoCopies.h"
#include "import/ImportLayout.h"
#include "rules/RecordKind.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"
#include "support/PeriodoDePrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <utility>

using namespace sorteval;
using test::archivo;
using test::comision;
using test::sujeto;

namespace {

const QString Exito = QStringLiteral("La importación ha finalizado con éxito.");

class ImportoArchivoTest : public test::ImportacionTest {
protected:
    // How many commission rows the tables hold, and their total.
    QStringList cuentaDeComisiones() {
        return test::FilasDe(QStringLiteral("SELECT count(*), sum(Importe) FROM Comisiones"));
    }
    QStringList comisiones() {
        return test::FilasDe(QStringLiteral("SELECT Periodo, NumeroDocumento, MesPago, Importe "
                                            "FROM Comisiones ORDER BY Periodo, rowid"));
    }
};

TEST_F(ImportoArchivoTest, AppendsAddsToThePeriodAndSaysSoOnceStored) {
    QStringList vistos;
    m_boxes.onMessage([&](const test::RecordedBox&) { vistos = test::ObligadosGrabados(); });
    EXPECT_EQ(importo(RecordKind::Sujetos, archivo({sujeto()})), ImportOutcome::Correcto);
    EXPECT_EQ(m_boxes.texts(), QStringList{Exito});
    EXPECT_EQ(m_boxes.last().title, QStringLiteral("INFORMACION"));
    EXPECT_EQ(vistos, test::ObligadosGrabados()) << "stored before the message";
    EXPECT_EQ(test::ObligadosGrabados(),
              (QStringList{"2024 20123456786 PREVIO", "2024 20300000011 PREVIO",
                           "2024 20500000059 AGENCIA UNO                   "}));
}

TEST_F(ImportoArchivoTest, ReplacingSubjectsKeepsTheCommissionsAndOtherYears) {
    test::InsertoComision(QStringLiteral("2023"), QStringLiteral("20123456786"),
                          QStringLiteral("05"), 1, 3);
    const QStringList antes = comisiones();
    EXPECT_EQ(importo(RecordKind::Sujetos, archivo({sujeto({{1, "27400000021"}})}), true),
              ImportOutcome::Correcto);
    EXPECT_EQ(test::ObligadosGrabados(),
              QStringList{"2024 27400000021 AGENCIA UNO                   "});
    EXPECT_EQ(comisiones(), antes);
}

// Only an import that replaces rows keeps a copy to undo it, taken before the rows go.
TEST_F(ImportoArchivoTest, ReplacingThePeriodsRowsKeepsACopyOfThemFirst) {
    const QString app = session().AppFolder;
    EXPECT_EQ(importo(RecordKind::Sujetos, archivo({sujeto()})), ImportOutcome::Correcto);
    EXPECT_FALSE(lastUndoCopy(app)) << "an import that adds";
    const QStringList before = test::ObligadosGrabados();
    EXPECT_EQ(importo(RecordKind::Sujetos, archivo({sujeto({{1, "27400000021"}})}), true),
              ImportOutcome::Correcto);
    const std::optional<UndoCopy> kept = lastUndoCopy(app);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->step, QStringLiteral("Importar sujetos informados reemplazando los de 2024"));
    Database now = std::move(LocalDatabase());
    LocalDatabase() = AbroBase(kept->path);
    EXPECT_EQ(test::ObligadosGrabados(), before);
    LocalDatabase() = std::move(now);
    // The check and the replacement run in one unit, so the copy is made before the check: a
    // file with errors replaces nothing and leaves no copy, and pushes none out.
    const QStringList copias =
        QDir(QFileInfo(kept->path).absolutePath()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(importo(RecordKind::Sujetos, archivo({sujeto({{4, ""}})}), true),
              ImportOutcome::ConErrores);
    EXPECT_EQ(lastUndoCopy(app)->path, kept->path);
    EXPECT_EQ(QDir(QFileInfo(kept->path).absolutePath()).entryList(QDir::Files, QDir::Name),
              copias);
}

TEST_F(ImportoArchivoTest, ReplacingCommissionsKeepsOtherYearsAndTheSubjects) {
    test::InsertoComision(QStringLiteral("2023"), QStringLiteral("20123456786"),
                          QStringLiteral("05"), 1, 3);
    const QStringList sujetos = test::ObligadosGrabados();
    EXPECT_EQ(importo(RecordKind::Comisiones, archivo({comision({{2, "09"}})}), true),
              ImportOutcome::Correcto);
    EXPECT_EQ(comisiones(), (QStringList{"2023 20123456786 05 3", "2024 20123456786 09 1.5"}));
    EXPECT_EQ(test::ObligadosGrabados(), sujetos);
}

TEST_F(ImportoArchivoTest, AFailureWhileStoringKeepsThePeriodsRows) {
    const QStringList antes = comisiones();
    // The engine refuses the second row the file stores: the replacement's deletion and the
    // first row go back with it.
    LocalDatabase().execute(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON Comisiones "
                                           "WHEN NEW.MesPago = '10' BEGIN SELECT RAISE(ABORT, "
                                           "'rechazada'); END"));
    EXPECT_EQ(importo(RecordKind::Comisiones,
                      archivo({comision({{2, "09"}}), comision({{2, "10"}})}), true),
              ImportOutcome::Detenido);
    EXPECT_EQ(m_boxes.boxes().size(), 1) << m_boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(comisiones(), antes);
}

// The rows a check wrote and took back, and the error rows at their most, are all a failed
// import leaves: DALMOR.MDB keeps no work rows of a file that was not stored.
TEST_F(ImportoArchivoTest, AFailedImportLeavesTheDatabaseAsLargeAsItWas) {
    const QString base = m_installation.appFolder() + LocalDatabaseFile;
    const qint64 antes = QFileInfo(base).size();
    const QStringList buenas(40000, comision({{2, "09"}}));
    const struct {
        const char* caso;
        QStringList lineas;
        qint64 margen;
    } casos[] = {
        {"forty thousand good lines, then a bad one", buenas + QStringList{"corta"}, 64 << 10},
        // The error table at its most takes about a megabyte, once.
        {"forty thousand short lines", QStringList(40000, QStringLiteral("corta")), 3 << 19},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(importo(RecordKind::Comisiones, archivo(c.lineas), true),
                  ImportOutcome::ConErrores)
            << c.caso;
        EXPECT_LE(QFileInfo(base).size(), antes + c.margen) << c.caso;
        EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("-journal"))) << c.caso;
    }
    EXPECT_EQ(errores().size(), PassErrors::MaximoDeErrores + 1);
}

// The file is written over while its lines are read: the check refuses it, whatever the two
// versions hold, and stores nothing.
TEST_F(ImportoArchivoTest, AFileThatChangesWhileItIsReadIsRefused) {
    // Over the mebibyte the reader takes at a time, so that the change falls in the reading;
    // every key once, so that either version alone would be stored.
    const QStringList agentes = test::cuitsValidos(320, 2060000000);
    for (const QString& agente : agentes)
        LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, "
                                               "NumeroDocumento) VALUES (30712345671, '2024', ?)"),
                                {agente.toDouble()});
    const char* juegos[] = {"001", "002", "003", "004", "005", "006",
                            "007", "008", "010", "012", "015", "101"};
    const auto lineas = [&](const char* importe) {
        QStringList todas;
        for (int i = 0; i < 45000; ++i)
            todas << comision({{1, agentes[i / 144]},
                               {2, QStringLiteral("%1").arg(1 + i % 144 / 12, 2, 10, QChar(u'0'))},
                               {3, QString::fromLatin1(juegos[i % 12])},
                               {4, QString::fromLatin1(importe)}});
        return todas;
    };
    controlo(RecordKind::Comisiones, archivo({comision({{2, "13"}})}));
    const QStringList erroresAntes = errores();
    const QStringList antes = cuentaDeComisiones();
    const QString ruta = escribo(archivo(lineas("00000000150")));
    const struct {
        const char* caso;
        std::function<void(QFile&)> cambio;
    } casos[] = {
        {"written over, same size", [&](QFile& f) { f.write(archivo(lineas("00000000999"))); }},
        {"cut short", [](QFile& f) { f.resize(f.size() / 2); }},
        {"grown",
         [](QFile& f) {
             f.seek(f.size());
             f.write(archivo({comision({{2, "12"}, {3, "101"}})}));
         }},
    };
    for (const auto& c : casos) {
        escribo(archivo(lineas("00000000150")));
        m_boxes.clear();
        bool cambiado = false;
        loadLayout(RecordKind::Comisiones);
        const ImportParameters pedido{RecordKind::Comisiones, true, [&](const QString&, double) {
                                          if (std::exchange(cambiado, true))
                                              return;
                                          QFile archivo(ruta);
                                          ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
                                          c.cambio(archivo);
                                      }};
        EXPECT_EQ(checkAndImportFile(ruta, pedido), ImportOutcome::Detenido) << c.caso;
        EXPECT_TRUE(cambiado) << c.caso;
        EXPECT_EQ(m_boxes.texts(),
                  QStringList{QStringLiteral("El archivo %1 cambió mientras se lo leía: sus líneas "
                                             "mezclarían dos versiones de él, y no se grabó nada. "
                                             "Impórtelo de nuevo cuando ningún otro programa lo "
                                             "esté escribiendo.")
                                  .arg(QDir::toNativeSeparators(ruta))})
            << c.caso;
        EXPECT_EQ(cuentaDeComisiones(), antes) << c.caso;
        EXPECT_EQ(errores(), erroresAntes) << c.caso;
    }
}

TEST_F(ImportoArchivoTest, ABrokenLayoutStopsBeforeTheFileIsRead) {
    controlo(RecordKind::Sujetos, archivo({sujeto({{4, ""}})}));
    const QStringList antes = errores();
    LocalDatabase().execute(QStringLiteral("UPDATE tmpImportacion SET Desde = 5 WHERE Orden = 2"));
    EXPECT_EQ(checkAndImportFile(escribo(archivo({sujeto()})), {RecordKind::Sujetos, false, {}}),
              ImportOutcome::Detenido);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Tiene rangos superpuestos en el diseño ingresado."});
    EXPECT_EQ(errores(), antes);
}

TEST_F(ImportoArchivoTest, ThePeriodsRowsOfEachKind) {
    EXPECT_TRUE(periodHasRowsOfKind(RecordKind::Sujetos));
    EXPECT_TRUE(periodHasRowsOfKind(RecordKind::Comisiones));
    test::EligoPeriodo(QStringLiteral("2025"));
    EXPECT_FALSE(periodHasRowsOfKind(RecordKind::Sujetos));
    EXPECT_FALSE(periodHasRowsOfKind(RecordKind::Comisiones));
}

} // namespace
