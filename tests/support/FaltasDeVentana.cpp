/*
 * Inspects a window's widget tree and returns its faults as sentences ready for a test's failure
 * message. FaltasDeVentana checks the sizes, then the controls one by one, then passes the bars to
 * faltasDeLaBarra and looks for the help page. Vigia, an event filter on the application, runs the
 * same inspection on a window of the program as it is shown and turns each sentence into a test
 * failure.
 */
#include "support/FaltasDeVentana.h"

#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace sorteval::test {

namespace {

// QLineEdit's own maximum: a box without a limit of its own.
constexpr int SinLimite = 32767;

QString nombreDe(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Both limits are inclusive: 1008x728 fits, 1009x728 does not.
bool cabe(QSize size) {
    return size.width() <= PantallaChica.width() && size.height() <= PantallaChica.height();
}

QString medida(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A control of its own, not the inner part of another one (a scroll area's viewport, a
// list's line edit), that the keyboard can reach.
bool esControl(const QWidget* widget) {
    // A widget with a focus proxy hands its focus on, so the proxy is the control to check.
    if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy())
        return false;
    const QWidget* parent = widget->parentWidget();
    if (qobject_cast<const QComboBox*>(parent))
        return false;
    // Only the viewport is left out: another child of the scroll area that takes the focus still
    // counts.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent))
        return area->viewport() != widget;
    return true;
}

QString nombreAccesible(QWidget* widget) {
    // This is the name a screen reader would get; a name of blanks alone counts as none.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

// The buttons of the window's bars that are shown, top down.
QList<const QToolButton*> botonesDeBarra(const QWidget* window) {
    QList<const QToolButton*> botones;
    for (const Pintura1* barra : window->findChildren<Pintura1*>()) {
        for (const QToolButton* boton : barra->findChildren<QToolButton*>()) {
            // isVisibleTo tells whether the button would show once the window does, so a window
            // not shown yet can be checked too.
            if (boton->isVisibleTo(window))
                botones << boton;
        }
    }
    // Positions are mapped to the window, so that buttons of different bars can be compared.
    std::sort(botones.begin(), botones.end(), [window](const auto* a, const auto* b) {
        return a->mapTo(window, QPoint()).y() < b->mapTo(window, QPoint()).y();
    });
    return botones;
}

// A bar button with its picture (its icons given) tells its key in its tooltip and has a
// picture of its own; the bar's buttons take the focus from Tab in the order they stand in.
QStringList faltasDeLaBarra(const QWidget* window) {
    QStringList faltas;
    const QList<const QToolButton*> botones = botonesDeBarra(window);
    QList<std::pair<const QToolButton*, QImage>> dibujos;
    for (const QToolButton* boton : botones) {
        // A button without an icon is excused from both picture rules but still counts for the Tab
        // order below.
        if (boton->icon().isNull())
            continue;
        const QString atajo = boton->property(BotonAtajo).toString();
        // With F5 as the property, the tooltip must end in " (F5)", blank and brackets included; a
        // button without the property is at fault as well.
        if (atajo.isEmpty() || !boton->toolTip().endsWith(QStringLiteral(" (%1)").arg(atajo)))
            faltas << QStringLiteral("%1 no dice su tecla en su descripción emergente")
                          .arg(nombreDe(boton));
        // Icons are compared by their pixels, so two separate QIcon objects with the same picture
        // count as equal.
        const QImage dibujo = boton->icon().pixmap(32, 32).toImage();
        for (const auto& [otro, suyo] : dibujos) {
            if (suyo == dibujo)
                faltas << QStringLiteral("%1 y %2 tienen el mismo dibujo")
                              .arg(nombreDe(otro), nombreDe(boton));
        }
        dibujos.append({boton, dibujo});
    }
    QList<const QToolButton*> enfocables;
    for (const QToolButton* boton : botones) {
        // TabFocus is one bit of the policy: StrongFocus contains it, ClickFocus alone does not.
        if (boton->isEnabledTo(window) && (boton->focusPolicy() & Qt::TabFocus))
            enfocables << boton;
    }
    if (enfocables.size() > 1) {
        QList<const QToolButton*> porTab;
        const QWidget* paso = enfocables.first();
        // The focus chain is a ring through the window's widgets, so the walk passes others
        // between the buttons and ends once each expected button was met, or after 1000 steps.
        // Buttons standing A, B, C but chained A, C, B give porTab as A, C, B, which differs from
        // enfocables.
        for (int i = 0; i < 1000 && porTab.size() < enfocables.size(); ++i) {
            if (const auto* boton = qobject_cast<const QToolButton*>(paso);
                boton && enfocables.contains(boton) && !porTab.contains(boton))
                porTab << boton;
            paso = paso->nextInFocusChain();
        }
        if (porTab != enfocables)
            faltas << QStringLiteral("Tab no recorre la barra en el orden de la pantalla");
    }
    return faltas;
}

bool esDelPrograma(const QWidget* window) {
    // className() gives the namespace and name of the nearest class that has Q_OBJECT: a window
    // class without the macro answers with its base, such as QDialog, and is passed over.
    return QLatin1String(window->metaObject()->className()).startsWith(QLatin1String("sorteval::"));
}

class Vigia : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->isWindow() && esDelPrograma(widget)) {
            // ADD_FAILURE does not stop the test, so the window's faults are reported together.
            for (const QString& falta : FaltasDeVentana(widget))
                ADD_FAILURE() << nombreDe(widget).toStdString() << ": " << falta.toStdString();
        }
        return false;
    }
};

} // namespace

