#pragma once

#include <QString>

class QWidget;

namespace sorteval {

// The program's help: HTML pages in AppFolder, one per topic (3 the contents, 14 the period
// window). F1 on a window with a help topic opens its page.
void showHelpTopic(int topic);
// Makes F1 on the widget (and its children) open the topic.
void setHelpTopic(QWidget* widget, int topic);

} // namespace sorteval
