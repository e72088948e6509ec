#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace sorteval {

// The program's help: HTML pages in AppFolder, one per topic (3 the contents, 14 the period
// window). F1 on a window with a help topic opens its page.
//
// The page opens in front of the window that asked (`asker`'s window), as a window of its own
// that belongs to it: above a modal window it is on top of the modal chain and takes the keys;
// Escape closes it.
void showHelpTopic(int topic, QWidget* asker = nullptr);
// The pages that several windows share.
constexpr int GenerationHelpTopic = 40;
constexpr int ListingsHelpTopic = 50;
// Makes F1 on the widget (and its children) open the topic; the nearest topic wins.
void setHelpTopic(QWidget* widget, int topic);
// The topic F1 opens on the widget: its own or that of the nearest parent that has one.
std::optional<int> helpTopicOf(const QWidget* widget);
// The folder of the pages (AppFolder, with its trailing separator), set once at start.
void setHelpFolder(const QString& folder);
// The page of a topic: folder + "ayuda-<topic>.html".
QString helpPagePath(int topic);

} // namespace sorteval
