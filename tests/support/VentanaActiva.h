#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

class QWidget;

namespace sorteval::test {

// Lays the widgets out top down in the window, shows it and waits until it is the active
// window, so that focus moves between them as a user's would.
::testing::AssertionResult MuestroActiva(QWidget& window, std::initializer_list<QWidget*> widgets);

} // namespace sorteval::test
