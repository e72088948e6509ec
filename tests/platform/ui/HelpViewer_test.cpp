/*
 * Checks the help page that F1 opens and the FaltasDeVentana check that lists what a window lacks
 * for its user. The first test sets the help folder and a topic, sends real key presses to an
 * active modal dialog and looks for the viewer among the top-level windows. The second builds a
 * dialog with known faults, expects each to be named, then repairs them and expects an empty list.
 */
#include "platform/ui/HelpViewer.h"

#include "support/FaltasDeVentana.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// Finds the viewer by type and object name among the top-level windows. One that is closed but not
// yet deleted is skipped as not visible; null means no page is showing.
QTextBrowser* shownViewer() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<QTextBrowser*>(top);
            browser && browser->objectName() == QLatin1String("Ayuda") && browser->isVisible())
            return browser;
    return nullptr;
}

} // namespace

// Asked from a modal window, the page must belong to it: a window of another owner would
// open behind it and take no keys while it runs.
TEST(HelpViewer, F1OpensTheTopicInFrontOfTheModalWindowAndEscapeClosesIt) {
    setHelpFolder(test::TestInstallation::demoAppFolder());
    QDialog asker;
    auto* field = new QLineEdit(&asker);
    (new QVBoxLayout(&asker))->addWidget(field);
    // Topic 20 leads to the page ayuda-20.html, as checked below.
    setHelpTopic(&asker, 20);
    asker.setModal(true);
    asker.show();
    asker.activateWindow();
    // The field can take keyboard focus only in an active window, so there is no point in going on
    // without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asker));
    field->setFocus();

    QTest::keyClick(field, Qt::Key_F1);
    // The guarded pointer turns null if closing deletes the viewer, so the check after Escape
    // accepts either a deleted or a hidden one.
    QPointer<QTextBrowser> viewer = shownViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(QFileInfo(viewer->source().toLocalFile()).fileName(),
              QStringLiteral("ayuda-20.html"));
    // Owned by the dialog and yet a window of its own; a plain child would be drawn inside the
    // dialog.
    EXPECT_EQ(viewer->parentWidget(), &asker);
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_TRUE(viewer->screen()->availableGeometry().contains(viewer->geometry()));
    EXPECT_FALSE(QApplication::activeModalWidget() != &asker ||
                 viewer->testAttribute(Qt::WA_Disabled));

    QTest::keyClick(viewer, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!viewer || !viewer->isVisible());
    // Escape also rejects a QDialog, so this shows that the key went no further than the viewer.
    EXPECT_TRUE(asker.isVisible());
}

// The check every shown window passes: it catches a window too wide for the small screen, a
// control without a name and a window without help.
TEST(FaltasDeVentana, NameWhatAUserMisses) {
    QDialog ancha;
    // One pixel past the limit is enough to be reported.
    ancha.setMinimumWidth(test::PantallaChica.width() + 1);
    auto* sinNombre = new QPushButton(&ancha);
    // Its text serves as its accessible name, so of the two buttons only BtnMudo is reported.
    auto* conNombre = new QPushButton(QStringLiteral("Aceptar"), &ancha);
    auto* layout = new QVBoxLayout(&ancha);
    layout->addWidget(sinNombre);
    layout->addWidget(conNombre);
    sinNombre->setObjectName(QStringLiteral("BtnMudo"));
    auto* corto = new QLineEdit(&ancha);
    corto->setObjectName(QStringLiteral("txtCorto"));
    // Named here so that the field's one fault is the unstated maximum length.
    corto->setAccessibleName(QStringLiteral("Corto"));
    corto->setMaxLength(5);
    layout->addWidget(corto);
    const QStringList faltas = test::FaltasDeVentana(&ancha);
    EXPECT_EQ(faltas.filter(QStringLiteral("tamaño mínimo")).size(), 1)
        << faltas.join(u'\n').toStdString();
    EXPECT_EQ(faltas.filter(QStringLiteral("BtnMudo no tiene nombre accesible")).size(), 1);
    // The same count as for BtnMudo alone, so no other control is reported as nameless.
    EXPECT_EQ(faltas.filter(QStringLiteral("no tiene nombre accesible")).size(), 1);
    EXPECT_TRUE(faltas.contains(QStringLiteral("F1 no abre ningún tema de ayuda")));
    EXPECT_TRUE(faltas.contains(QStringLiteral("txtCorto no dice su largo máximo")));

    // One repair for each fault above; the empty list then proves that nothing else was being
    // reported.
    ancha.setMinimumWidth(0);
    sinNombre->setAccessibleName(QStringLiteral("Mudo"));
    setHelpTopic(&ancha, 3);
    corto->setToolTip(QStringLiteral("Hasta 5 caracteres"));
    EXPECT_TRUE(test::FaltasDeVentana(&ancha).isEmpty())
        << test::FaltasDeVentana(&ancha).join(u'\n').toStdString();
}
