#pragma once

#include <QList>
#include <QUrl>

class QWidget;

namespace sorteval::test {

// What a file manager's drag and drop hands a window: the urls dragged in over the middle of
// `over` (a control of `window`) and, when the window takes them, dropped there. The events go
// to the native window, which gives them to the control under the pointer or to the nearest one
// around it that takes drops, as on a desktop. True when the drop was taken; the events it
// posted have run.
bool dropUrls(QWidget& window, QWidget& over, const QList<QUrl>& urls);

} // namespace sorteval::test
