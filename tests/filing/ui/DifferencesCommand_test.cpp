/*
 * Runs the command that compares the current period with a filing already generated, from the file
 * dialog to the printed listing. The fixture generates a filing and then changes one amount, so
 * there is a single difference to find. The tests script the answer of the file dialog, press the
 * print button of the viewer and read the texts of the page. A damaged file and a cancelled dialog
 * must both end without a viewer.
 */
#include "filing/ui/DifferencesCommand.h"

#include "data/Connections.h"
#include "filing/GenerationPreparation.h"
#include "filing/GeneroPresentacion.h"
#include "filing/KeptFilings.h"
#include "reports/ui/FrmListado.h"
#include "session/SessionContext.h"

#include "../../reports/MotorDePrueba.h"
#include "support/Archivos.h"
#include "support/ConVisor.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorteval;
using namespace sorteval::test;

namespace {

// A period of two agents generated once, then one amount changed. Also the picture of the
// listing in docs/reports.md.
class DifferencesCommandTest : public MotorDePrueba {
protected:
    // The order matters: the filing is generated while both commissions are 100, and the amount
    // changes only afterwards, so the kept file and the tables disagree.
    DifferencesCommandTest() {
        // The amounts are expected with a decimal comma, as in "100,00", which this locale gives.
        installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        EligoPeriodo(QStringLiteral("2024"));
        for (const char* agent : {"20111111112", "27222222223"}) {
            LocalDatabase().execute(
                QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, "
                               "Denominacion, Provincia) VALUES (?, '2024', ?, 'AGENCIA', 1)"),
                {session().InformantCuit, QString::fromLatin1(agent).toDouble()});
            InsertoComision(QStringLiteral("2024"), QString::fromLatin1(agent),
                            QStringLiteral("01"), 5, 100);
        }
        const QString program = inst.appFolder() + QStringLiteral("programa");
        writeFile(program, "program");
        FilingOptions options;
        options.executablePath = program;
        const FilingResult result = GeneroPresentacion(prepareGeneration().figures, options);
        // ASSERT cannot be used in a constructor, so a failure here is recorded and the
        // constructor goes on.
        EXPECT_TRUE(result.ok) << result.failure.text().toStdString();
        kept = lastKeptFiling(session().informantCuitDigits(), QStringLiteral("2024"),
                              QStringLiteral("00"));
        LocalDatabase().execute(QStringLiteral(
            "UPDATE Comisiones SET Importe = 125 WHERE NumeroDocumento = 27222222223"));
    }
    // The locale is not part of the fixture object, so it is put back for the tests that follow.
    ~DifferencesCommandTest() override { resetRegionalLocale(); }

    // The listing through the viewer, as the menu runs it: its caption and the texts of the page
    // its print button sent; empty when no viewer opened.
    QStringList printedListing(QString* caption) {
        // The caption is written only inside the viewer callback, so it keeps the caller's value
        // when no viewer opens.
        const bool opened =
            conVisor([] { runDifferencesCommand(); },
                     [&](FrmListado& viewer) {
                         *caption = viewer.windowTitle();
                         GuardoFoto(viewer, "differences-listing.png");
                         viewer.findChild<QToolButton*>(QStringLiteral("BtnImprimir"))->click();
                     });
        if (!opened || ui.printedDocuments().isEmpty())
            return {};
        return textosDe(ui.printedDocuments().first().pages.first());
    }

    // Path of the filing generated by the constructor, which the tests choose in the dialog or
    // copy with damage.
    QString kept;
};

TEST_F(DifferencesCommandTest, OffersTheLastFilingAndListsWhatChanged) {
    ASSERT_FALSE(kept.isEmpty());
    ui.scriptFiles({kept});
    QString caption;
    const QStringList texts = printedListing(&caption);
    // One dialog is expected, recorded as its title, the path and the filters, parted by line
    // breaks.
    EXPECT_EQ(ui.fileDialogs(),
              QStringList{QStringLiteral("Presentación con la que comparar\n") + kept +
                          QStringLiteral("\nPresentaciones (*.TXT *.txt *.B64 *.b64);;Todos los "
                                         "archivos (*)")});
    EXPECT_EQ(caption, QStringLiteral("Diferencias con la última presentación"));
    EXPECT_TRUE(texts.contains(QStringLiteral("DIFERENCIAS DEL PERIODO 2024 CON LA PRESENTACION ") +
                               QFileInfo(kept).fileName() + QStringLiteral(" (SECUENCIA 00)")))
        << texts.join(u'|').toStdString();
    // The row is found by its first cell and the six texts after it are compared with it. They
    // name the second agent, month 01 and game 5, then the field with its old and new amounts. The
    // difference, 125 - 100, is looked for separately as "+25,00".
    const qsizetype row = texts.indexOf(QStringLiteral("Comisión modificada"));
    ASSERT_GE(row, 0) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.mid(row, 7), (QStringList{"Comisión modificada", "27-22222222-3", "01", "005",
                                              "Importe", "100,00", "125,00"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("+25,00")));
}

TEST_F(DifferencesCommandTest, ADamagedFileIsRefusedWithItsReasonAndACancelDoesNothing) {
    QTemporaryDir folder;
    const QString damaged = folder.filePath(QFileInfo(kept).fileName());
    writeFile(damaged, bytesOf(kept).replace("HEAD10 01 01", "HEAD10 01 02"));
    ui.scriptFiles({damaged});
    QString caption;
    EXPECT_TRUE(printedListing(&caption).isEmpty());
    EXPECT_EQ(caption, QString()) << "no viewer";
    // ASSERT stops the test here if there is no box, since the checks below read the last one.
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(ui.last().text.startsWith(QStringLiteral("El archivo ") + damaged +
                                          QStringLiteral(" no es una presentación correcta:\n"
                                                         "línea 1: ")))
        << ui.last().text.toStdString();

    // Drops the box recorded above so that the next count starts from zero. No file is scripted
    // after this, so the dialog ends as cancelled.
    ui.clear();
    EXPECT_TRUE(printedListing(&caption).isEmpty());
    EXPECT_TRUE(ui.boxes().isEmpty()) << "a cancelled dialog shows nothing";
}

} // namespace
