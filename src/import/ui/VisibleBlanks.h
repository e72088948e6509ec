#pragma once

#include <QFont>
#include <QStyledItemDelegate>

namespace sorteval {

// The font of one width the fields of an import file are shown in, so they line up as in the
// file.
QFont fixedFont();

// A field's value in that font, with a faint dot on each blank: a field moved by one position,
// or all blanks, shows at once, and a field the line does not reach stays empty. Bold when the
// item's font is.
class VisibleBlanks : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // Asked of the system once, not for every cell painted or measured.
    const QFont m_letra = fixedFont();
};

} // namespace sorteval
