#pragma once

#include <QString>

class QWidget;

namespace sorteval {

// The program's help: HTML pages in AppFolder, one per topic (3 the contents, 14 the period
// window). F1 on a window with a help topic opens its page.
void showHelpTopic(int topic);
// Makes F1 on the widget (and its children) open the topic; the nearest topic wins.
void setHelpTopic(QWidget* widget, int topic);
// The folder of the pages (AppFolder, with its trailing separator), set once at start.
void setHelpFolder(const QString& folder);
// The page of a topic: folder + "ayuda-<topic>.html".
QString helpPagePath(int topic);

} // namespace sorteval
