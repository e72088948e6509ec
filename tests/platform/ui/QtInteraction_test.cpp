/*
 * Checks the Qt side of talking to the user: the busy pointer, the status panel, the placing of a
 * window, Qt's Spanish texts and the default answer to a question. The tests drive real widgets
 * and read the result back from the application, the panel or the reply. Pointer and translator
 * are shared by the whole process, so the tests that set them also take them away.
 */
#include "platform/ui/QtInteraction.h"

#include "app/ui/CentroYMuestro.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace sorteval;

TEST(QtInteraction, BusyPointerDoesNotPileUpAndStatusGoesToItsPanel) {
    QtInteraction ui;
    ui.setBusyPointer(true);
    // Qt keeps override cursors on a stack. Asking twice must push only one, or the single release
    // below would leave the wait cursor in place.
    ui.setBusyPointer(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.setBusyPointer(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Before a panel is set, a status message has nowhere to go and must do no harm.
    ui.showStatus(QStringLiteral("sin panel"));
    QLabel panel;
    ui.setStatusPanel(&panel);
    ui.showStatus(QStringLiteral("Aguarde un momento por favor ..."));
    EXPECT_EQ(panel.text(), QStringLiteral("Aguarde un momento por favor ..."));
}

// Work that holds the event loop (a compaction) announces itself there first.
TEST(QtInteraction, StatusIsPaintedBeforeTheEventLoopRunsAgain) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            // Adds one for each paint event; returning false lets the label go on to paint itself.
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QtInteraction ui;
    QLabel panel;
    panel.show();
    // Waiting for exposure before installing the filter keeps the first showing of the label out
    // of the count.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.installEventFilter(&counter);
    ui.setStatusPanel(&panel);
    ui.showStatus(QStringLiteral("Compactando base de datos ..."));
    // No event loop runs between showStatus and this line, so the paint must have happened inside
    // the call.
    EXPECT_GT(counter.paints, 0);
}

TEST(CentroYMuestro, CentresAcrossAndSitsAboveTheMiddle) {
    QWidget window;
    window.resize(300, 200);
    CentroYMuestro(&window);
    const QRect screen = window.screen()->availableGeometry();
    // The frame is measured, title bar included, not just the 300 x 200 content. In an area 1080
    // high, a frame of 240 would start at (1080 - 240) / 2 = 420, less the 500 twips.
    const QSize size = window.frameGeometry().size();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frameGeometry().left(), screen.left() + (screen.width() - size.width()) / 2);
    EXPECT_EQ(window.frameGeometry().top(),
              screen.top() + (screen.height() - size.height()) / 2 - twipsToPixels(500));
}

TEST(Translations, QtsOwnButtonsSpeakSpanish) {
    QTranslator* spanish = installSpanishTranslations();
    ASSERT_NE(spanish, nullptr) << "Qt's Spanish translations are not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("Aceptar"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sí"));
    // Removed before deletion, so that later tests get Qt's own texts again.
    QCoreApplication::removeTranslator(spanish);
    delete spanish;
}

// Enter answers a question with its default button, so the default is what a hurried user
// gets.
TEST(QtInteraction, EnterAnswersAQuestionWithItsDefault) {
    QtInteraction ui;
    // Both defaults are tried, since a box that always gave the same answer would pass with one of
    // them.
    for (const Reply byDefault : {Reply::No, Reply::Yes}) {
        // question() does not return until it is answered, so the key press is queued beforehand
        // and runs in the box's own event loop.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(ui.question(MessageIcon::Warning, QStringLiteral("ADVERTENCIA"),
                              QStringLiteral("¿Confirma?"), byDefault),
                  byDefault);
    }
}
