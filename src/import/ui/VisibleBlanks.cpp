/*
 * Draws field values of an import file in a fixed-width font, with a dot over each blank. paint
 * has the style draw the cell without its text, then lays the value and the dots on top;
 * initStyleOption supplies the font for painting and measuring alike.
 */
#include "import/ui/VisibleBlanks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>

namespace sorteval {

QFont fixedFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

void VisibleBlanks::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyleOptionViewItem celda = option;
    initStyleOption(&celda, index);
    const QString texto = celda.text;
    celda.text.clear();
    const QStyle* estilo = celda.widget ? celda.widget->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &celda, painter, celda.widget);
    const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, celda.widget) + 1;
    const QRect area = estilo->subElementRect(QStyle::SE_ItemViewItemText, &celda, celda.widget)
                           .adjusted(margen, 0, -margen, 0);
    const bool elegida = celda.state & QStyle::State_Selected;
    // As long as the value, so in a fixed-width font the dots fall on its blanks: "AB  1" gives
    // two spaces, two dots and a space.
    QString puntos(texto.size(), u' ');
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u' ')
            puntos[i] = QChar(0x00B7);
    }
    painter->save();
    painter->setFont(celda.font);
    painter->setPen(celda.palette.color(elegida ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, texto);
    painter->setPen(celda.palette.color(QPalette::PlaceholderText));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, puntos);
    painter->restore();
}

void VisibleBlanks::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The base class has just put the item's own font here; its bold is saved before the font is
    // replaced.
    const bool negrita = option->font.bold();
    option->font = m_letra;
    option->font.setBold(negrita);
}

} // namespace sorteval
