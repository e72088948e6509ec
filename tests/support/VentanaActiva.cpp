/*
 * Stacks a test's widgets in a window, shows it and waits for it to become active, returning a
 * timeout as a failed result for the caller to assert on.
 */
#include "support/VentanaActiva.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace sorteval::test {

::testing::AssertionResult MuestroActiva(QWidget& window, std::initializer_list<QWidget*> widgets) {
    // The window owns the layout and becomes the parent of each widget, so widgets on the stack
    // must be declared after the window.
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return ::testing::AssertionFailure() << "the window did not become active";
    return ::testing::AssertionSuccess();
}

} // namespace sorteval::test
