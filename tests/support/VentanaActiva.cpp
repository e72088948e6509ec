#include "support/VentanaActiva.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace sorteval::test {

::testing::AssertionResult MuestroActiva(QWidget& window, std::initializer_list<QWidget*> widgets) {
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return ::testing::AssertionFailure() << "the window did not become active";
    return ::testing::AssertionSuccess();
}

} // namespace sorteval::test