QStringList FaltasDeVentana(const QWidget* window) {
    QStringList faltas;
    // The larger value counts in each direction: a minimum of 800x400 with a hint of 600x500 gives
    // 800x500. An unset minimum (0x0) or an invalid hint (-1x-1) cannot lower the other.
    const QSize minima = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (!cabe(minima))
        faltas << QStringLiteral("su tamaño mínimo %1 no cabe en %2")
                      .arg(medida(minima), medida(PantallaChica));
    // A maximized window takes its size from the screen, so only its minimum size is judged.
    if (window->isVisible() && !window->isMaximized() && !cabe(window->size()))
        faltas << QStringLiteral("su tamaño %1 no cabe en %2")
                      .arg(medida(window->size()), medida(PantallaChica));
    bool tieneControles = false;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // findChildren also enters child dialogs; those are windows of their own, and their
        // widgets are left out here.
        if (widget->window() != window || !esControl(widget))
            continue;
        tieneControles = true;
        if (nombreAccesible(widget).isEmpty())
            faltas << QStringLiteral("%1 no tiene nombre accesible").arg(nombreDe(widget));
        // A box limited to 11 characters passes when "11" stands anywhere in its tooltip; one with
        // an input mask is excused, since the mask sets the length.
        if (const auto* box = qobject_cast<const QLineEdit*>(widget);
            box && box->inputMask().isEmpty() && box->maxLength() < SinLimite &&
            !box->toolTip().contains(QString::number(box->maxLength())))
            faltas << QStringLiteral("%1 no dice su largo máximo").arg(nombreDe(widget));
    }
    faltas << faltasDeLaBarra(window);
    const std::optional<int> tema = helpTopicOf(window);
    if (tieneControles && !tema)
        faltas << QStringLiteral("F1 no abre ningún tema de ayuda");
    // A declared topic needs its page even in a window without controls. Topic 12 is looked for as
    // data/help/ayuda-12.html in the source tree.
    if (tema && !QFileInfo::exists(
                    QStringLiteral(SORTEVAL_SOURCE_DIR "/data/help/ayuda-%1.html").arg(*tema)))
        faltas << QStringLiteral("no hay página de ayuda para su tema %1").arg(*tema);
    return faltas;
}

void VigiloVentanas() {
    // qApp owns the filter, which lasts as long as the application; QApplication must exist before
    // this call, and a second call would report each fault twice.
    qApp->installEventFilter(new Vigia(qApp));
}

} // namespace sorteval::test
