/*
 * Keeps icons by text key and serves one program-wide store, filled by addDrawnIcons on the first
 * call and read-only afterwards.
 */
#include "platform/ui/imgIconos.h"

#include "platform/ui/DrawnIcons.h"

namespace sorteval {

void IconStore::add(const QString& key, const QIcon& icon) {
    // A key added again replaces its earlier icon.
    m_icons.insert(key, icon);
}

std::optional<QIcon> IconStore::find(const QString& key) const {
    const auto found = m_icons.constFind(key);
    if (found == m_icons.constEnd())
        return std::nullopt;
    return *found;
}

namespace {

IconStore buildStore() {
    IconStore store;
    addDrawnIcons(store);
    return store;
}

} // namespace

const IconStore& imgIconos() {
    static const IconStore store = buildStore();
    return store;
}

} // namespace sorteval
