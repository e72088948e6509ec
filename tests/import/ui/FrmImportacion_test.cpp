#include "import/ui/FrmImportacion.h"

#include "../ImportacionTest.h"

#include "data/Connections.h"
#include "entry/ui/frmObligados.h"
#include "import/Disenio.h"
#include "reports/ui/FrmListado.h"
#include "support/ConVisor.h"
#include "support/PeriodoDePrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace sorteval;
using test::archivo;
using test::comision;
using test::sujeto;

namespace {

const QString Exito = QStringLiteral("La importación ha finalizado con éxito.");

class FrmImportacionTest : public test::ImportacionTest {
protected:
    void abro(const QString& tipo) {
        m_ventana = std::make_unique<FrmImportacion>();
        m_ventana->pTreg = tipo;
        m_ventana->Preparo();
        m_ventana->show();
        QCoreApplication::processEvents();
    }
    template <class T = QWidget> T* control(const char* name) const {
        T* found = m_ventana->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Picks the file in the dialog and starts the import.
    void importo(const QString& ruta) {
        m_boxes.scriptFiles({ruta});
        control<QPushButton>("BtnBuscar")->click();
    }
    static QStringList comisiones() {
        return test::FilasDe(QStringLiteral(
            "SELECT Periodo, NumeroDocumento, MesPago, Importe FROM Comisiones ORDER BY rowid"));
    }

    std::unique_ptr<FrmImportacion> m_ventana;
};

TEST_F(FrmImportacionTest, ReplaceBoxFollowsThePeriodsRowsAndItsCaptionTheTick) {
    const struct {
        const char* tipo;
        bool vaciar;
        bool visible;
        const char* titulo;
    } casos[] = {
        {"2", false, true, "Importación de Datos (SUJETOS)"},
        {"3", false, true, "Importación de Datos (COMISIONES)"},
        {"3", true, false, "Importación de Datos (COMISIONES)"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        if (caso.vaciar)
            LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones"));
        abro(QLatin1String(caso.tipo));
        auto* caja = control<QCheckBox>("chkReemplaza");
        EXPECT_EQ(m_ventana->windowTitle(), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(caja->isVisible(), caso.visible);
        EXPECT_EQ(caja->isChecked(), caso.visible);
        EXPECT_EQ(control<QTableView>("Planilla")->model()->rowCount(),
                  caso.tipo == TipoRegistro::Sujetos ? 13 : 4);
    }
    auto* caja = control<QCheckBox>("chkReemplaza");
    caja->setChecked(true);
    EXPECT_EQ(caja->text(), QStringLiteral("Reemplaza todas las operaciones del período"));
    caja->setChecked(false);
    EXPECT_EQ(caja->text(), QStringLiteral("NO Reemplaza todas las operaciones del período"));
}

TEST_F(FrmImportacionTest, CancellingTheDialogChangesNothing) {
    abro(TipoRegistro::Comisiones);
    const QStringList antes = comisiones();
    importo(QString());
    EXPECT_EQ(m_boxes.fileDialogs(),
              QStringList{QStringLiteral("Abrir Archivo\n") + QDir::homePath() +
                          QStringLiteral("\nArchivos de texto (*.txt *.prn);;Archivos de texto "
                                         "(*.txt);;Archivos de texto (*.prn);;Todos los "
                                         "archivos (*)")});
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    EXPECT_EQ(comisiones(), antes);
    EXPECT_TRUE(control<QPushButton>("BtnBuscar")->isEnabled());
}

TEST_F(FrmImportacionTest, OnlyTextFilesAreTakenWhateverTheCaseOfTheirEnd) {
    const struct {
        const char* nombre;
        bool aceptado;
    } casos[] = {{"datos.csv", false}, {"datos.txt.bak", false}, {"datos.Txt", true},
                 {"DATOS.prn", true},  {"datos.tXT", true},      {"datos.PrN", true}};
    abro(TipoRegistro::Comisiones);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        m_boxes.clear();
        importo(escribo(archivo({comision({{2, "09"}})}), QLatin1String(caso.nombre)));
        EXPECT_EQ(m_boxes.texts(),
                  QStringList{caso.aceptado ? Exito
                                            : QStringLiteral("Debe seleccionar un archivo "
                                                             "TXT o PRN.")});
    }
}

TEST_F(FrmImportacionTest, AFileWithErrorsIsListedAndNothingStored) {
    abro(TipoRegistro::Comisiones);
    const QStringList antes = comisiones();
    const QString ruta = escribo(archivo({comision({{2, "09"}}), comision({{2, "13"}})}));
    QString titulo;
    ASSERT_TRUE(test::conVisor([&] { importo(ruta); },
                               [&](FrmListado& visor) { titulo = visor.windowTitle(); }));
    EXPECT_EQ(titulo, QStringLiteral("Listado de errores de importación"));
    EXPECT_EQ(comisiones(), antes);
    EXPECT_FALSE(m_boxes.texts().contains(Exito));
    EXPECT_TRUE(control<QPushButton>("BtnBuscar")->isEnabled());
}

TEST_F(FrmImportacionTest, PrintingTheLayoutPutsARowALineUnderTheHeading) {
    abro(TipoRegistro::Comisiones);
    control<QToolButton>("btnImprimir")->click();
    const QStringList lineas = m_boxes.printedLines();
    ASSERT_FALSE(lineas.isEmpty());
    EXPECT_EQ(lineas.first(), QStringLiteral("<b>"));
    EXPECT_TRUE(lineas[2].startsWith(QStringLiteral(" Sorteval")));
    EXPECT_EQ(lineas[2].mid(64), QStringLiteral("Página: 1"));
    EXPECT_TRUE(lineas[5].startsWith(QStringLiteral(" N°| Nombre del Campo")));
    EXPECT_EQ(lineas.count(QStringLiteral("\f")), 0);
    const qsizetype fin = lineas.indexOf(QStringLiteral("</b>"));
    ASSERT_GT(fin, 0);
    // Four rows and the closing rule.
    ASSERT_EQ(lineas.size(), fin + 1 + 4 + 1);
    EXPECT_TRUE(lineas[fin + 1].startsWith(QStringLiteral(" 01| ")))
        << lineas[fin + 1].toStdString();
    EXPECT_EQ(lineas.last(), QString(80, u'-'));
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("La impresión finalizó correctamente.")});
}

TEST_F(FrmImportacionTest, ALongLayoutBreaksPagesAfterSixtyRows) {
    abro(TipoRegistro::Comisiones);
    LocalDatabase().execute(QStringLiteral("DELETE FROM tmpImportacion"));
    for (int orden = 1; orden <= 61; ++orden)
        LocalDatabase().execute(
            QStringLiteral(
                "INSERT INTO tmpImportacion (Tipo, Orden, Descripcion, Desde, Hasta, "
                "TipoDatos, Longitud, Formato) VALUES ('3', ?, 'C', ?, ?, 'N', '1', '')"),
            {orden, orden, orden});
    control<QToolButton>("btnImprimir")->click();
    const QStringList lineas = m_boxes.printedLines();
    const qsizetype salto = lineas.indexOf(QStringLiteral("\f"));
    ASSERT_GT(salto, 0);
    EXPECT_EQ(lineas.count(QStringLiteral("\f")), 1);
    EXPECT_TRUE(lineas[salto - 1].startsWith(QStringLiteral(" 60|")));
    EXPECT_TRUE(lineas[salto + 3].contains(QStringLiteral("Página: 2")));
}

TEST_F(FrmImportacionTest, TheSubjectsWindowsButtonImportsAndItsGridShowsTheNewAgent) {
    frmObligados entrada;
    entrada.PongoImportacion(AbroImportacion);
    entrada.show();
    QCoreApplication::processEvents();
    auto* boton = entrada.findChild<QToolButton*>(QStringLiteral("btnImportar"));
    ASSERT_NE(boton, nullptr);
    ASSERT_TRUE(boton->isEnabled());
    const int antes =
        entrada.findChild<QTableView*>(QStringLiteral("Planilla"))->model()->rowCount();
    m_boxes.scriptFiles({escribo(archivo({sujeto()}))});
    QString titulo;
    QTimer::singleShot(0, [&] {
        auto* ventana = qobject_cast<FrmImportacion*>(QApplication::activeModalWidget());
        ASSERT_NE(ventana, nullptr);
        titulo = ventana->windowTitle();
        // Added to the period's agents, not in their place.
        ventana->findChild<QCheckBox*>(QStringLiteral("chkReemplaza"))->setChecked(false);
        ventana->findChild<QPushButton*>(QStringLiteral("BtnBuscar"))->click();
        ventana->findChild<QToolButton*>(QStringLiteral("BtnSale"))->click();
    });
    boton->click();
    EXPECT_EQ(titulo, QStringLiteral("Importación de Datos (SUJETOS)"));
    EXPECT_EQ(m_boxes.texts(), QStringList{Exito});
    EXPECT_EQ(entrada.findChild<QTableView*>(QStringLiteral("Planilla"))->model()->rowCount(),
              antes + 1);
}

TEST_F(FrmImportacionTest, WithoutTheImportHandedInTheButtonStaysGreyed) {
    frmObligados entrada;
    entrada.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(entrada.findChild<QToolButton*>(QStringLiteral("btnImportar"))->isEnabled());
}

} // namespace
