#include "platform/ui/HelpViewer.h"

#include "platform/Interaction.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace sorteval {

namespace {

const char* const TopicProperty = "helpTopic";
constexpr int ContentsTopic = 3;

QString& helpFolder() {
    static QString folder;
    return folder;
}

// F1 anywhere opens the topic of the nearest widget, from the focus outwards, that has one.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const std::optional<int> topic = helpTopicOf(widget);
        if (!topic)
            return false;
        showHelpTopic(*topic, widget);
        return true;
    }
};

// The page, closed by Escape as any box of the program.
class HelpPage : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }
};

// One viewer, owned by the window that asked last: a window of another owner would open
// behind a modal one and take no keys while it runs.
QTextBrowser* viewerFor(QWidget* owner) {
    static QPointer<QTextBrowser> browser;
    // F1 in the viewer itself turns its page.
    if (browser && owner == browser)
        return browser;
    if (browser && browser->parentWidget() != owner)
        delete browser;
    if (!browser) {
        browser = new HelpPage(owner);
        browser->setWindowFlag(Qt::Window);
        browser->setObjectName(QStringLiteral("Ayuda"));
        browser->setAccessibleName(QStringLiteral("Ayuda de DALMOR"));
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setWindowTitle(QStringLiteral("Ayuda de DALMOR"));
        browser->setOpenLinks(true);
        browser->resize(640, 520);
        // Whole on the screen, over the window that asked.
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect area(QPoint(), browser->size());
            area.moveCenter(screen->availableGeometry().center());
            browser->move(area.topLeft());
        }
    }
    return browser;
}

} // namespace

QString helpPagePath(int topic) {
    return helpFolder() + QStringLiteral("ayuda-%1.html").arg(topic);
}

void showHelpTopic(int topic, QWidget* asker) {
    QString page = helpPagePath(topic);
    if (!QFileInfo::exists(page))
        page = helpPagePath(ContentsTopic);
    if (!QFileInfo::exists(page)) {
        interaction().message(MessageIcon::Warning, QStringLiteral("Ayuda de DALMOR"),
                              QStringLiteral("No se encuentran las páginas de ayuda en ") +
                                  helpFolder(),
                              MessageButtons::Ok);
        return;
    }
    QTextBrowser* browser = viewerFor(asker ? asker->window() : nullptr);
    browser->setSource(QUrl::fromLocalFile(page));
    browser->show();
    browser->raise();
    browser->activateWindow();
}

void setHelpTopic(QWidget* widget, int topic) {
    static QPointer<HelpKeyFilter> filter;
    if (!filter) {
        filter = new HelpKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
    widget->setProperty(TopicProperty, topic);
}

std::optional<int> helpTopicOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant topic = w->property(TopicProperty);
        if (topic.isValid())
            return topic.toInt();
    }
    return std::nullopt;
}

void setHelpFolder(const QString& folder) {
    helpFolder() = folder;
}

} // namespace sorteval
