/*
 * Walks all the widgets below a window and dresses its command buttons with pictures from an icon
 * store. A button's tooltip is the main key: it selects the picture, decides whether the caption
 * stays, and hides the button when it is empty. Tooltips must therefore be set before the walk.
 * Widgets that are not command buttons are touched only when their "Tag" marks them as the logo.
 */
#include "platform/ui/AsignoIconos.h"

#include "platform/ui/Pintura1.h"

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace sorteval {

namespace {

const char* const TagProperty = "Tag";

QString tagOf(const QObject* object) {
    return object->property(TagProperty).toString();
}

// Buttons that belong to another control (tab scrollers, line-edit clear buttons, calendar
// arrows) are that control's inner parts, not buttons of the window.
bool isInnerPart(const QWidget* widget, const QWidget* window) {
    // The walk up stops at the window, so what the window itself sits in has no effect.
    for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QTabBar*>(p) || qobject_cast<const QLineEdit*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QCalendarWidget*>(p) ||
            qobject_cast<const QComboBox*>(p))
            return true;
    }
    return false;
}

QAbstractButton* commandButton(QWidget* widget, const QWidget* window) {
    // Check boxes and radio buttons are neither of these classes, so they keep their captions and
    // pictures.
    if (!qobject_cast<QPushButton*>(widget) && !qobject_cast<QToolButton*>(widget))
        return nullptr;
    if (isInnerPart(widget, window))
        return nullptr;
    return static_cast<QAbstractButton*>(widget);
}

// The key a bar button answers to, as the tooltip shows it after the name: " (Alt+G)".
QString shortcutSuffix(const QAbstractButton* button) {
    const QString atajo = button->property(BotonAtajo).toString();
    return atajo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(atajo);
}

void assignButtonIcon(QAbstractButton* button, const IconStore& store) {
    const QString atajo = shortcutSuffix(button);
    QString tooltip = button->toolTip();
    // Takes off the suffix an earlier pass added. Otherwise "Agregar (Alt+G)" would match no key
    // "Agregar" and would end up with the suffix twice.
    if (!atajo.isEmpty() && tooltip.endsWith(atajo))
        tooltip.chop(atajo.size());
    if (tooltip.isEmpty()) {
        HabilitoControl(button, false);
        return;
    }
    std::optional<QIcon> icon = store.find(tooltip);
    if (!icon && !tagOf(button).isEmpty())
        icon = store.find(tagOf(button));
    // With no picture found, an empty icon replaces whatever the button had.
    button->setIcon(icon.value_or(QIcon()));
    if (tooltip != QLatin1String("Crear carpeta") && tooltip != QLatin1String("Examinar"))
        button->setText(QString());
    if (tooltip == QLatin1String("Todos"))
        tooltip = QStringLiteral("Eliminar Todos");
    button->setToolTip(tooltip + atajo);
}

void assignLogo(QWidget* widget, const IconStore& store) {
    const std::optional<QIcon> logo = store.find(QStringLiteral("Logo"));
    // The label's picture is requested at its current size, so the label should have its size by
    // now. A widget of another class is left as it is.
    if (auto* bar = qobject_cast<Pintura1*>(widget))
        bar->setLogo(logo.value_or(QIcon()));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setPixmap(logo ? logo->pixmap(label->size()) : QPixmap());
}

} // namespace

void AsignoIconos(QWidget* window, const IconStore& store) {
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (QAbstractButton* button = commandButton(control, window))
            assignButtonIcon(button, store);
        else if (tagOf(control) == QLatin1String("Logo"))
            assignLogo(control, store);
    }
}

void HabilitoControl(QWidget* control, bool flag) {
    control->setVisible(flag);
    control->setEnabled(flag);
}

} // namespace sorteval
