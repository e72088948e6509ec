// A file dropped on an entry window: what a file manager's drag and drop hands the window.

#include "entry/ui/frmComisiones.h"
#include "entry/ui/frmObligados.h"
#include "rules/RecordKind.h"
#include "support/Arrastre.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace sorteval {
namespace {

// One request to open the import, with the three arguments the window passed to the opener.
struct Opened {
    QWidget* ventana;
    QString pTreg;
    QString archivo;
};

// Dropped over the grid, which takes no drops itself: the window around it does.
class EntryWindowDropTest : public ::testing::Test {
protected:
    // The period is chosen before a window is created; the installation member already exists when
    // this body runs.
    EntryWindowDropTest() { test::EligoPeriodo(QStringLiteral("2024")); }

    // The window with an import that records how it was asked for, shown.
    void muestro(std::unique_ptr<EntryWindow> abierta) {
        ventanaAbierta = std::move(abierta);
        // The opener only takes notes, so no import window appears and a test can count the
        // requests. It has to be set before the drop, because a window without an opener refuses
        // files.
        ventanaAbierta->setImportOpener(
            [this](QWidget* sobre, const QString& pTreg, const QString& archivo) {
                abiertas.append({sobre, pTreg, archivo});
            });
        ventanaAbierta->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventanaAbierta.get()));
    }
    void abroSujetos() { muestro(std::make_unique<frmObligados>()); }
    // The title and the agent's CUIT are set first, since prepareWindow() is called on a window
    // that already has them, and only then is it shown.
    void abroComisiones() {
        auto comisiones = std::make_unique<frmComisiones>();
        comisiones->pTitulo = QStringLiteral("Detalle de las Comisiones Abonadas");
        comisiones->pNDOC = QStringLiteral("20123456786");
        comisiones->prepareWindow();
        muestro(std::move(comisiones));
    }

    // Drags the urls over the grid; true when the window takes them and they are dropped.
    bool suelto(const QList<QUrl>& urls) {
        // The grid is the place under the pointer, found by its object name, while the window is
        // the one expected to accept.
        return test::dropUrls(*ventanaAbierta,
                              *ventanaAbierta->findChild<QTableView*>(QStringLiteral("Planilla")),
                              urls);
    }

    test::TestInstallation instalacion;
    test::RecordingInteraction cajas;
    // Declared after the installation and the recorder, so the window is destroyed while both
    // still exist.
    std::unique_ptr<EntryWindow> ventanaAbierta;
    QList<Opened> abiertas;
};

QUrl local(const char* name) {
    return QUrl::fromLocalFile(QStringLiteral("/datos/") + QLatin1String(name));
}

} // namespace

TEST_F(EntryWindowDropTest, OneTextFileDroppedOpensTheImportOfTheWindowsKindWithIt) {
    struct Case {
        const char* what;
        QList<QUrl> urls;
        bool taken;
    };
    // The extension is compared without regard to case, hence SUJETOS.PRN. Two files are refused
    // even if each would do alone, and a web address is refused although it ends in .txt, because
    // it names no local file.
    const Case cases[] = {
        {"a .txt file", {local("sujetos.txt")}, true},
        {"a .PRN file", {local("SUJETOS.PRN")}, true},
        {"a .csv file", {local("sujetos.csv")}, false},
        {"two files", {local("uno.txt"), local("dos.txt")}, false},
        {"a file of the web", {QUrl(QStringLiteral("https://ejemplo.com/sujetos.txt"))}, false},
    };
    abroSujetos();
    for (const Case& c : cases) {
        abiertas.clear();
        EXPECT_EQ(suelto(c.urls), c.taken) << c.what;
        // A refused drop must leave the list empty: refusing it and opening the import anyway
        // would be caught here.
        ASSERT_EQ(abiertas.size(), c.taken ? 1 : 0) << c.what;
        if (!c.taken)
            continue;
        EXPECT_EQ(abiertas.first().ventana, ventanaAbierta.get());
        EXPECT_EQ(abiertas.first().pTreg, RecordKind::Sujetos);
        // The opener gets a local path such as /datos/sujetos.txt, not a file URL.
        EXPECT_EQ(abiertas.first().archivo, c.urls.first().toLocalFile());
    }

    ventanaAbierta.reset();
    abroComisiones();
    abiertas.clear();
    // The same gesture on the commissions window must ask for the other record kind, so the kind
    // comes from the window and not from the file's name.
    EXPECT_TRUE(suelto({local("comisiones.txt")}));
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.first().pTreg, RecordKind::Comisiones);
}

TEST_F(EntryWindowDropTest, ADropWhileARowIsTypedOrWithoutTheImportIsRefused) {
    abroSujetos();
    // BtnAgregar starts a new row. From here an import would interrupt the entry, so a file that
    // the previous test accepts has to be refused.
    QTest::mouseClick(ventanaAbierta->findChild<QToolButton*>(QStringLiteral("BtnAgregar")),
                      Qt::LeftButton);
    auto* nombre = ventanaAbierta->findChild<QLineEdit*>(QStringLiteral("txtApyn"));
    nombre->setText(QStringLiteral("A MEDIO ESCRIBIR"));
    EXPECT_FALSE(suelto({local("sujetos.txt")}));
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(nombre->text(), QStringLiteral("A MEDIO ESCRIBIR"));
    // BtnSi still showing means the window is still adding; the refused drop did not return it to
    // browsing.
    EXPECT_TRUE(ventanaAbierta->findChild<QToolButton*>(QStringLiteral("BtnSi"))->isVisible());

    // This window is created without muestro(), so it has no import opener. It is browsing, which
    // leaves the missing opener as the only reason to refuse.
    ventanaAbierta = std::make_unique<frmObligados>();
    ventanaAbierta->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventanaAbierta.get()));
    EXPECT_FALSE(suelto({local("sujetos.txt")}));
}

} // namespace sorteval
