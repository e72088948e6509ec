#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

#include <optional>

namespace sorteval {

// Pictures of the window buttons, addressed by a text key (case counts: "detallar" is not
// "Detallar").
class IconStore {
public:
    void add(const QString& key, const QIcon& icon);
    bool contains(const QString& key) const { return m_icons.contains(key); }
    // Empty when the store has no such key; callers decide what a missing picture means.
    std::optional<QIcon> find(const QString& key) const;

private:
    QHash<QString, QIcon> m_icons;
};

// The program's picture list, built at first use from its own drawings (DrawnIcons.h), so
// every key has a picture of its own, the same on every desktop. Needs the QApplication.
const IconStore& imgIconos();

} // namespace sorteval
